// Content checks over the real lesson table: shape, counts per lesson, the
// quoted rows, romaji against kana, scripts of the translations.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { lessonTable } from '../../ui/src/content/lessons.js';

const LESSONS = lessonTable();

const wanakana = createRequire(import.meta.url)('wanakana');

// id, emoji, level, title_en, title_fa, words, words with kanji
const TABLE = [
  ['numbers', 'numbers', 'beginner', 'Numbers (1-10)', 'اعداد (۱-۱۰)', 23, 22],
  ['animals', 'animals', 'beginner', 'Animals', 'حیوانات', 22, 20],
  ['food', 'food', 'beginner', 'Food & Drink', 'غذا و نوشیدنی', 23, 12],
  ['colors', 'colors', 'easy', 'Colors', 'رنگ‌ها', 21, 18],
  ['family', 'family', 'easy', 'Family', 'خانواده', 21, 21],
  ['greetings', 'greetings', 'beginner', 'Greetings & Phrases', 'احوال‌پرسی و عبارات', 22, 4],
  ['time', 'time', 'intermediate', 'Days & Time', 'روز‌ها و زمان', 22, 22],
  ['objects', 'objects', 'easy', 'Everyday Objects', 'اشیای روزمره', 22, 18],
  ['bodyparts', 'body', 'easy', 'Body Parts', 'اعضای بدن', 20, 20],
  ['weather', 'weather', 'easy', 'Weather', 'هواشناسی', 20, 20],
  ['verbs', 'verbs', 'intermediate', 'Common Verbs', 'افعال رایج', 22, 22],
  ['adjectives', 'adjectives', 'intermediate', 'Adjectives', 'صفت‌ها', 23, 23],
  ['school', 'school', 'easy', 'School & Study', 'مدرسه و تحصیل', 20, 19],
  ['nature', 'nature', 'easy', 'Nature', 'طبیعت', 20, 20],
  ['transport', 'transport', 'easy', 'Transportation', 'حمل‌ونقل', 20, 16],
  ['clothing', 'clothing', 'easy', 'Clothing', 'پوشاک', 20, 7],
  ['daily', 'daily', 'intermediate', 'Daily Activities', 'فعالیت‌های روزانه', 20, 19],
  ['questions', 'questions', 'beginner', 'Question Words', 'کلمات پرسشی', 20, 5],
  ['adverbs', 'adverbs', 'intermediate', 'Common Adverbs', 'قید‌های رایج', 20, 5],
  ['shopping', 'shopping', 'intermediate', 'Shopping', 'خرید', 20, 14],
  ['restaurant', 'restaurant', 'intermediate', 'Restaurant', 'رستوران', 20, 12],
  ['house', 'house', 'easy', 'House & Rooms', 'خانه و اتاق‌ها', 20, 18],
  ['jobs', 'jobs', 'intermediate', 'Jobs & Professions', 'شغل‌ها', 20, 18],
];

const LESSON_FIELDS = ['id', 'title_en', 'title_fa', 'emoji', 'description_en', 'description_fa', 'level', 'words'];
const WORD_FIELDS = ['kana', 'kanji', 'romaji', 'meaning_en', 'meaning_fa', 'example_jp', 'example_romaji', 'example_en', 'example_fa'];
const allWords = () => LESSONS.flatMap((l) => l.words.map((w) => ({ lesson: l.id, ...w })));
const where = (w) => `${w.lesson}/${w.kana}`;

test('23 lessons with the ids, icons, levels, titles and counts of the course plan', () => {
  assert.equal(LESSONS.length, TABLE.length);
  TABLE.forEach(([id, emoji, level, title_en, title_fa, words, withKanji], i) => {
    const l = LESSONS[i];
    assert.deepEqual(
      { id: l.id, emoji: l.emoji, level: l.level, title_en: l.title_en, title_fa: l.title_fa },
      { id, emoji, level, title_en, title_fa },
    );
    assert.equal(l.words.length, words, `${id} word count`);
    assert.equal(l.words.filter((w) => 'kanji' in w).length, withKanji, `${id} words with kanji`);
  });
  const words = allWords();
  assert.equal(words.length, 481);
  assert.equal(words.filter((w) => 'kanji' in w).length, 375);
  const levels = {};
  for (const l of LESSONS) levels[l.level] = (levels[l.level] || 0) + 1;
  assert.deepEqual(levels, { beginner: 5, easy: 10, intermediate: 8 });
});

