// Finds Persian words that lost their zero-width non-joiner (U+200C) in the
// page's texts and the course content, and with --write puts it back:
//   - after the verb prefixes می and نمی ("میکند" -> "می‌کند");
//   - before the plural ها/های… and the comparative تر/ترین ("رنگها" ->
//     "رنگ‌ها", "بزرگتر" -> "بزرگ‌تر");
//   - before the ezafe and indefinite ی/ای after a silent ه ("دربارهی" ->
//     "درباره‌ی", "ستارهای" -> "ستاره‌ای"), and the ezafe written "ـهٔ" or
//     "ۀ" in the one form "ـه‌ی";
//   - one spelling for every word written more than one way (CHOSEN_FORMS):
//     compounds with a non-joiner between their parts (دندان‌پزشک), the
//     few that Persian writes as one run (اینجا، کمتر) without it.
// A suffix is split off only when what stays before it is itself a word of
// the texts, so "دختر" or "تنها" stay whole; the lists below hold the words
// where that test is not enough.
//   node tools/persian-orthography.mjs            list what would change
//   node tools/persian-orthography.mjs --write    change the files
import { readFileSync, writeFileSync, readdirSync, statSync } from 'node:fs';
import { join, dirname, relative, extname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const ZWNJ = '\u200c';

// Files whose texts are checked: the page (skeleton, scripts, styles), the
// course content, and the tests that quote the page's texts.
export const TEXT_ROOTS = ['ui/index.html', 'ui/src', 'ui/styles', 'ui/content', 'tests'];
const EXTS = new Set(['.html', '.js', '.mjs', '.json', '.css']);
// The fixer's own test quotes the wrong forms on purpose.
const SKIP = new Set(['tests/unit/persian-orthography.test.mjs']);

// Words that begin with می/نمی without it being the verb prefix.
export const MI_WORDS = new Set([
  'میز', 'میوه', 'میان', 'میانه', 'میانی', 'میانگین', 'میل', 'میلی', 'میلیون', 'میلیارد', 'میهمان', 'میهمانی',
  'میمون', 'میدان', 'میراث', 'میخ', 'میش', 'میگو', 'میکروب', 'میکروفون', 'میلاد', 'مینا', 'میزان', 'میسر',
  'میهن', 'میترا', 'میکده', 'میلیمتر', 'میلی‌متر', 'میزبان', 'میزبانی', 'میل‌گرد', 'مینو', 'میر', 'میرزا',
  'میله', 'میمنت', 'میوهای', 'میدانی', 'میانبر', 'میکرو', 'میکسر', 'مینی', 'میخک', 'میشی', 'میگرن',
  'نمیر', 'مینیاتور',
]);

// Words that end in ها/تر/ترین/هی/ای and are whole words all the same.
export const WHOLE_WORDS = new Set([
  'تنها', 'تنهایی', 'رها', 'رهایی', 'بها', 'بهای', 'انتها', 'انتهای', 'اژدها', 'اژدهای', 'نهایی', 'نهایت',
  'بهتر', 'بهترین', 'بیشتر', 'بیشترین', 'کمتر', 'کمترین', 'مهتر', 'کهتر',
  'دختر', 'دفتر', 'چتر', 'شتر', 'کبوتر', 'بستر', 'اختر', 'متر', 'لیتر', 'پوستر', 'فیلتر', 'تئاتر', 'کامپیوتر',
  'سانتیمتر', 'کیلومتر', 'اکتر', 'استر', 'دکتر', 'ستر', 'تر', 'ترین', 'اتر', 'آستر', 'بتر', 'هتر',
  'ماهی', 'راهی', 'گاهی', 'آگاهی', 'سیاهی', 'کوتاهی', 'شاهی', 'تباهی', 'الهی', 'نهی', 'دهی', 'کوهی',
  'گروهی', 'انبوهی', 'پژوهی', 'اشتباهی', 'همراهی', 'دستگاهی', 'دانشگاهی', 'فروشگاهی', 'کارگاهی', 'پناهی',
  'گواهی', 'خواهی', 'نخواهی', 'بخواهی', 'دلخواهی', 'گیاهی', 'نمایشگاهی', 'امتیازدهی',
  'بدهی', 'باتری', 'کاتر', 'بیشتری', 'کمتری', 'بهتری',
]);

// Stems that do not stand alone in the texts but take the suffixes.
export const STEMS = new Set(['دقیق', 'فعالیت', 'قید', 'نحوه']);

// Silent-ه words whose ی/ای the stem test misses, and one-off repairs.
export const REPAIRS = new Map([
  ['یکییکی', 'یکی‌یکی'],
  ['یادگرفتهشدهها', 'یادگرفته‌شده‌ها'],
  ['نحوهی', 'نحوه‌ی'],
  // Compounds written as one run.
  ['بههمراه', 'به‌همراه'], ['بهروز', 'به‌روز'], ['کوچکنمایی', 'کوچک‌نمایی'], ['بزرگنمایی', 'بزرگ‌نمایی'],
  ['نصبشده', 'نصب‌شده'], ['نرمافزار', 'نرم‌افزار'], ['وبسایت', 'وب‌سایت'], ['فیلترشده', 'فیلتر‌شده'],
  ['گرفتهشده', 'گرفته‌شده'],
]);

// The chosen spelling of a word the texts once wrote in more than one way:
// [other spelling, chosen spelling]. A row matches at the start of a word,
// so it covers the word's suffixed forms too (دندانپزشکی, این‌جاست). Compounds
// keep a non-joiner between their parts; اینجا and کمتر are written whole, as
// Persian usually writes them.
export const CHOSEN_FORMS = [
  ['رومیجی', 'روماجی'],
  ['حملونقل', 'حمل‌ونقل'], ['حمل و نقل', 'حمل‌ونقل'],
  ['بروزرسانی', 'به‌روزرسانی'], ['به روزرسانی', 'به‌روزرسانی'],
  ['این‌جا', 'اینجا'],
  ['احوالپرسی', 'احوال‌پرسی'],
  ['پنجشنبه', 'پنج‌شنبه'],
  ['دندانپزشک', 'دندان‌پزشک'],
  ['ماهیگیری', 'ماهی‌گیری'],
  ['کوهپیمایی', 'کوه‌پیمایی'],
  ['گیاهخوار', 'گیاه‌خوار'],
  ['کم‌تر', 'کمتر'],
];

const LETTER = '[\\u0621-\\u063A\\u0641-\\u064A\\u0654\\u067E\\u0686\\u0698\\u06A9\\u06AF\\u06C0\\u06CC]';
const WORD = new RegExp(`${LETTER}(?:${LETTER}|\\u200c)*`, 'gu');
const PLURAL = /^(.+?)(ها|های|هایی|هایم|هایت|هایش|هایمان|هایتان|هایشان)$/u;
const COMPARATIVE = /^(.+?)(تر|ترین|تری)$/u;
const SILENT_H = /^(.+ه)(ی|ای|ام|ات|اش|اید|ایم)$/u;
// A final ه that is a consonant, not a silent vowel sign: after ا or و
// (راه، کوه) and in the short words below.
const SPOKEN_H = /(?:[اوآ]ه|^(?:ده|به|نه|مه|که|شه|چه))$/u;

function walk(dir, out = []) {
  for (const name of readdirSync(dir)) {
    if (name === 'node_modules') continue;
    const p = join(dir, name);
    if (SKIP.has(relative(root, p))) continue;
    if (statSync(p).isDirectory()) walk(p, out);
    else if (EXTS.has(extname(name))) out.push(p);
  }
  return out;
}

export function textFiles(base = root) {
  return TEXT_ROOTS.flatMap((r) => {
    const p = join(base, r);
    return statSync(p).isDirectory() ? walk(p) : [p];
  });
}

// The known words: every run of Persian letters between spaces or
// non-joiners in the texts.
export function knownWords(texts) {
  const words = new Set();
  for (const t of texts) for (const m of t.matchAll(WORD)) for (const part of m[0].split(ZWNJ)) words.add(part);
  return words;
}

// The corrected form of one word (a run of letters and non-joiners).
export function fixWord(word, known) {
  if (REPAIRS.has(word)) return REPAIRS.get(word);
  let w = word.replace(/\u0647\u0654/gu, `ه${ZWNJ}ی`).replace(/\u06C0/gu, `ه${ZWNJ}ی`);
  const parts = w.split(ZWNJ);
  // Prefix: only on the first part.
  const first = parts[0];
  const m = /^(ن?می)(.{2,})$/u.exec(first);
  // A word of the list may carry a possessive or plural ending ("میزت").
  const bare = first.replace(/(?:ها|های|ی|م|ت|ش|مان|تان|شان)$/u, '');
  if (m && !MI_WORDS.has(first) && !MI_WORDS.has(bare)) {
    parts.splice(0, 1, m[1], m[2]);
  }
  // Suffixes: on the last part.
  const last = parts[parts.length - 1];
  if (!WHOLE_WORDS.has(last) && parts.length >= 1) {
    const isStem = (s) => s.length >= 2 && (known.has(s) || STEMS.has(s));
    let split = null;
    // The plural first: "روزهای" is روز‌های, not روزه‌ای.
    const p = PLURAL.exec(last);
    if (p && isStem(p[1])) split = [p[1], p[2]];
    if (!split) {
      const h = SILENT_H.exec(last);
      if (h && isStem(h[1]) && !SPOKEN_H.test(h[1])) split = [h[1], h[2]];
    }
    if (!split) {
      const c = COMPARATIVE.exec(last);
      if (c && isStem(c[1]) && !SPOKEN_H.test(c[1]) && c[1].length >= 2) split = [c[1], c[2]];
    }
    if (split) parts.splice(parts.length - 1, 1, ...split);
  }
  w = parts.join(ZWNJ);
  return w;
}

const NOT_AFTER = '(?<![\\u0621-\\u064A\\u067E\\u0686\\u0698\\u06A9\\u06AF\\u06CC\\u200c])';
const CHOSEN = CHOSEN_FORMS.map(([from, to]) => [new RegExp(NOT_AFTER + from, 'gu'), from, to]);

// Every other spelling of a word in its chosen form.
export function chooseForms(text) {
  let out = text;
  for (const [re, , to] of CHOSEN) out = out.replace(re, to);
  return out;
}

export function fixText(text, known) {
  return chooseForms(text).replace(WORD, (w) => fixWord(w, known));
}

// Every change the fixer would make: [{ file, from, to, count }].
export function findChanges(base = root) {
  const files = textFiles(base);
  const texts = files.map((f) => readFileSync(f, 'utf8'));
  const known = knownWords(texts);
  const changes = [];
  files.forEach((file, i) => {
    const counts = new Map();
    for (const m of texts[i].matchAll(WORD)) {
      const to = fixWord(m[0], known);
      if (to !== m[0]) counts.set(`${m[0]}\t${to}`, (counts.get(`${m[0]}\t${to}`) || 0) + 1);
    }
    for (const [re, from, to] of CHOSEN) {
      const n = (texts[i].match(re) || []).length;
      if (n) counts.set(`${from}\t${to}`, (counts.get(`${from}\t${to}`) || 0) + n);
    }
    for (const [k, count] of counts) {
      const [from, to] = k.split('\t');
      changes.push({ file: relative(base, file), from, to, count });
    }
  });
  return { changes, files, texts, known };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const write = process.argv.includes('--write');
  const { changes, files, texts, known } = findChanges();
  const byWord = new Map();
  for (const c of changes) {
    const k = `${c.from} -> ${c.to}`;
    byWord.set(k, (byWord.get(k) || 0) + c.count);
  }
  for (const [k, n] of [...byWord].sort((a, b) => b[1] - a[1])) console.log(`${n}\t${k.replace(/\u200c/g, '‹zwnj›')}`);
  console.log(`${byWord.size} words, ${changes.reduce((n, c) => n + c.count, 0)} places, ${new Set(changes.map((c) => c.file)).size} files`);
  if (write) {
    files.forEach((f, i) => {
      const fixed = fixText(texts[i], known);
      if (fixed !== texts[i]) writeFileSync(f, fixed);
    });
    console.log('written');
  }
}
