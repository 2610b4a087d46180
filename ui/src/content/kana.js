// Kana table: the 46 hiragana and 46 katakana of the kana course, their
// groups, and the lookups the learn, practice and listening views use; beside
// them the kana beyond the basic 92 (voiced, combinations, small っ and long
// vowels), read when first asked for. Pure data and functions; nothing here
// touches the document.
import KANA_DATA from '../../content/kana.json' with { type: 'json' };
import { lessonTable } from './lessons.js';
import { deepFreeze, freezeParsed } from './freeze.js';
import { DEFERRED_FILES } from './deferred-files.js';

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
  // beyond the basic 92
  g: { name_en: 'G-column (ga-gi-gu-ge-go)', name_fa: 'ستون گ (گا-گی-گو-گِ-گُ)' },
  z: { name_en: 'Z-column (za-ji-zu-ze-zo)', name_fa: 'ستون ز (زا-جی-زو-زِ-زُ)' },
  d: { name_en: 'D-column (da-ji-zu-de-do)', name_fa: 'ستون د (دا-جی-زو-دِ-دُ)' },
  b: { name_en: 'B-column (ba-bi-bu-be-bo)', name_fa: 'ستون ب (با-بی-بو-بِ-بُ)' },
  p: { name_en: 'P-column (pa-pi-pu-pe-po)', name_fa: 'ستون پ (پا-پی-پو-پِ-پُ)' },
  v: { name_en: 'V (vu)', name_fa: 'و (وو)' },
  ky: { name_en: 'KY (kya-kyu-kyo)', name_fa: 'کیا-کیو-کیُ' },
  sh: { name_en: 'SH (sha-shu-sho)', name_fa: 'شا-شو-شُ' },
  ch: { name_en: 'CH (cha-chu-cho)', name_fa: 'چا-چو-چُ' },
  ny: { name_en: 'NY (nya-nyu-nyo)', name_fa: 'نیا-نیو-نیُ' },
  hy: { name_en: 'HY (hya-hyu-hyo)', name_fa: 'هیا-هیو-هیُ' },
  my: { name_en: 'MY (mya-myu-myo)', name_fa: 'میا-میو-میُ' },
  ry: { name_en: 'RY (rya-ryu-ryo)', name_fa: 'ریا-ریو-ریُ' },
  gy: { name_en: 'GY (gya-gyu-gyo)', name_fa: 'گیا-گیو-گیُ' },
  j: { name_en: 'J (ja-ju-jo)', name_fa: 'جا-جو-جُ' },
  by: { name_en: 'BY (bya-byu-byo)', name_fa: 'بیا-بیو-بیُ' },
  py: { name_en: 'PY (pya-pyu-pyo)', name_fa: 'پیا-پیو-پیُ' },
  ext: { name_en: 'Loanword sounds (ti, fa, je ...)', name_fa: 'صدا‌های کلمه‌های خارجی (تی، فا، جِ …)' },
  sokuon: { name_en: 'Small tsu (doubling)', name_fa: 'تسوی کوچک (تشدید)' },
  long: { name_en: 'Long vowels', name_fa: 'مصوت‌های کشیده' },
});

// The sets of the kana course, in the order the views offer them: the basic
// 92 and the three sets beyond them, each with its groups in order and a
// short Persian account of its rule (what the marks do, how combinations and
// doubling are read).
export const KANA_SET_KEYS = Object.freeze(['basic', 'voiced', 'combos', 'small']);

