// Checks shared by the vocabulary files in Latin script (ui/content/en.json,
// fr.json): the language record, the category table, the word records,
// their scripts and repeated entries. Each language's test file registers
// them with its own table and adds the checks particular to its language.
import { test } from 'node:test';
import assert from 'node:assert/strict';

const WORD_FIELDS = ['word', 'reading', 'meaning_fa', 'meaning_en', 'example', 'example_fa', 'example_en'];
const PERSIAN = /[\u0600-\u06FF]/;
const LATIN = /[A-Za-z]/;

// Every word with its category id, and how a failure names it.
export const allWords = (lang) => lang.categories.flatMap((c) => c.words.map((w) => ({ cat: c.id, w })));
export const where = ({ cat, w }) => `${cat}/${w.word}`;

// record: { code, name_en, name_fa, ttsCode }; categories: rows of id, icon,
// level, title_en, title_fa, word count in display order; wordCount: their
// sum; reading: the pattern of the language's pronunciation guide;
// optional: fields a word record may carry beyond the seven.
export function vocabularyTests(lang, { record, categories, wordCount, reading, optional = [] }) {
  test('language record', () => {
    assert.deepEqual(
      { code: lang.code, name_en: lang.name_en, name_fa: lang.name_fa, ttsCode: lang.ttsCode },
      record,
    );
    assert.deepEqual(Object.keys(lang).sort(), ['categories', 'code', 'name_en', 'name_fa', 'ttsCode']);
  });

  test('categories follow the catalogue table: order, ids, icons, levels, titles, word counts', () => {
    const actual = lang.categories.map((c) => [c.id, c.icon, c.level, c.title_en, c.title_fa, c.words.length]);
    assert.deepEqual(actual, categories);
    for (const c of lang.categories) {
      assert.deepEqual(Object.keys(c).sort(), ['icon', 'id', 'level', 'title_en', 'title_fa', 'words'], c.id);
    }
    assert.equal(allWords(lang).length, wordCount);
  });

  test('every word record has the seven fields (and only the optional ones beside them), trimmed and non-empty', () => {
    for (const entry of allWords(lang)) {
      const { w } = entry;
      assert.deepEqual(Object.keys(w).filter((k) => !optional.includes(k)).sort(), [...WORD_FIELDS].sort(), where(entry));
      for (const f of WORD_FIELDS) {
        assert.equal(typeof w[f], 'string', `${where(entry)} ${f}`);
        assert.ok(w[f].length > 0 && w[f] === w[f].trim() && !/\s{2}/.test(w[f]), `${where(entry)} ${f}: ${JSON.stringify(w[f])}`);
      }
    }
  });

  test('scripts: Persian fields in Persian script, the word, English fields and readings in Latin script', () => {
    for (const entry of allWords(lang)) {
      const { w } = entry;
      for (const f of ['meaning_fa', 'example_fa']) {
        const s = w[f];
        assert.ok(PERSIAN.test(s), `${where(entry)} ${f} has no Persian letters: ${s}`);
        assert.ok(!LATIN.test(s), `${where(entry)} ${f} has Latin letters: ${s}`);
        assert.ok(!/[0-9]/.test(s), `${where(entry)} ${f} uses Latin digits: ${s}`);
        // Arabic yeh/kaf instead of the Persian letters break search and sorting.
        assert.ok(!/[\u064A\u0643]/.test(s), `${where(entry)} ${f} has Arabic ي or ك: ${s}`);
      }
      for (const f of ['word', 'meaning_en', 'example', 'example_en']) {
        assert.ok(LATIN.test(w[f]) && !PERSIAN.test(w[f]), `${where(entry)} ${f}: ${w[f]}`);
      }
      assert.match(w.reading, reading, `${where(entry)} reading`);
      // The progress key joins fields with ":" unescaped, so a colon would make keys ambiguous.
      assert.ok(!w.word.includes(':') && !w.reading.includes(':'), where(entry));
    }
  });

  test('no category repeats a (word, reading) pair', () => {
    for (const c of lang.categories) {
      const seen = new Set();
      for (const w of c.words) {
        const key = `${w.word}\u0000${w.reading}`;
        assert.ok(!seen.has(key), `${c.id}: "${w.word}" / "${w.reading}" appears twice`);
        seen.add(key);
      }
    }
  });
}
