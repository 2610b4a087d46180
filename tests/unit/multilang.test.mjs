// Vocabulary catalogue: the Japanese record built from the lesson table, word
// keys, lookups, statistics and the published page globals.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { state } from '../../ui/src/state/state.js';
import { lessonTable } from '../../ui/src/content/lessons.js';

const LESSONS = lessonTable();
import {
  MULTILANG, buildCatalogue, buildJapaneseLanguage, multilangData, multilangFindCat,
  multilangWordKey, MULTILANG_getLanguage, MULTILANG_getCategory, MULTILANG_stats,
  installMultilangGlobals, shownMeaningEn, shownExampleEn,
} from '../../ui/src/content/multilang.js';
import MINI from '../fixtures/multilang-mini.json' with { type: 'json' };

const CATALOGUE = buildCatalogue([buildJapaneseLanguage(MINI.lessons), MINI.fr]);

test('the Japanese record is built from the lessons in the catalogue shape', () => {
  const ja = CATALOGUE.ja;
  assert.deepEqual(Object.keys(CATALOGUE), ['ja', 'fr']);
  assert.deepEqual(
    { code: ja.code, name_en: ja.name_en, name_fa: ja.name_fa, ttsCode: ja.ttsCode },
    { code: 'ja', name_en: 'Japanese', name_fa: 'ژاپنی', ttsCode: 'ja' },
  );
  const [numbers, body] = ja.categories;
  assert.deepEqual(
    { id: numbers.id, title_en: numbers.title_en, title_fa: numbers.title_fa, icon: numbers.icon, level: numbers.level },
    { id: 'numbers', title_en: 'Numbers (1-10)', title_fa: 'اعداد (۱-۱۰)', icon: 'numbers', level: 'beginner' },
  );
  assert.equal(body.icon, 'bodyparts', 'the lesson icon "body" is the category icon "bodyparts"');
  assert.deepEqual(numbers.words[0], {
    word: 'いち（一）', reading: 'ichi', meaning_fa: 'یک', meaning_en: 'one',
    example: 'いちねん', example_fa: 'یک سال', example_en: 'one year',
  });
  assert.equal(numbers.words[1].word, 'ゼロ', 'a word without kanji has no parentheses');
});

test('vocabulary word keys', () => {
  const ja = CATALOGUE.ja.categories[0].words[0];
  assert.equal(multilangWordKey('ja', 'numbers', ja), 'vl:ja:numbers:いち（一）:ichi');
  const un = MINI.fr.categories[1].words[0];
  assert.equal(multilangWordKey('fr', 'numbers', un), 'vl:fr:numbers:un:', 'no reading: the key ends in ":"');
  assert.equal(multilangWordKey('fr', 'numbers', { word: 'deux' }), 'vl:fr:numbers:deux:');
  const [b1, , b2] = MINI.fr.categories[0].words;
  assert.equal(multilangWordKey('fr', 'greetings', b1), multilangWordKey('fr', 'greetings', b2), 'repeated entries share one key');
  assert.notEqual(multilangWordKey('fr', 'greetings', b1), multilangWordKey('en', 'greetings', b1));
});

test('language and category lookups, with null for what is missing', () => {
  assert.equal(MULTILANG_getLanguage('fr', CATALOGUE), MINI.fr);
  assert.equal(MULTILANG_getLanguage('en', CATALOGUE), null);
  assert.equal(MULTILANG_getLanguage('hasOwnProperty', CATALOGUE), null);
  assert.equal(MULTILANG_getCategory('fr', 'numbers', CATALOGUE), MINI.fr.categories[1]);
  assert.equal(MULTILANG_getCategory('fr', 'colors', CATALOGUE), null);
  assert.equal(MULTILANG_getCategory('de', 'numbers', CATALOGUE), null);

  state.learningLang = 'fr';
  assert.equal(multilangData(CATALOGUE), MINI.fr);
  assert.equal(multilangFindCat('greetings', CATALOGUE), MINI.fr.categories[0]);
  assert.equal(multilangFindCat('nope', CATALOGUE), null);
  state.learningLang = 'de';
  assert.equal(multilangData(CATALOGUE), null);
  assert.equal(multilangFindCat('greetings', CATALOGUE), null);
  state.learningLang = 'ja';
});

