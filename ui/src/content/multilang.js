// Vocabulary catalogue: one language record per learning language, each with
// its themed categories of words. Japanese is built from the lesson table, so
// its words exist in one place only; English and French come from their own
// course files. Each record is made when the catalogue is first asked for it,
// so a language that is not in use costs nothing at start-up.
import { DEFERRED_FILES } from './deferred-files.js';
import FORMER_READINGS from '../../content/former-readings.json' with { type: 'json' };
import { state } from '../state/state.js';

const hasOwn = (o, k) => o != null && Object.prototype.hasOwnProperty.call(o, k);

// The lesson "body" icon and the category icon "bodyparts" draw the same
// picture; the catalogue uses the category name.
const LESSON_ICON_TO_CATEGORY_ICON = { body: 'bodyparts' };

// Catalogue word record of one lesson word: kana with the kanji form in
// full-width parentheses when the word has one.
export function lessonWordToCatalogueWord(w) {
  return {
    word: w.kanji ? `${w.kana}（${w.kanji}）` : w.kana,
    reading: w.romaji,
    meaning_fa: w.meaning_fa,
    meaning_en: w.meaning_en,
    example: w.example_jp,
    example_fa: w.example_fa,
    example_en: w.example_en,
  };
}

// The Japanese language record, derived from a lesson table.
export function buildJapaneseLanguage(lessons) {
  return {
    code: 'ja',
    name_en: 'Japanese',
    name_fa: 'ژاپنی',
    ttsCode: 'ja',
    categories: (lessons || []).map((l) => ({
      id: l.id,
      title_en: l.title_en,
      title_fa: l.title_fa,
      icon: LESSON_ICON_TO_CATEGORY_ICON[l.emoji] || l.emoji,
      level: l.level,
      words: (l.words || []).map(lessonWordToCatalogueWord),
    })),
  };
}

// A catalogue keyed by language code, in the order of the given records.
export function buildCatalogue(languages) {
  const cat = {};
  for (const rec of languages) cat[rec.code] = rec;
  return cat;
}

// A catalogue keyed by language code whose records are made by `loaders`
// ({ code: () => record }) on first access and then kept; the keys and their
// order are there from the start.
export function lazyCatalogue(loaders) {
  const cat = {};
  for (const [code, load] of Object.entries(loaders)) {
    let rec;
    Object.defineProperty(cat, code, {
      enumerable: true,
      get: () => (rec ??= load()),
    });
  }
  return cat;
}

export const MULTILANG = lazyCatalogue({
  ja: () => buildJapaneseLanguage(DEFERRED_FILES.lessons()),
  en: DEFERRED_FILES.en,
  fr: DEFERRED_FILES.fr,
});

// Language record of a code, or null.
export function MULTILANG_getLanguage(code, catalogue = MULTILANG) {
  return hasOwn(catalogue, code) ? catalogue[code] : null;
}

// Category `catId` of language `langCode`, or null when either is missing.
export function MULTILANG_getCategory(langCode, catId, catalogue = MULTILANG) {
  const lang = MULTILANG_getLanguage(langCode, catalogue);
  if (!lang || !Array.isArray(lang.categories)) return null;
  return lang.categories.find((c) => c.id === catId) || null;
}

// One record per language, in catalogue order.
export function MULTILANG_stats(catalogue = MULTILANG) {
  return Object.keys(catalogue).map((code) => {
    const lang = catalogue[code];
    const cats = Array.isArray(lang.categories) ? lang.categories : [];
    return {
      code: lang.code,
      name_en: lang.name_en,
      name_fa: lang.name_fa,
      categoryCount: cats.length,
      wordCount: cats.reduce((n, c) => n + (Array.isArray(c.words) ? c.words.length : 0), 0),
    };
  });
}

// Language record of the current learning language, or null.
export function multilangData(catalogue = MULTILANG) {
  return MULTILANG_getLanguage(state.learningLang, catalogue);
}

// Category `id` of the current learning language, or null.
export function multilangFindCat(id, catalogue = MULTILANG) {
  return MULTILANG_getCategory(state.learningLang, id, catalogue);
}

// Whether two texts say the same once case and the space around them are
// set aside.
const sameText = (a, b) => String(a ?? '').trim().toLowerCase() === String(b ?? '').trim().toLowerCase();

// The English meaning shown beside a word, or '' where it would only repeat
// the word: in the English course the meaning is the word itself, so showing
// it would give away what the learner is asked to know.
export function shownMeaningEn(w) {
  return w && w.meaning_en && !sameText(w.meaning_en, w.word) ? w.meaning_en : '';
}

