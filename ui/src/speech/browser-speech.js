// Browser speech: speaking through the web view's own speech synthesis.
// Japanese gets a carefully chosen voice, a wait for late-loading voices, a
// start watchdog with one retry without an explicit voice, and a hint on how
// to install a Japanese voice. English and French take a short path.
import { showToast } from '../widgets/toast.js';
import { bilingualText, ltrText } from '../widgets/text.js';
import { state, startupApplied } from '../state/state.js';
import { hasBridge } from '../state/bridge.js';

export const JA_RATE = 0.85;
export const WESTERN_RATE = 0.9;
export const JA_DELAY_MS = 200;
export const WESTERN_DELAY_MS = 50;
export const START_WATCHDOG_MS = 1500;
export const VOICE_WAIT_MS = 500;
export const VOICE_WAIT_ATTEMPTS = 4;
export const STARTUP_CHECK_MS = 3500;
export const STARTUP_RETRY_MS = 1500;
export const STARTUP_ATTEMPTS = 4;
export const VOICE_PROBE_MS = [500, 1500, 3000];
export const INSTALL_TOAST_BLOCK_MS = 4000;

const MSG_UNSUPPORTED = 'پخش صدا پشتیبانی نمی‌شود.';
const MSG_FAILED = 'پخش صدا ممکن نشد.';
// Each English run is isolated (bilingualText), so the Persian sentence and
// the menu path keep their order in a right-to-left message.
const INSTALL_HINT = bilingualText('لطفاً یک صدای ژاپنی نصب کن',
  'Settings → Time & Language → Speech → Add voices → Japanese');
const STARTUP_TITLE = 'صدای ژاپنی یافت نشد';
const STARTUP_HINT = bilingualText('برای پخش تلفظ‌ها یک صدای ژاپنی نصب کن',
  'Settings → Download Japanese Voice, or Windows Settings → Time & Language → Speech → Add voices → Japanese');
// A plain browser: the voices are the system's, whatever the system is.
const BROWSER_HINT = bilingualText('این مرورگر صدای ژاپنی ندارد؛ یک صدای ژاپنی در تنظیمات گفتار سیستم نصب کن',
  "install a Japanese voice in the system's speech settings");
// On Linux the web view's own voices have no Japanese and there is nothing
// to install: what helps is the high-quality (online) voice.
const LINUX_STARTUP_HINT = bilingualText(
  'صدا‌های این سیستم ژاپنی ندارند. برای شنیدن تلفظ‌ها صدای «با کیفیت» (آنلاین) را با دکمه‌ی صدا در بالای پنجره روشن کن',
  'turn on the high-quality (online) voice');
const LINUX_INSTALL_HINT = bilingualText(
  'صدا‌های این سیستم ژاپنی ندارند؛ صدای «با کیفیت» (آنلاین) را با دکمه‌ی صدا در بالای پنجره روشن کن',
  'turn on the high-quality (online) voice');
const LINUX_OFFLINE_HINT = bilingualText(
  'صدای «با کیفیت» (آنلاین) در دسترس نبود و صدا‌های این سیستم ژاپنی ندارند؛ اتصال اینترنت را بررسی کن',
  'the high-quality voice needs the internet');

// The hints for the system the page runs on (the host says which; null is a
// plain browser, which gets no system's menu path).
//   startupVoiceHint: the start-up toast's description, or null for no toast:
//     on Linux with the high-quality voice already chosen there is nothing to ask.
//   installVoiceHint: the description of the install-voice toast.
export function startupVoiceHint(platform, audioMode) {
  if (platform == null) return BROWSER_HINT;
  if (platform !== 'linux') return STARTUP_HINT;
  return audioMode === 'server' ? null : LINUX_STARTUP_HINT;
}
export function installVoiceHint(platform, audioMode) {
  if (platform == null) return BROWSER_HINT;
  if (platform !== 'linux') return INSTALL_HINT;
  return audioMode === 'server' ? LINUX_OFFLINE_HINT : LINUX_INSTALL_HINT;
}

