// The top layer of the page (app/): start-up, navigation, preferences, the
// book button, the update prompt and the window chrome; the only layer that
// knows every view.
//
// Start-up, the shell's global controls, the progress reset and the
// Japanese-voice buttons of the settings dialog.
import { state, persistProgress, markStartupApplied } from '../state/state.js';
import {
  vlBridgeInit, vlBridgePageShown, vlBridgePageRestarted, vlBridgePlatform, vlBridgeResetProgress, storageRemove,
} from '../state/bridge.js';
import { switchTab, renderTab, firstCharOfScript } from './nav.js';
import {
  applyTheme, applyLangToggleUI, applyTabVisibility, applyAudioModeUI, setAudioMode,
  buildLangMenu, openSettings, closeSettings,
} from './prefs.js';
import { bindBookButton } from './book.js';
import { watchSaves, showDamagedFiles } from './save-notices.js';
import { checkForUpdate, openUpdatePage } from './update.js';
import { findChar, setOf, mayBeBeyondBasic } from '../content/kana.js';
import { loadLessonProgress } from '../content/lessons.js';
import { formerWordKeys, formerKeySet, renameWordKeys, mergeProgressRecords } from '../content/multilang.js';
import { renameBestScores, bestScoreKeys } from '../views/best-score.js';
import { renderHome } from '../views/home.js';
import { renderLearn } from '../views/kana/learn.js';
import { renderPractice } from '../views/kana/practice.js';
import { bindJAAudioHandlers } from '../views/kana/listening.js';
import { svgIcon } from '../widgets/icons.js';
import { showToast } from '../widgets/toast.js';
import { bilingualText, ltr, ltrText } from '../widgets/text.js';
import { showConfirmModal, wireConfirmModal } from '../widgets/confirm.js';
import { toggleFixedMenu } from '../widgets/select.js';
import { installRovingGrid } from '../widgets/roving.js';
import { openDialog, closeDialog } from '../widgets/dialog.js';
import { startVoiceProbing } from '../speech/index.js';
import { fitFontStacks } from './font-stacks.js';

export const UPDATE_CHECK_DELAY_MS = 3000;
export const VOICE_TEST_WATCHDOG_MS = 2000;

const byId = (id) => document.getElementById(id);
const on = (id, type, fn) => byId(id)?.addEventListener(type, fn);

function isObject(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

// Fills state from the init record, falling back on every unknown value.
export function applyInitRecord(rec) {
  const r = isObject(rec) ? rec : {};
  state.theme = r.theme || 'velmora';
  state.audioMode = r.audio_mode === 'web' ? 'web' : 'server';
  state.learningLang = r.learning_lang === 'en' || r.learning_lang === 'fr' ? r.learning_lang : 'ja';
  state.progress = isObject(r.progress) ? r.progress : {};
  state.review = isObject(r.review) ? r.review : {};
}

// Progress and kept best scores stored under the key of a reading since
// corrected move to the word's current key; the progress file is rewritten
// once when anything moved, so the next start finds nothing to move.
export function migrateWordKeys(renames = null) {
  if (!renames) {
    // Most starts hold no former key: then the courses of the languages not
    // in use stay unparsed.
    if (!holdsFormerKeys()) return 0;
    renames = formerWordKeys();
  }
  if (!renames.size) return 0;
  renameBestScores(renames);
  const { map, moved } = renameWordKeys(state.progress, renames, mergeProgressRecords);
  if (!moved) return 0;
  state.progress = map;
  persistProgress().catch((err) => console.error('vlBridgeSaveProgress:', err));
  return moved;
}

// Whether the progress or the kept best scores hold a word key of a reading
// since corrected (read from the former readings alone, without the courses).
export function holdsFormerKeys() {
  const former = formerKeySet();
  const holds = (keys) => keys.some((k) => former.has(k));
  return holds(Object.keys(state.progress || {})) || holds(bestScoreKeys());
}

let started = false;

function documentParsed() {
  if (document.readyState !== 'loading') return Promise.resolve();
  return new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve, { once: true }));
}