test('statistics count categories and every entry, repeated ones included', () => {
  assert.deepEqual(MULTILANG_stats(CATALOGUE), [
    { code: 'ja', name_en: 'Japanese', name_fa: 'ژاپنی', categoryCount: 2, wordCount: 3 },
    { code: 'fr', name_en: 'French', name_fa: 'فرانسوی', categoryCount: 2, wordCount: 4 },
  ]);
});

test('the real catalogue: languages in order, Japanese with 23 categories and 481 words', () => {
  assert.deepEqual(Object.keys(MULTILANG), ['ja', 'en', 'fr']);
  for (const code of Object.keys(MULTILANG)) assert.equal(MULTILANG[code].code, code);
  const ja = MULTILANG_stats().find((s) => s.code === 'ja');
  assert.deepEqual(ja, { code: 'ja', name_en: 'Japanese', name_fa: 'ژاپنی', categoryCount: 23, wordCount: 481 });
});

test('the Japanese catalogue language matches the lesson table entry by entry', () => {
  const cats = MULTILANG.ja.categories;
  assert.equal(cats.length, LESSONS.length);
  LESSONS.forEach((l, i) => {
    const c = cats[i];
    assert.equal(c.id, l.id);
    assert.equal(c.title_en, l.title_en);
    assert.equal(c.title_fa, l.title_fa);
    assert.equal(c.level, l.level);
    assert.equal(c.icon, c.id, `icon of ${c.id}`);
    assert.equal(c.words.length, l.words.length);
    l.words.forEach((w, j) => {
      assert.deepEqual(c.words[j], {
        word: w.kanji ? `${w.kana}（${w.kanji}）` : w.kana,
        reading: w.romaji, meaning_fa: w.meaning_fa, meaning_en: w.meaning_en,
        example: w.example_jp, example_fa: w.example_fa, example_en: w.example_en,
      });
    });
  });
  assert.deepEqual(cats[0].words[3], {
    word: 'し（四）', reading: 'shi / yon', meaning_fa: 'چهار', meaning_en: 'four',
    example: 'よっか', example_fa: 'روز چهارم', example_en: 'the 4th day',
  });
});

test('installMultilangGlobals publishes the catalogue and its three lookups', () => {
  const target = {};
  installMultilangGlobals(target);
  assert.deepEqual(Object.keys(target).sort(), ['MULTILANG', 'MULTILANG_getCategory', 'MULTILANG_getLanguage', 'MULTILANG_stats']);
  assert.equal(target.MULTILANG, MULTILANG);
  assert.equal(target.MULTILANG_getLanguage('ja'), MULTILANG.ja);
  assert.equal(target.MULTILANG_getCategory('ja', 'jobs').title_en, 'Jobs & Professions');
  assert.equal(target.MULTILANG_getCategory('ja', 'sports'), null);
  assert.deepEqual(target.MULTILANG_stats().map((s) => s.code), ['ja', 'en', 'fr']);
});

test('an English meaning or translation is shown only where it differs from what it translates', () => {
  const words = (code) => MULTILANG[code].categories.flatMap((c) => c.words);
  // English: the meaning is the word and the translation the example, so neither is ever shown.
  assert.deepEqual(words('en').filter((w) => shownMeaningEn(w) || shownExampleEn(w)).map((w) => w.word), []);
  // French and Japanese: only the few French words spelled as in English.
  const hidden = (code) => words(code).filter((w) => !shownMeaningEn(w) || !shownExampleEn(w)).map((w) => w.word);
  assert.deepEqual(hidden('fr'), ['six', 'orange', 'beige', 'turquoise', 'internet']);
  assert.deepEqual(hidden('ja'), []);
  const cases = [
    [{ word: 'chat', meaning_en: 'cat', example: 'Le chat.', example_en: 'The cat.' }, 'cat', 'The cat.'],
    [{ word: 'Thank you', meaning_en: ' thank you', example: 'Hi.', example_en: 'hi.' }, '', ''],
    [{ word: 'x' }, '', ''], [null, '', ''],
  ];
  for (const [w, meaning, example] of cases) assert.deepEqual([shownMeaningEn(w), shownExampleEn(w)], [meaning, example]);
});
