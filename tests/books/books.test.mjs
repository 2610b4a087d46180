// The generated books read back with poppler's tools and qpdf: page size and
// count, fonts, outline, the document information, a clean structure, links
// that go where their lines say, Persian text that extracts whole, words of
// every language, sizes, and a second generation from the same inputs giving
// the same bytes.
// Run by CTest with the build's paths in the environment.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';

const { VL_BOOK_DIR: dir, VL_BOOKGEN: bookgen, VL_BOOK_DATA: dataPath, VL_BOOK_FONTS: fonts } = process.env;
const data = JSON.parse(readFileSync(dataPath, 'utf8'));
const run = (cmd, ...args) => execFileSync(cmd, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
// pdftotext marks right-to-left runs with embedding controls; words are compared without them.
const plain = (s) => s.replace(/[\u202a-\u202e]/g, '');

const unescapeXml = (s) => s.replace(/&(amp|lt|gt|quot|apos);/g, (_, e) => ({ amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" })[e]);
// Each book read once: its text page by page, and its words with their boxes.
const memo = new Map();
const once = (key, f) => (memo.has(key) ? memo.get(key) : memo.set(key, f()).get(key));
const pageText = (file, page) => once(`text:${file}`, () => plain(run('pdftotext', file, '-')).split('\f'))[page - 1];
const pageWords = (file, page) => once(`bbox:${file}`, () => run('pdftotext', '-bbox', file, '-').split('<page ').slice(1)
  .map((p) => [...p.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</g)]
    .map((m) => ({ x: (Number(m[1]) + Number(m[3])) / 2, y: (Number(m[2]) + Number(m[4])) / 2, text: plain(unescapeXml(m[5])) }))))[page - 1];
const allText = (file) => { pageText(file, 1); return memo.get(`text:${file}`).join('\f'); };

// Titles of the outline entries, nested ones included, read through qpdf.
function outlineTitles(file) {
  const { outlines } = JSON.parse(run('qpdf', '--json=2', '--json-key=outlines', file));
  const titles = [];
  const walk = (list) => list.forEach((o) => { titles.push(o.title); walk(o.kids); });
  walk(outlines);
  return { titles, hasOutline: outlines.length > 0 };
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
    const want = b.file === 'kana-tovari-book.pdf' ? ['Vazirmatn', 'NotoSansJP'] : ['Vazirmatn'];
    for (const f of want) assert.ok(families.has(f), `${b.file} uses ${f}: ${[...families]}`);
    // The kana are drawn from the app's strokes, never from the serif face.
    assert.ok(!families.has('NotoSerifJP'), `${b.file}: ${[...families]}`);
  }
});

// The kana beyond the basic 92 by set, and every kana of the course.
const extended = (set) => data.kanaExtended.filter((k) => k.set === set);
const everyKana = [...data.kana, ...data.kanaExtended];

test('kana book: an outline per part with every kana, and the words of its pages', () => {
  const path = join(dir, 'kana-tovari-book.pdf');
  const { titles, hasOutline } = outlineTitles(path);
  assert.ok(hasOutline);
  assert.ok(titles.includes('هیراگانا — Hiragana') && titles.includes('کاتاکانا — Katakana'), titles.slice(0, 5).join(' | '));
  for (const set of ['voiced', 'combos', 'small']) {
    const names = data.texts.kana.sets[set];
    assert.ok(titles.includes(`${names.title_fa} — ${names.title_en}`), set);
  }
  assert.equal(data.kana.length, 92);
  assert.equal(data.kanaExtended.length, 136);
  for (const k of everyKana) assert.ok(titles.includes(`${k.char}  ${k.romaji}`), k.char);

  // The page of あ (cover, contents, guide, chapter page, then the first kana).
  const page = plain(run('pdftotext', '-f', '5', '-l', '5', path, '-'));
  for (const word of ['あ', 'あい', 'love', 'عشق', 'morning', 'Horizontal curve, Left to right', 'Stroke order', 'Sounds like “ah”'])
    assert.ok(page.includes(word), `page of あ has ${word}:\n${page}`);
  const all = allText(path);
  for (const word of ['ン', 'オレンジ', 'orange', 'پرتقال', 'Katakana', 'Tracing practice']) assert.ok(all.includes(word), word);
  // Each voiced kana has a page of its own saying what it is made of, the
  // dakuten or handakuten written last; each other kana beyond the 92 a short part.
  const onePer = all.split('\f');
  for (const k of extended('voiced')) {
    const own = onePer.filter((p) => p.includes(k.desc_en.split(':')[0]) && new RegExp(`^${k.romaji}$`, 'm').test(p));
    assert.equal(own.length, 1, `${k.char}: ${own.length} pages`);
    assert.match(own[0], /Strokes: \d/);
    const last = k.strokes.at(-1).direction_en;
    assert.match(last, /^(Dakuten|Handakuten)/, k.char);
    assert.ok(own[0].replace(/\n/g, ' ').includes(last.slice(0, 30)), `${k.char}: ${last}`);
  }
  for (const k of [...extended('combos'), ...extended('small')]) assert.ok(all.includes(k.desc_en.slice(0, 25)), k.char);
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
    const text = allText(path);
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

const allBooks = ['kana-tovari-book.pdf', ...vocabCases.map((c) => c.file)];

test('every book passes qpdf --check without a warning', () => {
  for (const name of allBooks) {
    const r = spawnSync('qpdf', ['--check', join(dir, name)], { encoding: 'utf8' });
    assert.equal(r.status, 0, `${name}: ${r.stdout}${r.stderr}`);
    assert.doesNotMatch(r.stdout + r.stderr, /WARNING|damaged|reconstruct/i, name);
    assert.match(r.stdout, /No syntax or stream encoding errors found/, name);
  }
});

// The pages of a book with their link areas, read through qpdf's JSON form:
// [{ page, links: [{ rect: [x0, y0, x1, y1], dest }] }] with 1-based pages.
function linksOf(file) {
  const j = JSON.parse(run('qpdf', '--json=2', '--json-key=pages', '--json-key=qpdf', file));
  const objects = j.qpdf[1];
  const pageOf = new Map(j.pages.map((p, i) => [p.object, i + 1]));
  return j.pages.map((p, i) => ({
    page: i + 1,
    links: (objects[`obj:${p.object}`].value['/Annots'] || []).map((a) => {
      const v = objects[`obj:${a}`].value;
      assert.equal(v['/Subtype'], '/Link');
      return { rect: v['/Rect'], dest: pageOf.get(v['/Dest'][0]) };
    }),
  }));
}

const FA_DIGITS = '۰۱۲۳۴۵۶۷۸۹';
const fromFaDigits = (s) => Number([...s].map((c) => FA_DIGITS.indexOf(c)).join(''));

// The words whose centre lies in a link area (PDF points, y up) of a page.
const textIn = (file, page, [x0, y0, x1, y1]) => pageWords(file, page)
  .filter((w) => w.x >= x0 && w.x <= x1 && 841.89 - w.y >= y0 && 841.89 - w.y <= y1).map((w) => w.text).join(' ');

test('contents and index lines link to the page they print; the kana chart links to each kana', () => {
  for (const c of vocabCases) {
    const path = join(dir, c.file);
    const pages = linksOf(path);
    // Contents: page 2 on, up to the first page without links.
    const contents = [];
    for (let p = 2; pages[p - 1].links.length; p++) contents.push(...pages[p - 1].links.map((l) => ({ ...l, page: p })));
    const keyed = data.readingKey[c.code] ? 1 : 0;
    const sections = c.lang.categories.length + 1 + keyed;  // categories, index, reading key
    assert.equal(contents.length, sections, c.file);
    for (const l of contents) {
      // The page number stands at the line's left end.
      const [x0, y0, , y1] = l.rect;
      const printed = textIn(path, l.page, [x0, y0, x0 + 40, y1]).match(/[۰-۹]+/g);
      assert.ok(printed, `${c.file}: a contents line without its page: ${textIn(path, l.page, l.rect)}`);
      assert.equal(printed.length, 1, textIn(path, l.page, l.rect));
      assert.equal(l.dest, fromFaDigits(printed[0]), `${c.file}: ${textIn(path, l.page, l.rect).trim()}`);
    }
    // The category a contents line names starts on the page it links to.
    for (const [i, cat] of c.lang.categories.entries()) {
      const l = contents[i + keyed];
      assert.ok(textIn(path, l.page, l.rect).includes(cat.title_en), `${c.file}: line of ${cat.title_en}`);
      assert.ok(pageText(path, l.dest).includes(cat.title_en),
        `${c.file}: ${cat.title_en} on page ${l.dest}`);
    }
    // Index: one line per word as written. The line's first link area holds
    // the word and its first page, each further page has its own area; every
    // area goes to the page it prints, and that page holds the word.
    const index = pages.filter((p) => p.page > contents.at(-1).page && p.links.length);
    const wordOf = (t) => t.replace(/[۰-۹،]+/g, '').trim();
    const lines = [];
    for (const p of index) {
      for (const l of p.links) {
        const t = textIn(path, p.page, l.rect);
        const [x0, y0, x1, y1] = l.rect;
        const printed = textIn(path, p.page, [Math.max(x0, x1 - 30), y0, x1, y1]).match(/[۰-۹]+/g);
        assert.ok(printed && printed.length === 1, `${c.file}: ${t}`);
        assert.equal(l.dest, fromFaDigits(printed[0]), `${c.file}: index line ${t.trim()}`);
        if (wordOf(t)) lines.push({ word: wordOf(t), dests: [l.dest] });
        else lines.at(-1).dests.push(l.dest);
      }
    }
    const words = c.lang.categories.flatMap((cat) => cat.words.map((w) => w.word));
    assert.deepEqual(lines.map((l) => l.word).sort(), [...new Set(words)].sort(), `${c.file}: one line per word`);
    for (const l of lines.filter((_, i) => i % 37 === 0)) assert.ok(pageText(path, l.dests[0]).includes(l.word), `${c.file}: ${l.word} on page ${l.dests[0]}`);
    // A word of two categories: one line whose pages are, in order, a page
    // of each of its categories (one number when both are on one page).
    const twice = [...new Set(words)].filter((w) => words.indexOf(w) !== words.lastIndexOf(w));
    if (c.code !== 'ja') assert.ok(twice.length > 0, c.file);
    const catStart = contents.slice(keyed, keyed + c.lang.categories.length).map((l) => l.dest);
    for (const w of twice) {
      const line = lines.find((l) => l.word === w);
      const spans = c.lang.categories.flatMap((cat, i) => (cat.words.some((x) => x.word === w) ? [[catStart[i], catStart[i + 1] ?? Infinity]] : []));
      const want = new Set(spans.map(([a, b]) => line.dests.find((d) => d >= a && d <= b)));
      assert.ok(!want.has(undefined), `${c.file}: ${w} → ${line.dests} for ${JSON.stringify(spans)}`);
      assert.deepEqual(line.dests, [...line.dests].sort((a, b) => a - b), w);
      assert.equal(line.dests.length, new Set(line.dests).size, w);
      for (const d of line.dests) assert.ok(pageText(path, d).includes(w), `${c.file}: ${w} on page ${d}`);
    }
  }
  // The kana book: its contents (page 2) go to the pages they print, where
  // the part they name begins; every other link is a chart cell going to
  // its kana's page or short part, one cell per kana (small っ and the long
  // vowels, seven in all, have no chart).
  const path = join(dir, 'kana-tovari-book.pdf');
  const pages = linksOf(path);
  assert.ok(pages[1].links.length >= 9, `${pages[1].links.length} contents lines`);
  for (const l of pages[1].links) {
    const [x0, y0, , y1] = l.rect;
    const printed = textIn(path, 2, [x0, y0, x0 + 40, y1]).match(/[۰-۹]+/g);
    assert.ok(printed && printed.length === 1, textIn(path, 2, l.rect));
    assert.equal(l.dest, fromFaDigits(printed[0]), textIn(path, 2, l.rect));
    const english = textIn(path, 2, l.rect).replace(/[^A-Za-z &()]+/g, ' ').trim().split(/\s{2,}/)[0];
    assert.ok(pageText(path, l.dest).includes(english.split(' ')[0]), `${english} on page ${l.dest}`);
  }
  const cells = pages.slice(2).flatMap((p) => p.links.map((x) => ({ ...x, page: p.page })));
  assert.equal(cells.length, everyKana.length - extended('small').length);
  for (const l of cells) {
    const romaji = textIn(path, l.page, l.rect).trim();
    assert.ok(new RegExp(`^${romaji}$`, 'm').test(pageText(path, l.dest)), `chart cell ${romaji} → page ${l.dest}`);
  }
});

test('the kana charts: five columns by vowel (three for ゃ ゅ ょ), romaji under each kana, a row per group', () => {
  const path = join(dir, 'kana-tovari-book.pdf');
  const romajiRows = (page) => plain(run('pdftotext', '-layout', '-f', String(page), '-l', String(page), path, '-'))
    .split('\n').map((l) => l.trim().split(/\s+/)).filter((r) => r.every((w) => /^[a-z]+$/.test(w)));
  const rows = romajiRows(4);
  assert.deepEqual(rows.slice(0, 3), [['a', 'i', 'u', 'e', 'o'], ['ka', 'ki', 'ku', 'ke', 'ko'], ['sa', 'shi', 'su', 'se', 'so']]);
  assert.deepEqual(rows.find((r) => r[0] === 'ya'), ['ya', 'yu', 'yo']);
  // The charts beyond the 92, found by their first row.
  const { outlines } = JSON.parse(run('qpdf', '--json=2', '--json-key=outlines', path));
  const partPages = outlines.flatMap((o) => o.kids.filter((k) => /Hiragana|Katakana/.test(k.title)).map((k) => k.destpageposfrom1));
  const last = Number(run('pdfinfo', path).match(/^Pages:\s+(\d+)/m)[1]);
  const all = [...new Set(partPages.flatMap((p) => [p, p + 1]))].filter((p) => p <= last).flatMap(romajiRows);
  assert.ok(all.some((r) => r.join(' ') === 'ga gi gu ge go'), 'voiced chart');
  assert.ok(all.some((r) => r.join(' ') === 'pa pi pu pe po'), 'handakuten row');
  assert.ok(all.some((r) => r.join(' ') === 'kya kyu kyo'), 'combination chart');
  assert.ok(all.some((r) => r.join(' ') === 'ja ju jo'), 'combination chart');
  assert.ok(all.some((r) => r.join(' ') === 'fa fi fe fo'), 'loanword chart');
});

test('Persian text extracts in logical order with its spaces and non-joiners', () => {
  const ja = allText(join(dir, 'kana-tovari-book-ja.pdf'));
  for (const phrase of ['سگ می‌دود', 'پرنده‌ها پرواز می‌کنند', 'گربه دوست دارم', 'فهرست مطالب', 'نمایه‌ی واژه‌ها'])
    assert.ok(ja.includes(phrase), phrase);
  // Every multi-word Persian meaning of the Japanese book made of words
  // alone is found as written. (Poppler orders the pieces of a right-to-left
  // line around brackets, commas and digits by the page's main direction;
  // on pages mostly in Latin and Japanese letters those come out in display
  // order.)
  const meanings = data.vocab.ja.categories.flatMap((c) => c.words.map((w) => w.meaning_fa)).filter((m) => m.includes(' '));
  const wordsOnly = meanings.filter((m) => /^[\u0600-\u06ff\u200c ]+$/.test(m) && !/[\u060c\u061b\u061f\u06f0-\u06f9]/.test(m));
  assert.ok(wordsOnly.length > 50, `${wordsOnly.length}`);
  const oneLine = ja.replace(/\n/g, ' ');
  assert.deepEqual(wordsOnly.filter((m) => !oneLine.includes(m)), []);
  // Example translations with a non-joiner in the English and French books.
  for (const c of vocabCases.filter((x) => x.code !== 'ja')) {
    const text = allText(join(dir, c.file)).replace(/\n/g, ' ');
    // One-line sentences with a non-joiner, without their closing mark (which poppler
    // sets at the line's start on a page mostly in Latin letters).
    const samples = c.lang.categories.flatMap((cat) => cat.words.map((w) => w.example_fa.replace(/[.!؟?]$/, '')))
      .filter((s) => s.length <= 40 && s.includes('\u200c') && /^[\u0600-\u06ff\u200c ]+$/.test(s) && !/[\u060c\u061b\u06f0-\u06f9]/.test(s));
    assert.ok(samples.length > 20, `${c.file}: ${samples.length}`);
    assert.deepEqual(samples.filter((s) => !text.includes(s)), [], c.file);
  }
  // The kana book's own pages.
  const kana = plain(run('pdftotext', '-f', '3', '-l', '3', join(dir, 'kana-tovari-book.pdf'), '-'));
  assert.ok(kana.includes(data.texts.kana.howto_title_fa), kana);
  assert.ok(kana.replace(/\n/g, ' ').includes('واژه‌های نمونه را بلند بخوانید'), kana);
  // The rules of the sets beyond the 92, with their non-joiners and the kana
  // and romaji inside them (kept apart by direction controls that the copied
  // text leaves out).
  const book = allText(join(dir, 'kana-tovari-book.pdf')).replace(/\n/g, ' ');
  for (const phrase of ['صامت آن را واکدار می‌کند', 'یک هجا می‌شود', 'مصوت کشیده دو برابر طول می‌کشد'])
    assert.ok(book.includes(phrase), phrase);
  assert.doesNotMatch(book, /[\u2066-\u2069]/);
});

test('vocabulary books: no repetition, the reading key, categories flowing on', () => {
  for (const c of vocabCases) {
    const path = join(dir, c.file);
    const text = allText(path);
    const words = c.lang.categories.flatMap((cat) => cat.words);
    // An example whose "translation" is itself appears once (examples shared by two words aside).
    const count = (s) => text.split(s).length - 1;
    const examples = words.map((w) => w.example);
    const same = words.filter((w) => w.example_en === w.example && examples.filter((e) => e === w.example).length === 1);
    if (c.code === 'en') assert.ok(same.length > 100, `${same.length}`);
    for (const w of same.slice(0, 60)) assert.equal(count(w.example), 1, `${c.file}: ${w.example}`);
    // The reading key of the guide, for the respelled languages.
    const key = data.readingKey[c.code];
    if (key) {
      assert.ok(text.includes('Reading key'), c.file);
      // Each symbol of a row's sample: a long sample wraps in its column, and
      // a short one such as "a · e · i · o" comes out without its gaps.
      for (const r of key.rows) {
        for (const sym of r.sample.split('·').map((t) => t.trim())) assert.ok(text.includes(sym), `${c.file}: ${sym} of ${r.sample}`);
      }
    } else {
      assert.ok(!text.includes('Reading key'), c.file);
    }
    // Many categories start on the page where the one before ends.
    const pages = linksOf(path);
    const starts = pages[1].links.concat(pages[2].links).map((l) => l.dest);
    const catStarts = starts.slice(key ? 1 : 0, (key ? 1 : 0) + c.lang.categories.length);
    let shared = 0;
    for (let i = 1; i < catStarts.length; i++) {
      const prevWords = c.lang.categories[i - 1].words;
      const page = pageText(path, catStarts[i]);
      if (page.includes(prevWords.at(-1).word)) shared++;
    }
    assert.ok(shared >= (catStarts.length - 1) / 3, `${c.file}: ${shared} of ${catStarts.length - 1}`);
  }
});

test('covers: the title mark and titles stay inside the band and the page', () => {
  for (const name of allBooks) {
    const bbox = run('pdftotext', '-bbox', '-f', '1', '-l', '1', join(dir, name), '-');
    for (const m of bbox.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</g)) {
      const [x0, y0, x1] = m.slice(1, 4).map(Number);
      assert.ok(x0 >= 40 && x1 <= 595.276 - 40, `${name}: ${m[5]} at ${x0}–${x1}`);
      if (y0 < 250) assert.ok(Number(m[4]) <= 250, `${name}: ${m[5]} leaves the band`);
    }
  }
  // French: "Français" whole on one line.
  assert.match(plain(run('pdftotext', '-f', '1', '-l', '1', join(dir, 'kana-tovari-book-fr.pdf'), '-')), /^Français$/m);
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