// The English translation shown under an example, or '' where it repeats it.
export function shownExampleEn(w) {
  return w && w.example_en && !sameText(w.example_en, w.example) ? w.example_en : '';
}

// Progress key of a vocabulary word: vl:<lang>:<category>:<word>:<reading>.
// The fields are joined as they are; keys are only ever compared whole.
export function multilangWordKey(lang, catId, w) {
  return `vl:${lang}:${catId}:${w.word}:${w.reading || ''}`;
}

// Grammatical gender of a French noun whose article does not show it (l'…
// before a vowel, les in the plural): the word record's `gender` is "m", "f"
// or "mf" (a noun of either gender, un or une élève).
export const GENDER_LABELS = Object.freeze({
  m: Object.freeze({ short: 'm.', fa: 'مذکر', en: 'masculine' }),
  f: Object.freeze({ short: 'f.', fa: 'مؤنث', en: 'feminine' }),
  mf: Object.freeze({ short: 'm./f.', fa: 'مذکر یا مؤنث', en: 'masculine or feminine' }),
});

// The labels of a word record's gender, or null when it carries none.
export function genderLabel(w) {
  const g = w && w.gender;
  return typeof g === 'string' && Object.prototype.hasOwnProperty.call(GENDER_LABELS, g) ? GENDER_LABELS[g] : null;
}

// Readings are course content and get corrected, while the word keys built
// from them name the learner's progress. former-readings.json lists, per
// language, the rows [category id, word, former reading, current reading],
// with the former word as a fifth member where the word itself was
// corrected (axe -> ax); this maps every former key to the current one. A
// row whose word or current reading is no longer in the catalogue is skipped
// (the test of the file keeps it current).
export function formerWordKeys(catalogue = MULTILANG, former = FORMER_READINGS) {
  const renames = new Map();
  for (const lang of Object.keys(former || {})) {
    for (const row of former[lang] || []) {
      const [catId, word, from, to, formerWord = word] = row;
      const cat = MULTILANG_getCategory(lang, catId, catalogue);
      if (!cat || (from === to && formerWord === word) || !cat.words.some((w) => w.word === word && w.reading === to)) continue;
      renames.set(multilangWordKey(lang, catId, { word: formerWord, reading: from }), multilangWordKey(lang, catId, { word, reading: to }));
    }
  }
  return renames;
}

// The former keys alone, read from the list without the catalogue: whether a
// learner's records hold any is known without parsing a language's course.
export function formerKeySet(former = FORMER_READINGS) {
  const keys = new Set();
  for (const lang of Object.keys(former || {})) {
    for (const [catId, word, from, , formerWord = word] of former[lang] || []) {
      keys.add(multilangWordKey(lang, catId, { word: formerWord, reading: from }));
    }
  }
  return keys;
}

// A copy of `map` (word key -> value) with every former key moved to its
// current key. When both keys hold a value, merge(current, former) decides.
// Returns { map, moved } with the number of keys moved; the input is not
// changed, and moving twice changes nothing more.
export function renameWordKeys(map, renames, merge) {
  if (!map || typeof map !== 'object') return { map, moved: 0 };
  const out = { ...map };
  let moved = 0;
  for (const [from, to] of renames) {
    if (!Object.prototype.hasOwnProperty.call(out, from)) continue;
    const old = out[from];
    delete out[from];
    out[to] = Object.prototype.hasOwnProperty.call(out, to) ? merge(out[to], old) : old;
    moved++;
  }
  return { map: out, moved };
}

// Two progress records of one word: learned or favourite in either, the
// higher star count, the current record's last score when it has one.
export function mergeProgressRecords(current, former) {
  const a = current && typeof current === 'object' ? current : {};
  const b = former && typeof former === 'object' ? former : {};
  return {
    ...b,
    ...a,
    learned: a.learned === true || b.learned === true,
    stars: Math.max(Number(a.stars) || 0, Number(b.stars) || 0),
    lastScore: Number(a.lastScore) > 0 ? a.lastScore : (Number(b.lastScore) || 0),
    favorite: a.favorite === true || b.favorite === true,
  };
}

// Publishes the catalogue and its three lookups as page globals.
export function installMultilangGlobals(target = globalThis) {
  target.MULTILANG = MULTILANG;
  target.MULTILANG_getLanguage = (code) => MULTILANG_getLanguage(code);
  target.MULTILANG_getCategory = (langCode, catId) => MULTILANG_getCategory(langCode, catId);
  target.MULTILANG_stats = () => MULTILANG_stats();
}