test('every record has exactly its fields, all non-empty one-line text', () => {
  for (const l of LESSONS) {
    assert.deepEqual(Object.keys(l).sort(), [...LESSON_FIELDS].sort(), l.id);
    for (const k of LESSON_FIELDS.filter((f) => f !== 'words')) {
      assert.ok(typeof l[k] === 'string' && l[k].trim() === l[k] && l[k] && !/\n/.test(l[k]), `${l.id}.${k}`);
    }
  }
  for (const w of allWords()) {
    for (const k of Object.keys(w)) {
      if (k === 'lesson') continue;
      assert.ok(WORD_FIELDS.includes(k), `${where(w)}: unknown field ${k}`);
      assert.ok(typeof w[k] === 'string' && w[k] && w[k].trim() === w[k] && !/\s{2}|\n/.test(w[k]), `${where(w)}.${k}`);
    }
    for (const k of WORD_FIELDS.filter((f) => f !== 'kanji')) assert.ok(k in w, `${where(w)} lacks ${k}`);
  }
});

test('the quoted rows are present word for word', () => {
  const find = (id, kana) => LESSONS.find((l) => l.id === id).words.find((w) => w.kana === kana);
  assert.deepEqual(LESSONS[0].words[0], {
    kana: 'いち', kanji: '一', romaji: 'ichi', meaning_en: 'one', meaning_fa: 'یک',
    example_jp: 'いちねん', example_romaji: 'ichinen', example_en: 'one year', example_fa: 'یک سال',
  });
  assert.deepEqual(find('numbers', 'ゼロ'), {
    kana: 'ゼロ', romaji: 'zero', meaning_en: 'zero (loanword)', meaning_fa: 'صفر',
    example_jp: 'ゼロからはじめる', example_romaji: 'zero kara hajimeru', example_en: 'start from zero', example_fa: 'از صفر شروع کردن',
  });
  assert.deepEqual(find('animals', 'ねずみ'), {
    kana: 'ねずみ', romaji: 'nezumi', meaning_en: 'mouse / rat', meaning_fa: 'موش',
    example_jp: 'ねずみがちいさい', example_romaji: 'nezumi ga chiisai', example_en: 'The mouse is small', example_fa: 'موش کوچک است',
  });
  const shi = find('numbers', 'し');
  assert.deepEqual([shi.kanji, shi.romaji, shi.meaning_en, shi.meaning_fa, shi.example_jp, shi.example_en, shi.example_fa],
    ['四', 'shi / yon', 'four', 'چهار', 'よっか', 'the 4th day', 'روز چهارم']);
  assert.equal(LESSONS[0].description_en, 'Learn to count from 1 to 10 in Japanese.');
  assert.equal(LESSONS[0].description_fa, 'از ۱ تا ۱۰ به ژاپنی بشمار.');
});

test('words are unique within their lesson', () => {
  for (const l of LESSONS) {
    const seen = new Set(l.words.map((w) => `${w.kana}（${w.kanji || ''}）`));
    assert.equal(seen.size, l.words.length, l.id);
  }
});