const g = globalThis;

export const ttsSupported = !!(g.speechSynthesis && typeof g.SpeechSynthesisUtterance === 'function');
export let jaVoice = null;
export let voicesLoaded = false;
export let ttsToastShownRecently = false;
export let startupVoiceToastShown = false;
let startupAttempts = 0;
let loadingStarted = false;
let probingStarted = false;

const synth = () => g.speechSynthesis;

// A request whose opts.signal (an AbortSignal) has fired ends quietly where
// it stands: nothing more is spoken for it and no callback follows.
export const aborted = (opts) => !!(opts && opts.signal && opts.signal.aborted);

// Cancels whatever the speech synthesis is saying or has queued.
export function cancelSpeech() {
  if (!ttsSupported) return;
  try {
    synth().cancel();
  } catch (err) {
    console.error('speechSynthesis.cancel:', err);
  }
}
const langOf = (voice) => String((voice && voice.lang) || '').toLowerCase();
const PREFERRED_VOICE = /google|micros|native|natural/i;

function readVoices() {
  try {
    const list = synth().getVoices();
    return list && list.length ? Array.from(list) : [];
  } catch {
    return [];
  }
}

// Calls a caller's callback; its own failures stay with it.
function notify(fn, arg) {
  if (typeof fn !== 'function') return;
  try {
    if (arguments.length > 1) fn(arg);
    else fn();
  } catch (err) {
    console.error('speech callback:', err);
  }
}

function applyNumbers(u, opts, rate) {
  u.rate = typeof opts.rate === 'number' ? opts.rate : rate;
  u.volume = typeof opts.volume === 'number' ? opts.volume : 1.0;
  u.pitch = typeof opts.pitch === 'number' ? opts.pitch : 1.0;
}

// (Re)chooses jaVoice. An empty voice list leaves everything as it was.
export function pickJapaneseVoice() {
  if (!ttsSupported) return;
  const voices = readVoices();
  if (!voices.length) return;
  voicesLoaded = true;
  jaVoice = null;
  const ja = voices.filter((v) => langOf(v).startsWith('ja'));
  if (!ja.length) return;
  jaVoice = ja.find((v) => PREFERRED_VOICE.test(String(v.name || ''))) || ja[0];
}

// Once per page life: tells the learner when the machine has no Japanese
// voice at all. An empty list is retried a few times, voices load late.
export function checkStartupJapaneseVoice() {
  if (startupVoiceToastShown || !ttsSupported) return;
  const voices = readVoices();
  if (!voices.length) {
    startupAttempts += 1;
    if (startupAttempts < STARTUP_ATTEMPTS) setTimeout(checkStartupJapaneseVoice, STARTUP_RETRY_MS);
    return;
  }
  startupVoiceToastShown = true;
  if (voices.some((v) => langOf(v).startsWith('ja'))) return;
  const show = () => {
    const hint = startupVoiceHint(state.platform, state.audioMode);
    if (hint) showToast(STARTUP_TITLE, 'info', hint);
  };
  // Inside the host the hint depends on the platform and the audio mode,
  // which start-up learns from the host.
  if (hasBridge()) startupApplied.then(show);
  else show();
}

// A play that cannot be spoken is told once per run: the runs of a "play
// all" share one abort signal, and the items the run skips after the first
// stay quiet.
const toldRuns = new WeakSet();
function tellCannotSpeak(opts, detail) {
  const run = opts && opts.signal;
  if (run) {
    if (toldRuns.has(run)) return;
    toldRuns.add(run);
  }
  showInstallJapaneseVoiceToast(detail);
}

export function showInstallJapaneseVoiceToast(detail) {
  if (ttsToastShownRecently) return;
  ttsToastShownRecently = true;
  setTimeout(() => { ttsToastShownRecently = false; }, INSTALL_TOAST_BLOCK_MS);
  const hint = installVoiceHint(state.platform, state.audioMode);
  showToast(MSG_FAILED, 'error', detail ? `${hint} (${ltrText(detail)})` : hint);
}

