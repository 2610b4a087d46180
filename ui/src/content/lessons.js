// Lesson table (the Japanese lessons, each with its words), the level labels
// and the lesson progress: the words the learner has marked as learned in the
// lessons view, kept in local storage apart from the host's progress file.
import { state } from '../state/state.js';
import { MULTILANG } from './multilang.js';
import { DEFERRED_FILES } from './deferred-files.js';
import FORMER_READINGS from '../../content/former-readings.json' with { type: 'json' };

// The lesson table, read when first asked for.
export function lessonTable() {
  return DEFERRED_FILES.lessons();
}

export const LEVEL_LABELS = {
  beginner: { en: 'Beginner', fa: 'مبتدی' },
  easy: { en: 'Easy', fa: 'آسان' },
  intermediate: { en: 'Intermediate', fa: 'متوسط' },
  advanced: { en: 'Advanced', fa: 'پیشرفته' },
};

const hasOwn = (o, k) => o != null && Object.prototype.hasOwnProperty.call(o, k);

// Labels of a level; a level the table does not know gets the "easy" labels.
export function levelLabel(level) {
  return hasOwn(LEVEL_LABELS, level) ? LEVEL_LABELS[level] : LEVEL_LABELS.easy;
}

export const LESSON_PROGRESS_KEY = 'vl_lesson_progress';

// Storage used for the lesson progress: the page's local storage unless one
// was set with setLessonStorage (tests run without a browser).
let storageOverride;

export function setLessonStorage(s) {
  storageOverride = s;
}

function lessonStorage() {
  if (storageOverride !== undefined) return storageOverride;
  try {
    return globalThis.localStorage || null;
  } catch {
    return null; // reading the property itself throws when storage is blocked
  }
}

// Lesson word key: lesson:<lang>:<category id>:<word>, joined as is.
export function lessonWordKey(lang, lessonId, wordKey) {
  return `lesson:${lang}:${lessonId}:${wordKey}`;
}

// Lesson word keys of words since corrected (the rows of former-readings.json
// with a former word), mapped to the current keys.
export function formerLessonKeys(former = FORMER_READINGS) {
  const renames = new Map();
  for (const lang of Object.keys(former || {})) {
    for (const [catId, word, , , formerWord] of former[lang] || []) {
      if (formerWord && formerWord !== word) renames.set(lessonWordKey(lang, catId, formerWord), lessonWordKey(lang, catId, word));
    }
  }
  return renames;
}

// Reads the stored set into state.lessonProgress. Anything unreadable or
// damaged gives an empty set; only members marked true are kept. A mark
// under the key of a word since corrected moves to the word's current key,
// and the set is stored again.
export function loadLessonProgress() {
  const set = {};
  try {
    const s = lessonStorage();
    const raw = s ? s.getItem(LESSON_PROGRESS_KEY) : null;
    const parsed = raw ? JSON.parse(raw) : null;
    if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) {
      for (const k of Object.keys(parsed)) {
        if (parsed[k] === true && k !== '__proto__') set[k] = true;
      }
    }
  } catch {
    // unreadable storage or text that does not parse: start empty
  }
  let moved = false;
  for (const [from, to] of formerLessonKeys()) {
    if (!set[from]) continue;
    delete set[from];
    set[to] = true;
    moved = true;
  }
  state.lessonProgress = set;
  if (moved) persistLessonProgress();
  return set;
}

// Writes the whole set; a failed write keeps the marks in memory only.
export function persistLessonProgress() {
  try {
    const s = lessonStorage();
    if (s) s.setItem(LESSON_PROGRESS_KEY, JSON.stringify(state.lessonProgress || {}));
  } catch {
    // storage full or blocked: nothing more to do
  }
}

export function isLessonWordLearned(lang, lessonId, wordKey) {
  const set = state.lessonProgress;
  const key = lessonWordKey(lang, lessonId, wordKey);
  return hasOwn(set, key) && set[key] === true;
}

// Marks the word learned, or unmarks it by deleting its key, then saves.
export function toggleLessonWordLearned(lang, lessonId, wordKey) {
  if (!state.lessonProgress || typeof state.lessonProgress !== 'object') state.lessonProgress = {};
  const key = lessonWordKey(lang, lessonId, wordKey);
  if (isLessonWordLearned(lang, lessonId, wordKey)) delete state.lessonProgress[key];
  else state.lessonProgress[key] = true;
  persistLessonProgress();
}

// Number of entries of the category whose word is marked learned; entries
// sharing a word share its mark and are each counted.
export function countLearnedInCategory(lang, cat) {
  if (!cat || !Array.isArray(cat.words)) return 0;
  let n = 0;
  for (const w of cat.words) if (isLessonWordLearned(lang, cat.id, w.word)) n++;
  return n;
}

// Catalogue record of the current learning language; Japanese when the
// catalogue has no such language.
export function currentLanguageData(catalogue = MULTILANG) {
  return hasOwn(catalogue, state.learningLang) ? catalogue[state.learningLang] : catalogue.ja;
}

// Category `id` of catalogue language `lang`, or null.
export function findCategory(lang, id, catalogue = MULTILANG) {
  if (!hasOwn(catalogue, lang)) return null;
  const cats = catalogue[lang].categories;
  return (Array.isArray(cats) && cats.find((c) => c.id === id)) || null;
}
