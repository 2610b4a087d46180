// Persistence client and window operations. Inside the desktop host the page
// talks to the bound host functions (vlInit, vlSaveSettings, ...); opened on
// its own it keeps settings and progress in local storage. The page never
// defines a global with a bound name: it would replace the host's function.
// The lowest module of the page: it imports nothing.

export const APP_VERSION = '1.6';

const LS_THEME = 'vl_theme';
const LS_AUDIO = 'vl_audio_mode';
const LS_LANG = 'vl_learning_lang';
const LS_PROGRESS = 'vl_progress';

const g = globalThis;

export function hasBridge() {
  return typeof g.vlInit === 'function' && g.vlInit !== vlBridgeInit;
}

function hostFn(name) {
  return hasBridge() && typeof g[name] === 'function' ? g[name] : null;
}

function storage() {
  try {
    return g.localStorage || null;
  } catch {
    return null; // access itself may throw when storage is disabled
  }
}

function storageGet(key) {
  try {
    const s = storage();
    return s ? s.getItem(key) : null;
  } catch {
    return null;
  }
}

function storageSet(key, value) {
  try {
    storage()?.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function storageRemove(key) {
  try {
    storage()?.removeItem(key);
  } catch { /* storage unavailable: nothing to remove */ }
}

// Host replies come as JSON text; an object passes through unchanged.
// Text that is not JSON becomes an error reply rather than an exception.
export function parseReply(reply) {
  if (typeof reply !== 'string') return reply;
  try {
    return JSON.parse(reply);
  } catch {
    return { error: `unreadable reply: ${reply.slice(0, 80)}` };
  }
}

function isPlainObject(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

// A map keyed by stored text: no prototype, so a key such as "__proto__" is
// an entry like any other instead of changing the object itself.
export function emptyMap() {
  return Object.create(null);
}

// Tells the page how each save ended: fn(kind, reply), kind "progress" or
// "settings", reply {status: "ok", ...} or {error: reason}. Set once by the
// application, which shows a lasting message while saves fail.
let reportSave = () => {};
export function onSaveOutcome(fn) { reportSave = fn; }
function reported(kind, reply) {
  try {
    reportSave(kind, reply);
  } catch (err) {
    console.error('save outcome:', err);
  }
  return reply;
}
const STORAGE_FAILED = { error: 'the browser\'s local storage is unavailable or full' };

// Stored numbers outside their meaning (stars 0–3, scores 0–100) read as the
// nearest bound; the host stores whatever integer it was given.
function within(value, low, high) {
  const n = Number(value) || 0;
  return Math.min(high, Math.max(low, n));
}

function clampRecord(entry) {
  const out = { ...entry };
  if ('stars' in out) out.stars = within(out.stars, 0, 3);
  if ('lastScore' in out) out.lastScore = within(out.lastScore, 0, 100);
  return out;
}

// Host form → page form: last_score becomes lastScore.
export function progressFromHost(map) {
  const out = emptyMap();
  if (!isPlainObject(map)) return out;
  for (const [key, entry] of Object.entries(map)) {
    if (!isPlainObject(entry)) continue;
    const { last_score: last, ...rest } = entry;
    out[key] = clampRecord({ ...rest, lastScore: last });
  }
  return out;
}

// Page form → host form: lastScore travels as last_score.
export function progressToHost(map) {
  const out = emptyMap();
  if (!isPlainObject(map)) return out;
  for (const [key, entry] of Object.entries(map)) {
    if (!isPlainObject(entry)) continue;
    const { lastScore, ...rest } = entry;
    out[key] = { ...rest, last_score: Number(lastScore) || 0 };
  }
  return out;
}

// When the host is there but its record could not be read, the page starts
// with defaults; saving progress then would overwrite the learner's stored
// file with an (almost) empty map, so progress saves are held back until a
// reset replaces the stored progress on purpose.
let hostProgressUnreadable = false;
export function progressSavesBlocked() {
  return hostProgressUnreadable;
}

// Review cards travel as they are stored: a map of texts. Anything else
// (a missing member, an older file) reads as nothing reviewed yet.
export function reviewFrom(map) {
  const out = emptyMap();
  if (!isPlainObject(map)) return out;
  for (const [key, value] of Object.entries(map)) if (typeof value === 'string') out[key] = value;
  return out;
}

function localInit() {
  const rec = {
    version: APP_VERSION,
    theme: storageGet(LS_THEME) || 'velmora',
    audio_mode: storageGet(LS_AUDIO) || 'server',
    learning_lang: storageGet(LS_LANG) || 'ja',
    progress: emptyMap(),
    review: emptyMap(),
  };
  const raw = storageGet(LS_PROGRESS);
  if (raw) {
    try {
      const parsed = JSON.parse(raw);
      if (isPlainObject(parsed) && isPlainObject(parsed.entries)) {
        for (const [key, entry] of Object.entries(parsed.entries)) {
          rec.progress[key] = isPlainObject(entry) ? clampRecord(entry) : entry;
        }
      }
      if (isPlainObject(parsed)) rec.review = reviewFrom(parsed.review);
    } catch { /* not JSON: empty progress */ }
  }
  return rec;
}

function defaultInit() {
  return { version: APP_VERSION, theme: 'velmora', audio_mode: 'server', learning_lang: 'ja', progress: emptyMap(), review: emptyMap() };
}

// Tells the host that the first view is painted: a host may leave the web
// view undrawn until then. Nothing in a plain browser.
export function vlBridgePageShown() {
  const fn = hostFn('vlPageShown');
  if (!fn) return;
  Promise.resolve()
    .then(() => fn())
    .catch((err) => console.error('vlPageShown:', err));
}

// Whether this page was loaded again by the host after the page's process
// had ended (a crash, or the system stopped it): true once, for the page
// that replaces it. False in a plain browser and when the host cannot say.
export async function vlBridgePageRestarted() {
  const fn = hostFn('vlPageRestarted');
  if (!fn) return false;
  try {
    return parseReply(await fn()) === true;
  } catch (err) {
    console.error('vlPageRestarted:', err);
    return false;
  }
}

// The system the host runs on ("linux", "windows", ...), or null in a plain
// browser and when the host cannot say.
export async function vlBridgePlatform() {
  const fn = hostFn('vlPlatform');
  if (!fn) return null;
  try {
    const name = await fn();
    return typeof name === 'string' && /^[a-z][a-z0-9]{0,15}$/.test(name) ? name : null;
  } catch (err) {
    console.error('vlPlatform:', err);
    return null;
  }
}

// Whether the system has the caption buttons' icon font: true or false from
// the host, null in a plain browser (the page then measures for itself).
export async function vlBridgeCaptionFont() {
  const fn = hostFn('vlCaptionFont');
  if (!fn) return null;
  try {
    const has = parseReply(await fn());
    return typeof has === 'boolean' ? has : null;
  } catch (err) {
    console.error('vlCaptionFont:', err);
    return null;
  }
}

// Which of `families` the system has installed: a list from the host, null
// in a plain browser and when the host cannot say.
export async function vlBridgeFontFamilies(families) {
  const fn = hostFn('vlFontFamilies');
  if (!fn) return null;
  try {
    const list = parseReply(await fn(families));
    return Array.isArray(list) && list.every((f) => typeof f === 'string') ? list : null;
  } catch (err) {
    console.error('vlFontFamilies:', err);
    return null;
  }
}

export async function vlBridgeInit() {
  if (hasBridge()) {
    let pending;
    try {
      pending = g.vlInit();
    } catch (err) {
      console.error('vlInit:', err);
      return localInit();
    }
    try {
      const rec = parseReply(await pending);
      if (!isPlainObject(rec) || rec.error) throw new Error(rec && rec.error ? rec.error : 'no init record');
      return { ...rec, progress: progressFromHost(rec.progress), review: reviewFrom(rec.review) };
    } catch (err) {
      console.error('vlInit: could not read the init record, starting with defaults:', err);
      hostProgressUnreadable = true;
      return defaultInit();
    }
  }
  return localInit();
}

async function settle(pending, name) {
  try {
    return parseReply(await pending);
  } catch (err) {
    console.error(`${name}:`, err);
    return { error: String(err && err.message ? err.message : err) };
  }
}

export async function vlBridgeSaveSettings(o) {
  const obj = isPlainObject(o) ? o : {};
  const fn = hostFn('vlSaveSettings');
  if (fn) {
    try {
      return reported('settings', await settle(fn(JSON.stringify(obj)), 'vlSaveSettings'));
    } catch (err) {
      console.error('vlSaveSettings:', err);
    }
  }
  const keys = { theme: LS_THEME, audio_mode: LS_AUDIO, learning_lang: LS_LANG };
  let stored = true;
  for (const [member, key] of Object.entries(keys)) {
    if (obj[member]) stored = storageSet(key, String(obj[member])) && stored;
  }
  return reported('settings', stored ? { status: 'ok' } : STORAGE_FAILED);
}

export async function vlBridgeSaveProgress(entries, review) {
  const map = isPlainObject(entries) ? entries : {};
  const cards = reviewFrom(review);
  const fn = hostFn('vlSaveProgress');
  if (fn) {
    if (hostProgressUnreadable) {
      console.error('vlSaveProgress: held back, the stored progress could not be read at start-up');
      return reported('progress', { error: 'the stored progress could not be loaded at start-up, so nothing is saved over it' });
    }
    try {
      return reported('progress', await settle(fn(JSON.stringify({ entries: progressToHost(map), review: cards })), 'vlSaveProgress'));
    } catch (err) {
      console.error('vlSaveProgress:', err);
    }
  }
  const stored = storageSet(LS_PROGRESS, JSON.stringify({ ...storedOtherMembers(), entries: map, review: cards }));
  return reported('progress', stored ? { status: 'ok' } : STORAGE_FAILED);
}

// Members of the stored progress that this version does not write (a newer
// version's), kept as they are across its saves.
function storedOtherMembers() {
  const out = emptyMap();
  try {
    const parsed = JSON.parse(storageGet(LS_PROGRESS) || 'null');
    if (!isPlainObject(parsed)) return out;
    for (const [key, value] of Object.entries(parsed)) {
      if (key !== 'entries' && key !== 'review') out[key] = value;
    }
  } catch { /* not JSON: nothing to keep */ }
  return out;
}

// Empties the page's own copy of the progress on a reset; state.js sets it,
// so this client needs no import of the state above it.
let clearPageProgress = () => {};
export function onProgressReset(fn) { clearPageProgress = fn; }

export async function vlBridgeResetProgress() {
  clearPageProgress();
  const fn = hostFn('vlResetProgress');
  if (fn) {
    try {
      const reply = await settle(fn(), 'vlResetProgress');
      if (isPlainObject(reply) && reply.status === 'ok') hostProgressUnreadable = false;
      return reported('progress', reply);
    } catch (err) {
      console.error('vlResetProgress:', err);
    }
  }
  storageRemove(LS_PROGRESS);
  return { status: 'ok' };
}

// Window operations: only with the host; every failure is swallowed.
function callWindowOp(name) {
  const fn = hostFn(name);
  if (!fn) return undefined;
  try {
    const r = fn();
    if (r && typeof r.then === 'function') r.catch(() => {});
    return r;
  } catch {
    return undefined;
  }
}

export function vlBridgeWinDrag() { callWindowOp('vlWinDrag'); }
export function vlBridgeWinMinimize() { callWindowOp('vlWinMinimize'); }
export function vlBridgeWinClose() { callWindowOp('vlWinClose'); }

export function vlBridgeWinMaximize(cb) {
  const r = callWindowOp('vlWinMaximize');
  if (typeof cb !== 'function' || r === undefined) return;
  if (r && typeof r.then === 'function') {
    r.then((v) => { try { cb(v); } catch { /* ignore */ } }, () => {});
  } else {
    try { cb(r); } catch { /* ignore */ }
  }
}