// Voice probing from script start: at once, on every change of the voice
// list, and a few times while the voices may still be loading. With `probe`
// false only the start-up check is set; startVoiceProbing() then starts the
// probing later (the page does once its first view is on screen, since the
// first question for the voices starts the speech engine).
export function startVoiceLoading({ probe = true } = {}) {
  if (loadingStarted) return;
  loadingStarted = true;
  if (!ttsSupported) {
    console.warn('speech synthesis is not available: browser speech is off');
    return;
  }
  setTimeout(checkStartupJapaneseVoice, STARTUP_CHECK_MS);
  if (probe) startVoiceProbing();
}

export function startVoiceProbing() {
  if (probingStarted || !ttsSupported) return;
  probingStarted = true;
  pickJapaneseVoice();
  const onChange = () => {
    pickJapaneseVoice();
    checkStartupJapaneseVoice();
  };
  try {
    const s = synth();
    if (typeof s.addEventListener === 'function') s.addEventListener('voiceschanged', onChange);
    else s.onvoiceschanged = onChange;
  } catch (err) {
    console.warn('voiceschanged:', err);
  }
  for (const ms of VOICE_PROBE_MS) setTimeout(pickJapaneseVoice, ms);
}

export function speakWestern(text, opts = {}) {
  if (!ttsSupported) {
    showToast(MSG_UNSUPPORTED, 'error');
    notify(opts.onerror);
    return;
  }
  const fr = opts.lang === 'fr';
  const prefix = fr ? 'fr' : 'en';
  const voice = readVoices().find((v) => langOf(v).startsWith(prefix)) || null;
  try {
    synth().cancel();
  } catch (err) {
    console.error('speechSynthesis.cancel:', err);
  }
  setTimeout(() => {
    if (aborted(opts)) return;
    try {
      const u = new g.SpeechSynthesisUtterance(text);
      u.lang = fr ? 'fr-FR' : 'en-US';
      if (voice) u.voice = voice;
      applyNumbers(u, opts, WESTERN_RATE);
      u.onstart = opts.onstart;
      u.onend = opts.onend;
      u.onerror = opts.onerror;
      synth().resume();
      synth().speak(u);
    } catch (err) {
      console.error('speakWestern:', err);
      notify(opts.onerror, err);
    }
  }, WESTERN_DELAY_MS);
}

// Speaks `text`. The caller hears back through opts.onstart, and through
// exactly one of opts.onend / opts.onerror, so a chain of utterances always
// moves on once per utterance.
export function speak(text, opts = {}) {
  opts = opts || {};
  if (opts.lang && opts.lang !== 'ja') {
    speakWestern(text, opts);
    return;
  }
  if (!ttsSupported) {
    showToast(MSG_UNSUPPORTED, 'error');
    notify(opts.onerror);
    return;
  }
  let attempt = 0;
  const waitForVoices = () => {
    if (aborted(opts)) return;
    attempt += 1;
    if (!readVoices().length) {
      if (attempt < VOICE_WAIT_ATTEMPTS) {
        setTimeout(waitForVoices, VOICE_WAIT_MS);
        return;
      }
      tellCannotSpeak(opts, 'no voices available after 3 retries');
      notify(opts.onerror);
      return;
    }
    // On Linux the web view's voices are the speech engine it was built with
    // (Flite: English only). Without a Japanese voice among them nothing can
    // read kana: the utterance would "play" in silence, so the learner is
    // told instead and the item is skipped.
    if (state.platform === 'linux') {
      if (!voicesLoaded || !jaVoice) pickJapaneseVoice();
      if (!jaVoice) {
        tellCannotSpeak(opts, 'no Japanese voice');
        notify(opts.onerror, { error: 'no-voice' });
        return;
      }
    }
    speakJapanese(text, opts);
  };
  waitForVoices();
}