export async function init() {
  if (started) return;
  started = true;
  step('init');
  // The host's init record is asked for at once; home is built as soon as
  // it is in, and its font faces load while the loading overlay shows.
  const record = vlBridgeInit().catch((err) => {
    console.error('vlBridgeInit:', err);
    return null;
  });
  // The update check's delay counts from the host being asked for the init
  // record (a clock tick after init began, at times).
  const startedAt = Date.now();
  const platform = vlBridgePlatform();
  const stacks = fitFontStacks().catch((err) => console.error('fitFontStacks:', err));

  const rec = await record;
  step('record');
  applyInitRecord(rec);
  // From now on every failed save is on screen until one succeeds; a stored
  // file that could not be read says where its copy is.
  watchSaves();
  showDamagedFiles(rec && rec.damaged);
  // The data read on first use (the other courses, the lessons, the kana
  // strokes) follows the script in the document and reaches the page while
  // home is built. Home in English or French and moving former word keys
  // read the courses: then the parser finishes first.
  // Japanese home counts the kana beyond the basic 92 a learner has begun,
  // which are read from the document too.
  const migrating = holdsFormerKeys();
  const beyondBasic = Object.keys(state.progress || {}).some(mayBeBeyondBasic);
  if (state.learningLang !== 'ja' || migrating || beyondBasic) await documentParsed();
  if (migrating) migrateWordKeys();
  state.platform = await platform;
  await stacks;
  markStartupApplied();

  loadLessonProgress();

  applyTheme(state.theme);
  applyLangToggleUI();
  applyTabVisibility();
  bindGlobalEvents();

  step('bound');
  try {
    renderHome();
  } catch (err) {
    console.error('renderHome:', err);
  }
  // The update check comes its delay after start-up began, however long
  // the font loads before and after this point take.
  setTimeout(() => {
    try { checkForUpdate(); } catch (err) { console.error('checkForUpdate:', err); }
  }, Math.max(0, UPDATE_CHECK_DELAY_MS - (Date.now() - startedAt)));

  // The faces the home view draws with load before it is first laid out:
  // laid out earlier, its text would be set in the system's fallback fonts
  // and set again as each face arrived.
  await loadFacesOf(byId('app'));
  step('faces');

  byId('loading-overlay')?.classList.add('hidden');
  const app = byId('app');
  if (app) app.style.display = 'grid';
  step('rendered');

  // What the home view does not need waits until it is on screen: the
  // speech engine starts when the page first asks it for its voices.
  reportHomePainted();
  afterFirstPaint(() => {
    vlBridgePageShown();
    try { startVoiceProbing(); } catch (err) { console.error('startVoiceProbing:', err); }
    tellIfRestarted();
  });

}

// The host loaded the page again after its process had ended: the learner
// saw the window stop, and learns that nothing is lost (settings and progress
// came from the host's files, the view from the settings). Longer than other
// toasts: it explains something the learner did not ask for.
export const RESTART_TITLE = 'صفحه دوباره راه\u200cاندازی شد';
export const RESTART_DETAIL = bilingualText('پیشرفت و تنظیمات شما سر جایش است', 'the page had stopped; nothing is lost');
export const RESTART_TOAST_MS = 6000;

function tellIfRestarted() {
  vlBridgePageRestarted().then((restarted) => {
    if (restarted) showToast(RESTART_TITLE, 'info', RESTART_DETAIL, { showMs: RESTART_TOAST_MS });
  });
}

export const FACE_WAIT_MS = 1500;

// Loads the font faces that the text of `root` needs, leaving out views that
// are not shown, and resolves when they are in (or after FACE_WAIT_MS; a face
// that fails leaves its text to the fallbacks). Only computed styles are read,
// so nothing is laid out; the page's faces are split by character range and
// the engine fetches only those holding a character of the text.
export async function loadFacesOf(root) {
  const fonts = document.fonts;
  if (!root || !fonts || typeof fonts.load !== 'function' || typeof document.createTreeWalker !== 'function') return;
  const texts = new Map(); // font shorthand -> the text set in it
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.data.trim();
    if (!text || node.parentElement?.closest('.view:not(.active), .hidden')) continue;
    const cs = getComputedStyle(node.parentElement);
    const font = `${cs.fontStyle} ${cs.fontWeight} 16px ${cs.fontFamily}`;
    texts.set(font, (texts.get(font) ?? '') + text);
  }
  const loads = [...texts].map(([font, text]) => fonts.load(font, text).catch(() => []));
  let timer;
  await Promise.race([
    Promise.all(loads),
    new Promise((resolve) => { timer = setTimeout(resolve, FACE_WAIT_MS); }),
  ]);
  clearTimeout(timer);
}

export const FIRST_PAINT_FALLBACK_MS = 500;

// Runs `fn` once the frame with the present state of the page has been
// painted: the animation frame callback runs before that paint, the task it
// queues after it. A page that is not being painted (a hidden browser tab)
// runs it after FIRST_PAINT_FALLBACK_MS.
export function afterFirstPaint(fn) {
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    fn();
  };
  requestAnimationFrame(() => setTimeout(run, 0));
  setTimeout(run, FIRST_PAINT_FALLBACK_MS);
}

// Times (ms since the navigation began) of the steps of start-up, for a host
// that traces it.
const steps = [];
function step(name) {
  steps.push(`${name} ${performance.now().toFixed(0)}`);
}

