// Kana table: the 46 hiragana and 46 katakana of the kana course, their
// groups, and the lookups the learn, practice and listening views use.
// Pure data and functions; nothing here touches the document.
import KANA_DATA from '../../content/kana.json' with { type: 'json' };
import { lessonTable } from './lessons.js';
import { deepFreeze, freezeParsed } from './freeze.js';

// Direction phrases that stroke texts end with; each agrees with the way the
// stroke's median runs in the stroke data (ui/src/handwriting).
export const L2R_EN = 'Left to right';
export const L2R_FA = 'از چپ به راست';
export const R2L_EN = 'Right to left';
export const R2L_FA = 'از راست به چپ';
export const T2B_EN = 'Top to bottom';
export const T2B_FA = 'از بالا به پایین';
export const TR2BL_EN = 'Top-right to bottom-left';
export const TR2BL_FA = 'از بالا-راست به پایین-چپ';
export const TL2BR_EN = 'Top-left to bottom-right';
export const TL2BR_FA = 'از بالا-چپ به پایین-راست';

export const GROUP_KEYS = Object.freeze(['vowels', 'k', 's', 't', 'n', 'h', 'm', 'y', 'r', 'w', 'n_final']);

export const GROUP_META = deepFreeze({
  vowels: { name_en: 'Vowels (a-i-u-e-o)', name_fa: 'مصوت‌ها (آ-ای-او-اِ-اُ)' },
  k: { name_en: 'K-column (ka-ki-ku-ke-ko)', name_fa: 'ستون ک (کا-کی-کو-کِ-کُ)' },
  s: { name_en: 'S-column (sa-shi-su-se-so)', name_fa: 'ستون س (سا-شی-سو-سِ-سُ)' },
  t: { name_en: 'T-column (ta-chi-tsu-te-to)', name_fa: 'ستون ت (تا-چی-تسو-تِ-تُ)' },
  n: { name_en: 'N-column (na-ni-nu-ne-no)', name_fa: 'ستون ن (نا-نی-نو-نِ-نُ)' },
  h: { name_en: 'H-column (ha-hi-fu-he-ho)', name_fa: 'ستون ه (ها-هی-فو-هِ-هُ)' },
  m: { name_en: 'M-column (ma-mi-mu-me-mo)', name_fa: 'ستون م (ما-می-مو-مِ-مُ)' },
  y: { name_en: 'Y-column (ya-yu-yo)', name_fa: 'ستون ی (یا-یو-یُ)' },
  r: { name_en: 'R-column (ra-ri-ru-re-ro)', name_fa: 'ستون ر (را-ری-رو-رِ-رُ)' },
  w: { name_en: 'W-column (wa-wo)', name_fa: 'ستون و (وا-وُ)' },
  n_final: { name_en: 'Final N (n)', name_fa: 'ن پایانی (ن)' },
});

// The table is a constant of the page: frozen so that no view can change a
// record (or the progress key it stands for) by accident.
export const KANA = freezeParsed(KANA_DATA);

const BY_CHAR = new Map();
for (const rec of KANA) if (!BY_CHAR.has(rec.char)) BY_CHAR.set(rec.char, rec);

// The groups of one script in GROUP_KEYS order, each with its records in
// table order; groups without characters are left out, so an unknown script
// gives an empty list.
export function buildGroups(script) {
  const groups = [];
  for (const key of GROUP_KEYS) {
    const characters = KANA.filter((rec) => rec.script === script && rec.group === key);
    if (characters.length === 0) continue;
    groups.push({ key, name_en: GROUP_META[key].name_en, name_fa: GROUP_META[key].name_fa, characters });
  }
  return groups;
}

// Every character is animated from its stroke data.
export function hasAnimation(record) {
  return true;
}

// The record of a character (either script), or null.
export function findChar(ch) {
  return BY_CHAR.get(ch) ?? null;
}

// Up to `limit` further example words for `ch`, taken from the lesson words
// in lesson order: a word is given at most once and never one the caller
// already shows (`excludeWords`). `lessons` defaults to the lesson table.
export function findExtraExamplesForChar(ch, excludeWords, limit, lessons = lessonTable()) {
  if (!ch || !(limit > 0)) return [];
  const seen = new Set(excludeWords ?? []);
  const out = [];
  for (const lesson of lessons ?? []) {
    for (const w of lesson?.words ?? []) {
      if (out.length >= limit) return out;
      const kana = w?.kana;
      if (!kana || seen.has(kana)) continue;
      if (!kana.includes(ch)) continue;
      seen.add(kana);
      out.push({ word: kana, romaji: w.romaji, meaning_en: w.meaning_en, meaning_fa: w.meaning_fa });
    }
  }
  return out;
}

// Up to `limit` reading drills that put `ch` before each other character of
// `script`, in table order.
export function findCombosForChar(ch, script, limit) {
  if (!ch || !(limit > 0)) return [];
  const rec = findChar(ch);
  if (!rec) return [];
  const out = [];
  const made = new Set();
  for (const other of KANA) {
    if (out.length >= limit) break;
    if (other.script !== script || other.char === ch || made.has(other.char)) continue;
    made.add(other.char);
    const a = rec.romaji;
    const b = other.romaji;
    out.push({
      word: ch + other.char,
      romaji: `${a}-${b}`,
      meaning_en: `practice reading (${a} + ${b})`,
      meaning_fa: `تمرین خواندن (${a} + ${b})`,
    });
  }
  return out;
}