function speakJapanese(text, opts) {
  // One outcome per call: after onend or onerror, whatever the cancelled
  // or replaced utterances still report is dropped.
  let finished = false;
  const started = () => { if (!finished) notify(opts.onstart); };
  const ended = () => { if (!finished) { finished = true; notify(opts.onend); } };
  const failed = (...arg) => { if (!finished) { finished = true; notify(opts.onerror, ...arg); } };

  try {
    if (!voicesLoaded || !jaVoice) pickJapaneseVoice();
    synth().cancel();
  } catch (err) {
    console.error('speak:', err);
    showToast(MSG_FAILED, 'error');
    failed();
    return;
  }

  setTimeout(() => {
    if (aborted(opts)) return;
    let first;
    try {
      first = new g.SpeechSynthesisUtterance(text);
      first.lang = 'ja-JP';
      if (!jaVoice) pickJapaneseVoice();
      if (jaVoice) first.voice = jaVoice;
      applyNumbers(first, opts, JA_RATE);
    } catch (err) {
      console.error('speak:', err);
      tellCannotSpeak(opts, `speak() threw: ${(err && err.message) || 'unknown'}`);
      failed(err);
      return;
    }
    let firstStarted = false;
    let replaced = false;
    const watchdog = setTimeout(() => {
      if (firstStarted || replaced || aborted(opts)) return;
      replaced = true;
      fallback(text, first, { started, ended, failed, isFinished: () => finished, isAborted: () => aborted(opts), opts });
    }, START_WATCHDOG_MS);
    first.onstart = () => {
      if (replaced) return;
      firstStarted = true;
      clearTimeout(watchdog);
      started();
    };
    first.onend = () => {
      if (replaced) return;
      clearTimeout(watchdog);
      ended();
    };
    first.onerror = (ev) => {
      if (replaced) return;
      clearTimeout(watchdog);
      // In the app on Linux an engine error is the only word the learner
      // would get: say so (a cut-off by a newer play is no failure).
      const cutOff = ev && (ev.error === 'interrupted' || ev.error === 'canceled');
      if (!cutOff && !finished && state.platform === 'linux') tellCannotSpeak(opts, (ev && ev.error) || 'engine error');
      failed(ev);
    };
    try {
      synth().resume();
      synth().speak(first);
    } catch (err) {
      clearTimeout(watchdog);
      tellCannotSpeak(opts, `speak() threw: ${(err && err.message) || 'unknown'}`);
      failed(err);
    }
  }, JA_DELAY_MS);
}

// The single retry after a silent first attempt: the same text with only
// the language tag, so the system's default Japanese voice may take it.
function fallback(text, first, report) {
  try {
    synth().cancel();
  } catch (err) {
    console.error('speechSynthesis.cancel:', err);
  }
  setTimeout(() => {
    if (report.isAborted()) return;
    let secondStarted = false;
    let second;
    try {
      second = new g.SpeechSynthesisUtterance(text);
      second.lang = 'ja-JP';
      second.rate = first.rate;
      second.volume = first.volume;
      second.pitch = first.pitch;
    } catch (err) {
      tellCannotSpeak(report.opts, 'fallback threw');
      report.failed(err);
      return;
    }
    const watchdog = setTimeout(() => {
      if (secondStarted) return;
      tellCannotSpeak(report.opts, 'no voice started');
      report.failed({ error: 'no-start' });
    }, START_WATCHDOG_MS);
    second.onstart = () => {
      secondStarted = true;
      clearTimeout(watchdog);
      report.started();
    };
    second.onend = () => {
      clearTimeout(watchdog);
      report.ended();
    };
    second.onerror = (ev) => {
      clearTimeout(watchdog);
      // Cut off by a newer utterance, or after the caller was already told:
      // nothing the learner needs to act on.
      const cutOff = ev && (ev.error === 'interrupted' || ev.error === 'canceled');
      if (!cutOff && !report.isFinished()) tellCannotSpeak(report.opts, 'fallback failed');
      report.failed(ev);
    };
    try {
      synth().resume();
      synth().speak(second);
    } catch (err) {
      clearTimeout(watchdog);
      tellCannotSpeak(report.opts, 'fallback threw');
      report.failed(err);
    }
  }, JA_DELAY_MS);
}