// Tells a host that traces start-up (and only such a host defines the
// function) when the frame showing the home view has been painted, and then
// when each step before it was reached: the document's own marks (its bytes
// received, its parsing and scripts done) and those of init.
function reportHomePainted() {
  const mark = globalThis.vlTraceStartup;
  if (typeof mark !== 'function') return;
  requestAnimationFrame(() => setTimeout(() => {
    step('painted');
    mark('home-painted').catch(() => {});
    const nav = performance.getEntriesByType?.('navigation')?.[0];
    const doc = nav ? `response ${nav.responseEnd.toFixed(0)} parsed ${nav.domInteractive.toFixed(0)} ` : '';
    mark(`steps ${doc}${steps.join(' ')}`).catch(() => {});
  }, 0));
}

// The grids of tiles and cards a learner picks from: one Tab stop each,
// arrows inside (the kana and vocabulary views share the two lists).
const PICK_ITEMS = '.kana-tile, .vl-word-row, .vl-letter-tile, .lesson-card';

// The skip buttons of the learn and practice views go past the grid to the
// detail panel.
function bindSkips() {
  document.querySelectorAll('.skip-link[data-skip]').forEach((btn) => {
    btn.addEventListener('click', () => {
      const target = byId(btn.dataset.skip);
      if (!target) return;
      const first = target.querySelector('button:not([disabled]), [href], input, [tabindex="0"]');
      if (first) first.focus();
      else { target.tabIndex = -1; target.focus(); }
    });
  });
}

export function bindGlobalEvents() {
  for (const id of ['learn-group-list', 'practice-group-list', 'lessons-inner']) installRovingGrid(byId(id), PICK_ITEMS);
  bindSkips();
  // "?" lists the keyboard shortcuts (not while typing, nor over a dialog).
  const help = byId('shortcuts-modal');
  on('shortcuts-close', 'click', () => closeDialog(help));
  help?.addEventListener('click', (e) => { if (e.target === help) closeDialog(help); });
  document.addEventListener('keydown', (e) => {
    if (e.key !== '?' || e.ctrlKey || e.altKey || e.metaKey || !help) return;
    const t = e.target;
    if (t && (t.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(t.tagName))) return;
    if (document.querySelector('.custom-modal-overlay[style*="flex"]')) return;
    e.preventDefault();
    openDialog(help);
  });
  document.querySelectorAll('.tab-btn').forEach((btn) => {
    btn.addEventListener('click', () => switchTab(btn.dataset.tab));
  });

  // The settings' faces (日本語 in the language menu, say) are fetched as
  // soon as the first frame is painted and again when the dialog opens, so
  // its names are not drawn blank while a face is still on its way (in
  // WebKitGTK a Japanese face takes over a second to come in).
  on('settings-btn', 'click', () => { loadFacesOf(byId('settings-modal')); openSettings(); });
  afterFirstPaint(() => { loadFacesOf(byId('settings-modal')).catch(() => {}); });
  on('settings-close', 'click', closeSettings);
  const settings = byId('settings-modal');
  settings?.addEventListener('click', (e) => { if (e.target === settings) closeSettings(); });
  on('theme-btn', 'click', (e) => toggleFixedMenu(e, 'theme-menu', 'theme-btn'));
  on('lang-btn', 'click', (e) => toggleFixedMenu(e, 'lang-menu', 'lang-btn'));

  wireConfirmModal();
  globalThis.showConfirmModal = showConfirmModal;

  on('reset-progress-btn', 'click', resetProgressFlow);
  bindBookButton();

  applyAudioModeUI();
  on('audio-quality-toggle', 'click', () => setAudioMode(state.audioMode === 'server' ? 'web' : 'server'));

  buildLangMenu();

  const dl = byId('voice-download-btn');
  if (dl) {
    if (state.platform === 'linux') showLinuxVoiceTexts(dl);
    else dl.innerHTML = `${svgIcon('download', 16)} دانلود صدای ژاپنی ${ltr('(Download Voice Pack)')}`;
    dl.addEventListener('click', openVoiceSettings);
  }
  const test = byId('voice-test-btn');
  if (test) {
    test.innerHTML = `${svgIcon('sound', 16)} آزمایش صدا ${ltr('(Test Voice)')}`;
    test.addEventListener('click', testVoice);
  }

  on('btn-update', 'click', () => {
    try { openUpdatePage(); } catch (err) { console.error('openUpdatePage:', err); }
    showToast('در حال باز کردن صفحه‌ی دانلود', 'info', 'Opening the download page…');
  });
  const checkIcon = byId('check-update-icon');
  if (checkIcon) checkIcon.innerHTML = svgIcon('refresh', 14);
  on('check-update-btn', 'click', () => checkForUpdate({ manual: true }));

  bindScriptToggle('learn-script-toggle', 'selectedChar', renderLearn);
  bindScriptToggle('practice-script-toggle', 'practiceChar', renderPractice);

  try { bindJAAudioHandlers(); } catch (err) { console.error('bindJAAudioHandlers:', err); }
}