// Romaji check: wanakana's romanisation of the kana must equal the romaji
// once spaces, hyphens, apostrophes and punctuation are ignored. The particles
// は, へ and を are written wa, e and o (also at the end of a word such as
// konnichiwa), and extended katakana (ティ, ファ, ウェ...) are romanised as in
// Hepburn.
const EXTENDED = { てぃ: 'ti', でぃ: 'di', ふぁ: 'fa', ふぃ: 'fi', ふぇ: 'fe', ふぉ: 'fo', うぃ: 'wi', うぇ: 'we', うぉ: 'wo', ちぇ: 'che', しぇ: 'she', じぇ: 'je', ゔぁ: 'va' };
const squash = (s) => s.toLowerCase().replace(/[\s'\-,.!?、。？！]/g, '');
function romajiMatches(kana, romaji) {
  const want = squash(wanakana.toRomaji(kana, { customRomajiMapping: EXTENDED }));
  let spellings = [''];
  for (const token of romaji.toLowerCase().split(/\s+/)) {
    const bare = token.replace(/[,.!?]+$/, '');
    const alts = [bare];
    if (bare === 'e') alts.push('he');
    if (bare === 'o') alts.push('wo');
    if (bare.endsWith('wa')) alts.push(bare.slice(0, -2) + 'ha');
    spellings = spellings.flatMap((s) => alts.map((a) => s + a));
  }
  return spellings.some((s) => squash(s) === want);
}

test('the romaji checker itself accepts and rejects the right things', () => {
  const cases = [
    ['ねずみがちいさい', 'nezumi ga chiisai', true],
    ['こんにちは', 'konnichiwa', true],
    ['どこへいきますか？', 'doko e ikimasu ka?', true],
    ['はをみがく', 'ha o migaku', true],
    ['コーヒー', 'koohii', true],
    ['ほんや', "hon'ya", true],
    ['ワンピース', 'wanpiisu', true],
    ['はな', 'wana', false],
    ['いち', 'ichi ni', false],
    ['きょう', 'kyo', false],
    ['がっこう', 'gakou', false],
  ];
  for (const [kana, romaji, ok] of cases) assert.equal(romajiMatches(kana, romaji), ok, `${kana} / ${romaji}`);
});

test('every romaji agrees with its kana', () => {
  for (const w of allWords()) {
    const alts = w.romaji.split(' / ');
    const matching = alts.filter((r) => romajiMatches(w.kana, r));
    // Further alternatives may be other readings of the kanji (四: shi / yon).
    if (w.kanji) assert.ok(romajiMatches(w.kana, alts[0]), `${where(w)}: ${w.romaji}`);
    else assert.equal(matching.length, alts.length, `${where(w)}: ${w.romaji}`);
    assert.ok(romajiMatches(w.example_jp, w.example_romaji), `${where(w)}: ${w.example_jp} / ${w.example_romaji}`);
  }
});

const KANA_ONLY = /^[\u3041-\u3096\u30A1-\u30FAー]+$/;
const KANA_TEXT = /^[\u3041-\u3096\u30A1-\u30FAー、？！]+$/;
const HAS_KANJI = /[\u4E00-\u9FFF々]/;
// Persian letters, ZWNJ, Persian digits, spaces and punctuation; no Arabic
// yeh or kaf and no Latin letters.
const PERSIAN = /^[\u0621-\u063A\u0641-\u064A\u064B-\u0652\u067E\u0686\u0698\u06A9\u06AF\u06CC\u06F0-\u06F9\u200C\s.،؟!()«»:\-/]+$/u;
const PERSIAN_LETTER = /[\u0621-\u063A\u0641-\u064A\u067E\u0686\u0698\u06A9\u06AF\u06CC]/;
const ENGLISH = /^[A-Za-z0-9 .,'!?()\-/&:;]+$/;

test('Japanese fields are kana, kanji fields hold kanji', () => {
  for (const w of allWords()) {
    assert.match(w.kana, KANA_ONLY, where(w));
    assert.match(w.example_jp, KANA_TEXT, where(w));
    if (w.kanji) assert.match(w.kanji, HAS_KANJI, where(w));
    assert.match(w.romaji, /^[a-z' \-/]+$/, `${where(w)} romaji`);
    assert.match(w.example_romaji, /^[a-z' \-,?!]+$/, `${where(w)} example romaji`);
  }
});

test('Persian fields are in Persian script and English fields in Latin script', () => {
  const persian = (s, what) => {
    assert.match(s, PERSIAN, what);
    assert.match(s, PERSIAN_LETTER, what);
    assert.doesNotMatch(s, /[\u064A\u0643]/, `${what}: Arabic yeh or kaf`);
  };
  const english = (s, what) => {
    assert.match(s, ENGLISH, what);
    assert.match(s, /[A-Za-z]/, what);
  };
  for (const l of LESSONS) {
    persian(l.title_fa, `${l.id}.title_fa`);
    persian(l.description_fa, `${l.id}.description_fa`);
    english(l.title_en, `${l.id}.title_en`);
    english(l.description_en, `${l.id}.description_en`);
  }
  for (const w of allWords()) {
    persian(w.meaning_fa, `${where(w)}.meaning_fa`);
    persian(w.example_fa, `${where(w)}.example_fa`);
    english(w.meaning_en, `${where(w)}.meaning_en`);
    english(w.example_en, `${where(w)}.example_en`);
  }
});

test('no example merely repeats its word', () => {
  for (const w of allWords()) {
    assert.ok(w.example_jp !== w.kana && w.example_jp !== w.kanji, `${where(w)} example_jp`);
    assert.ok(!w.romaji.split(' / ').includes(w.example_romaji), `${where(w)} example_romaji`);
    assert.notEqual(w.example_en.toLowerCase(), w.meaning_en.toLowerCase(), `${where(w)} example_en`);
    assert.notEqual(w.example_fa, w.meaning_fa, `${where(w)} example_fa`);
  }
});