export const KANA_SETS = deepFreeze({
  basic: { name_en: 'Basic', name_fa: 'پایه', groups: GROUP_KEYS },
  voiced: {
    name_en: 'Voiced', name_fa: 'واکدار',
    groups: ['g', 'z', 'd', 'b', 'p', 'v'],
    rule_fa: 'دو خط کوچک (دَکوتِن) در بالا-راست یک حرف، صامت آن را واکدار می‌کند: ک ← گ، س ← ز، ت ← د، ه ← ب. دایره‌ی کوچک (هاندَکوتِن) ستون ه را پ می‌کند. مصوت همان می‌ماند: か ka و が ga؛ は ha، ば ba و ぱ pa.',
    rule_en: 'Two ticks at the top right (dakuten) voice the consonant: k→g, s→z, t→d, h→b; a small circle (handakuten) turns h into p. The vowel stays: か ka, が ga; は ha, ば ba, ぱ pa.',
  },
  combos: {
    name_en: 'Combinations', name_fa: 'ترکیب‌ها',
    groups: ['ky', 'sh', 'ch', 'ny', 'hy', 'my', 'ry', 'gy', 'j', 'by', 'py', 'ext'],
    rule_fa: 'یک حرف ستون «ای» (き، し، ち …) با ゃ، ゅ یا ょ کوچک یک هجا می‌شود: きゃ kya، しゅ shu، ちょ cho. اندازه مهم است: きや با や بزرگ دو هجاست (ki-ya). در کاتاکانا حرف‌های کوچک ァ ィ ェ ォ صدا‌های کلمه‌های خارجی را می‌سازند: ティ ti، ファ fa.',
    rule_en: 'An i-column kana with a small ゃ, ゅ or ょ makes one syllable: きゃ kya, しゅ shu, ちょ cho. Size matters: きや with a full-size や is two syllables (ki-ya). In katakana small ァ ィ ェ ォ make the sounds of loanwords: ティ ti, ファ fa.',
  },
  small: {
    name_en: 'Small tsu & long vowels', name_fa: 'تسوی کوچک و مصوت کشیده',
    groups: ['sokuon', 'long'],
    rule_fa: 'っ کوچک خوانده نمی‌شود: صامت بعدی را مشدد می‌کند و روماجی آن صامت را دو بار می‌نویسد (きって kitte، がっこう gakkou). مصوت کشیده دو برابر طول می‌کشد: در کاتاکانا با ー (ケーキ keeki)، در هیراگانا با یک مصوت اضافه (おかあさん okaasan، おおきい ookii). «او» پس از ستون «اُ» و «ای» پس از ستون «اِ» هم کشش‌اند ولی روماجی املای آن‌ها را نگه می‌دارد: きょう kyou، えいが eiga.',
    rule_en: 'Small っ is not read: it doubles the next consonant, and romaji writes it twice (きって kitte, がっこう gakkou). A long vowel lasts twice as long: ー in katakana (ケーキ keeki), an added vowel in hiragana (おかあさん okaasan, おおきい ookii). う after an o-column kana and い after an e-column kana are long vowels too, but romaji keeps their spelling: きょう kyou, えいが eiga.',
  },
});

// The table is a constant of the page: frozen so that no view can change a
// record (or the progress key it stands for) by accident.
export const KANA = freezeParsed(KANA_DATA);

const BY_CHAR = new Map();
for (const rec of KANA) if (!BY_CHAR.has(rec.char)) BY_CHAR.set(rec.char, rec);

// Whether a character (or progress key) is one of the basic 92; answered
// without reading the records beyond them.
export function isBasicChar(ch) {
  return BY_CHAR.has(ch);
}

// Whether a progress key may name a kana beyond the basic 92: a key that is
// neither a basic kana nor a word key ("vl:…").
export function mayBeBeyondBasic(key) {
  return typeof key === 'string' && key !== '' && !key.includes(':') && !BY_CHAR.has(key);
}

// The records beyond the basic 92 (ui/content/kana-extended.json: the
// voiced kana, the combinations, small っ and the long vowels), each with
// its `set`; the same shape as the basic records, the character again its
// own progress key. Read when first asked for.
let extended = null;
let extendedByChar = null;
export function kanaExtended() {
  if (!extended) {
    extended = freezeParsed(DEFERRED_FILES['kana-extended']());
    extendedByChar = new Map(extended.map((rec) => [rec.char, rec]));
  }
  return extended;
}

// The records of a set ("basic" the 92), in table order.
export function kanaOfSet(set) {
  if (set === 'basic') return KANA;
  if (!Object.prototype.hasOwnProperty.call(KANA_SETS, set)) return [];
  return kanaExtended().filter((rec) => rec.set === set);
}

// The records the listening table offers for a set filter: "all" is every
// kana of the course, the basic 92 first.
export function kanaOfFilter(filter) {
  return filter === 'all' ? KANA.concat(kanaExtended()) : kanaOfSet(filter);
}

// The set a record belongs to ("basic" for the 92).
export function setOf(record) {
  return (record && record.set) || 'basic';
}

// The groups of one script and set (the basic set when none is given) in
// the set's group order, each with its records in table order; groups
// without characters are left out, so an unknown script or set gives an
// empty list.
export function buildGroups(script, set = 'basic') {
  const groups = [];
  if (!Object.prototype.hasOwnProperty.call(KANA_SETS, set)) return groups;
  const table = kanaOfSet(set);
  for (const key of KANA_SETS[set].groups) {
    const characters = table.filter((rec) => rec.script === script && rec.group === key);
    if (characters.length === 0) continue;
    groups.push({ key, name_en: GROUP_META[key].name_en, name_fa: GROUP_META[key].name_fa, characters });
  }
  return groups;
}

// Every character is animated from its stroke data.
export function hasAnimation(record) {
  return true;
}

// The record of a character (either script, any set), or null. The basic
// table answers first, so looking up one of the 92 never reads the rest.
export function findChar(ch) {
  const basic = BY_CHAR.get(ch);
  if (basic) return basic;
  if (typeof ch !== 'string' || ch === '') return null;
  kanaExtended();
  return extendedByChar.get(ch) ?? null;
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
// `script`, in table order; for the basic 92 only.
export function findCombosForChar(ch, script, limit) {
  if (!ch || !(limit > 0)) return [];
  const rec = BY_CHAR.get(ch);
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
