// The generated books read back with poppler's tools: page size and count,
// fonts, outline, the document information, words of every language, sizes,
// and a second generation from the same inputs giving the same bytes.
// Run by CTest with the build's paths in the environment.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';

const { VL_BOOK_DIR: dir, VL_BOOKGEN: bookgen, VL_BOOK_DATA: dataPath, VL_BOOK_FONTS: fonts } = process.env;
const data = JSON.parse(readFileSync(dataPath, 'utf8'));
const run = (cmd, ...args) => execFileSync(cmd, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
// pdftotext marks right-to-left runs with embedding controls; words are compared without them.
const plain = (s) => s.replace(/[\u202a-\u202e]/g, '');

// Titles of the outline entries (cairo writes them as UTF-16BE hex strings).
function outlineTitles(file) {
  const raw = readFileSync(file, 'latin1');
  const titles = [];
  for (const m of raw.matchAll(/\/Title <FEFF([0-9A-F]*)>/g)) {
    const bytes = Buffer.from(m[1], 'hex');
    titles.push(bytes.swap16().toString('utf16le'));
  }
  return { titles, hasOutline: /\/Outlines \d+ 0 R/.test(raw) };
}

const vocabCases = ['ja', 'en', 'fr'].map((code) => ({
  file: `kana-tovari-book-${code}.pdf`, code, lang: data.vocab[code], budget: 1 << 20,
}));

test('every book: A4, plausible page count, information, embedded subset fonts of the app, size budget', () => {
  const books = [{ file: 'kana-tovari-book.pdf', budget: 2 << 20, minPages: 92 + 4, title: /Hiragana & Katakana Workbook/ },
    ...vocabCases.map((c) => ({
      ...c, minPages: 2 + c.lang.categories.length, title: new RegExp(`${data.texts.lang_names[c.code].en} Vocabulary Book`),
    }))];
  for (const b of books) {
    const path = join(dir, b.file);
    const info = run('pdfinfo', path);
    const pages = Number(info.match(/^Pages:\s+(\d+)/m)[1]);
    assert.ok(pages >= b.minPages && pages < b.minPages * 4, `${b.file}: ${pages} pages`);
    assert.match(info, /^Page size:\s+595\.\d+ x 841\.\d+ pts \(A4\)/m, b.file);
    assert.match(info, b.title, b.file);
    assert.match(info, /^Subject:\s+Language: fa, /m, b.file);
    assert.match(info, /^CreationDate:/m, b.file);
    assert.ok(statSync(path).size < b.budget, `${b.file}: ${statSync(path).size} bytes`);

    const rows = run('pdffonts', path).trim().split('\n').slice(2).map((l) => l.trim().split(/\s+/));
    assert.ok(rows.length > 0, b.file);
    for (const r of rows) {
      const [name] = r;
      const [emb, sub, uni] = r.slice(-5, -2);
      assert.deepEqual([emb, sub, uni], ['yes', 'yes', 'yes'], `${b.file}: ${name}`);
      assert.match(name, /^[A-Z]{6}\+(Vazirmatn|NotoSansJP|NotoSerifJP)/, `${b.file}: only the app's families`);
    }
    const families = new Set(rows.map(([n]) => n.replace(/^[A-Z]{6}\+/, '').replace(/(Thin|ExtraLight)?-.*$/, '')));
    const want = b.file === 'kana-tovari-book.pdf' ? ['Vazirmatn', 'NotoSansJP', 'NotoSerifJP'] : ['Vazirmatn'];
    for (const f of want) assert.ok(families.has(f), `${b.file} uses ${f}: ${[...families]}`);
  }
});

test('kana book: an outline per script with every kana, and the words of its pages', () => {
  const path = join(dir, 'kana-tovari-book.pdf');
  const { titles, hasOutline } = outlineTitles(path);
  assert.ok(hasOutline);
  assert.ok(titles.includes('هیراگانا — Hiragana') && titles.includes('کاتاکانا — Katakana'), titles.slice(0, 5).join(' | '));
  for (const k of data.kana) assert.ok(titles.includes(`${k.char}  ${k.romaji}`), k.char);

  // The page of あ (cover, guide, chapter page, then the first kana).
  const page = plain(run('pdftotext', '-f', '4', '-l', '4', path, '-'));
  for (const word of ['あ', 'あい', 'love', 'عشق', 'morning', 'Horizontal curve, Left to right', 'Stroke order', 'Sounds like “ah”'])
    assert.ok(page.includes(word), `page of あ has ${word}:\n${page}`);
  const all = plain(run('pdftotext', path, '-'));
  for (const word of ['ン', 'オレンジ', 'orange', 'پرتقال', 'Katakana', 'Tracing practice']) assert.ok(all.includes(word), word);
});

test('vocabulary books: contents, an outline entry per category, and every language of a word found', () => {
  // A word per book whose Persian has no joiner-free ambiguity in extraction.
  const samples = {
    ja: ['いぬ（犬）', 'inu', 'dog', 'سگ'],
    en: ['apple', 'سیب'],
    fr: ['le canard', 'Le canard nage sur le lac.', 'The duck swims on the lake.', 'اردک', 'café', 'J\'ai'],
  };
  for (const c of vocabCases) {
    const path = join(dir, c.file);
    const { titles, hasOutline } = outlineTitles(path);
    assert.ok(hasOutline, c.file);
    for (const cat of c.lang.categories) assert.ok(titles.includes(`${cat.title_fa} — ${cat.title_en}`), `${c.file}: ${cat.title_en}`);
    const text = plain(run('pdftotext', path, '-'));
    assert.ok(text.includes('Contents'), c.file);
    for (const w of samples[c.code]) assert.ok(text.includes(w), `${c.file} has ${w}`);
    // Every word of the catalogue is in its book.
    const missing = c.lang.categories.flatMap((cat) => cat.words.map((w) => w.word)).filter((w) => !text.includes(w));
    assert.deepEqual(missing, [], c.file);
    // Nouns whose article hides their gender carry it beside the word.
    for (const w of c.lang.categories.flatMap((cat) => cat.words).filter((w) => w.gender)) {
      const short = { m: 'm.', f: 'f.', mf: 'm./f.' }[w.gender];
      assert.ok(text.includes(`${w.word} (${short})`), `${c.file}: ${w.word} (${short})`);
    }
  }
});

test('the same inputs give byte-identical books', () => {
  const out = mkdtempSync(join(tmpdir(), 'vl-books-'));
  try {
    run(bookgen, dataPath, fonts, out);
    for (const name of ['kana-tovari-book.pdf', ...vocabCases.map((c) => c.file)])
      assert.ok(readFileSync(join(out, name)).equals(readFileSync(join(dir, name))), `${name} differs between runs`);
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
});
