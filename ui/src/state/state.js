// The bottom layer of the page (state/): the page's state, the host bridge
// client and progress access; it imports nothing of the page above it.
//
// The page's one state object. Filled at start-up from the init record; the
// views read it afresh on every render and change progress only through
// setProgress (and the reset of the persistence client).
import { vlBridgeSaveProgress, onProgressReset, emptyMap, progressFromHost, reviewFrom } from './bridge.js';

// Selections of the vocabulary views; a learning-language switch puts them
// back to these values.
export const MULTILANG_DEFAULTS = Object.freeze({
  learnCatId: null,
  learnWordKey: null,
  learnViewMode: 'letters',
  learnLetter: 'a',
  practiceCatId: null,
  practiceWordKey: null,
  audioQuery: '',
  audioCatId: 'all',
  audioSpeed: 0.9,
});

export const state = {
  theme: 'velmora',
  audioMode: 'server',
  learningLang: 'ja',
  script: 'hiragana',
  tab: 'home',
  selectedChar: null,
  practiceChar: null,
  progress: emptyMap(),
  review: emptyMap(), // review cards and their settings (state/review.js)
  lessonsView: 'grid',
  selectedLesson: null,
  lessonProgress: {},
  multilang: { ...MULTILANG_DEFAULTS },
  platform: null, // the host's system ("linux", "windows", ...); null in a plain browser
};

onProgressReset(() => { state.progress = emptyMap(); state.review = emptyMap(); });

// Settles once start-up has applied the host's init record and platform.
let settleStartup;
export const startupApplied = new Promise((resolve) => { settleStartup = resolve; });
export function markStartupApplied() { settleStartup(); }

export function resetMultilangSelections() {
  if (!state.multilang || typeof state.multilang !== 'object') state.multilang = {};
  Object.assign(state.multilang, MULTILANG_DEFAULTS);
}

// Progress record: learned, stars (0..3), lastScore (0..100), favorite.
export function defaultProgressRecord() {
  return { learned: false, stars: 0, lastScore: 0, favorite: false };
}

function hasOwn(o, k) {
  return Object.prototype.hasOwnProperty.call(o, k);
}

// The stored record for a key, or a fresh default record (not stored).
export function getProgress(key) {
  const map = state.progress;
  if (map && hasOwn(map, key) && map[key] && typeof map[key] === 'object') return map[key];
  return defaultProgressRecord();
}

// Sends the whole progress map; the reply is not awaited by setProgress.
// When another copy of the program changed the stored progress meanwhile,
// the host merges this change into it and replies with the merged map: the
// page then shows that, unless a newer save is already on its way (its own
// reply will carry the newer map).
let latestSave = 0;
export function persistProgress() {
  const save = ++latestSave;
  return vlBridgeSaveProgress(state.progress, state.review).then((reply) => {
    if (save === latestSave && reply && !reply.error && reply.progress && typeof reply.progress === 'object') {
      state.progress = progressFromHost(reply.progress);
      if (reply.review && typeof reply.review === 'object') state.review = reviewFrom(reply.review);
    }
    return reply;
  });
}

// Patches one record (missing record: the default) and saves everything.
export function setProgress(key, patch) {
  if (!state.progress || typeof state.progress !== 'object') state.progress = emptyMap();
  const base = getProgress(key);
  state.progress[key] = { ...defaultProgressRecord(), ...base, ...(patch || {}) };
  persistProgress().catch((err) => console.error('vlBridgeSaveProgress:', err));
}

export function learnedCount() {
  const map = state.progress || {};
  let n = 0;
  for (const k of Object.keys(map)) if (map[k] && map[k].learned === true) n++;
  return n;
}

export function totalStars() {
  const map = state.progress || {};
  let sum = 0;
  for (const k of Object.keys(map)) {
    const s = map[k] && Number(map[k].stars);
    if (Number.isFinite(s)) sum += s;
  }
  return sum;
}