// A script switch keeps the kana set the view shows (that of its selection).
function bindScriptToggle(id, field, render) {
  byId(id)?.querySelectorAll('button[data-script]').forEach((btn) => {
    btn.addEventListener('click', () => {
      state.script = btn.dataset.script;
      state[field] = firstCharOfScript(state.script, setOf(findChar(state[field])));
      render();
    });
  });
}

const RERENDERED_TABS = ['learn', 'practice', 'lessons', 'audio'];

export async function resetProgressFlow() {
  const yes = await showConfirmModal({
    title: 'بازنشانی پیشرفت',
    message: 'پیشرفت یادگیری (ستاره‌ها و یادگرفته‌شده‌ها) پاک شود؟',
    yesLabel: 'بله، پاک کن',
    noLabel: 'لغو',
    danger: true,
  });
  if (!yes) return;
  const before = state.progress;
  const reviewBefore = state.review;
  let reply;
  try {
    reply = await vlBridgeResetProgress();
  } catch (err) {
    reply = { error: String(err) };
  }
  if (reply && reply.error) {
    // The stored progress was not cleared: keep the page in step with it.
    console.error('vlBridgeResetProgress:', reply.error);
    state.progress = before;
    state.review = reviewBefore;
    return;
  }
  state.lessonProgress = {};
  storageRemove('vl_lesson_progress');
  renderHome();
  if (RERENDERED_TABS.includes(state.tab)) renderTab(state.tab);
  showToast('پیشرفت بازنشانی شد.', 'success');
}

// Linux has no Japanese system voice to download: the voice row of the
// settings says so, and its button turns on the high-quality (online) voice.
function showLinuxVoiceTexts(button) {
  const row = button.closest('.setting-row');
  const label = row?.querySelector('label');
  const [fa, en] = row ? row.querySelectorAll('.setting-note') : [];
  if (label) label.textContent = bilingualText('صدای ژاپنی', 'Japanese Voice');
  if (fa) fa.textContent = 'صدا‌های خود سیستم در لینوکس ژاپنی ندارند؛ برای شنیدن تلفظ ژاپنی صدای با کیفیت (آنلاین) را روشن کن. این صدا به اینترنت نیاز دارد.';
  if (en) en.textContent = 'The system voices on Linux have no Japanese: turn on the high-quality (online) voice to hear Japanese pronunciation. It needs an internet connection.';
  button.innerHTML = `${svgIcon('musicNote', 16)} ${bilingualText('صدای با کیفیت', 'High-quality Voice')}`;
}

const VOICE_DETAIL = 'Windows Settings → Time & Language → Speech → Manage voices → Add voices → Japanese (日本語)';

export function openVoiceSettings() {
  if (state.platform === 'linux') {
    setAudioMode('server');
    return;
  }
  let opened = false;
  try {
    opened = !!window.open('ms-settings:speech', '_blank');
  } catch {
    opened = false;
  }
  if (opened) showToast('تنظیمات گفتار ویندوز باز شد', 'success', VOICE_DETAIL);
  else showToast('باز کردن تنظیمات ناموفق بود', 'info', VOICE_DETAIL);
}

const VOICE_TESTS = {
  en: { text: 'hello', name: 'English' },
  fr: { text: 'bonjour', name: 'French' },
  ja: { text: 'あ', name: 'Japanese' },
};

// Speaks a sample through the page's speech entry point (the page global
// speakChar, looked up at click time). Without a start or an error within
// the watchdog time the voice counts as missing.
export function testVoice() {
  const lang = state.learningLang;
  const { text, name } = VOICE_TESTS[lang] || VOICE_TESTS.ja;
  showToast('در حال آزمایش صدا…', 'info', `Testing ${name} voice…`);
  let startedPlaying = false;
  const watchdog = setTimeout(() => {
    if (!startedPlaying) {
      showToast(`صدای ${ltrText(name)} یافت نشد`, 'error', `No ${name} voice found. Please download one using the button above.`);
    }
  }, VOICE_TEST_WATCHDOG_MS);
  const speak = globalThis.speakChar;
  if (typeof speak !== 'function') return;
  try {
    speak(text, {
      lang: lang === 'en' || lang === 'fr' ? lang : 'ja',
      rate: 0.85,
      onstart: () => {
        startedPlaying = true;
        clearTimeout(watchdog);
        showToast('صدا پخش شد!', 'success', `${name} voice is working.`);
      },
      onend: () => {},
      onerror: () => {
        startedPlaying = true;
        clearTimeout(watchdog);
        showToast('پخش صدا ناموفق بود.', 'error', `Voice playback failed — please download a ${name} voice.`);
      },
    });
  } catch (err) {
    console.error('voice test:', err);
  }
}
