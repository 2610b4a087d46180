// English vocabulary: the shape and content rules every word of ui/content/en.json must keep.
import test from 'node:test';
import assert from 'node:assert/strict';
import en from '../../ui/content/en.json' with { type: 'json' };

// id, icon, level, title_en, title_fa, word count — in display order.
const CATEGORIES = [
  ['numbers', 'numbers', 'beginner', 'Numbers (1-20)', 'اعداد (۱-۲۰)', 24],
  ['colors', 'colors', 'beginner', 'Colors', 'رنگها', 22],
  ['animals', 'animals', 'beginner', 'Animals', 'حیوانات', 25],
  ['food', 'food', 'beginner', 'Food & Drink', 'غذا و نوشیدنی', 24],
  ['family', 'family', 'beginner', 'Family', 'خانواده', 22],
  ['greetings', 'greetings', 'beginner', 'Greetings', 'احوالپرسی', 22],
  ['time', 'time', 'beginner', 'Time & Days', 'زمان و روزها', 23],
  ['bodyparts', 'bodyparts', 'beginner', 'Body Parts', 'اعضای بدن', 22],
  ['weather', 'weather', 'beginner', 'Weather', 'آب و هوا', 22],
  ['clothing', 'clothing', 'beginner', 'Clothing', 'لباس', 22],
  ['house', 'house', 'beginner', 'House & Home', 'خانه', 22],
  ['school', 'school', 'beginner', 'School & Education', 'مدرسه و آموزش', 24],
  ['jobs', 'jobs', 'beginner', 'Jobs & Professions', 'شغل و حرفه', 24],
  ['transport', 'transport', 'beginner', 'Transportation', 'حمل و نقل', 22],
  ['nature', 'nature', 'beginner', 'Nature', 'طبیعت', 24],
  ['sports', 'sports', 'intermediate', 'Sports', 'ورزش', 24],
  ['music', 'music', 'intermediate', 'Music', 'موسیقی', 22],
  ['tech', 'tech', 'intermediate', 'Technology', 'فناوری', 24],
  ['shopping', 'shopping', 'beginner', 'Shopping', 'خرید', 24],
  ['restaurant', 'restaurant', 'intermediate', 'Restaurant', 'رستوران', 24],
  ['travel', 'travel', 'intermediate', 'Travel', 'سفر', 22],
  ['health', 'health', 'intermediate', 'Health', 'سلامت', 24],
  ['emotions', 'emotions', 'intermediate', 'Emotions', 'احساسات', 24],
  ['verbs', 'verbs', 'beginner', 'Common Verbs', 'افعال رایج', 30],
  ['adjectives', 'adjectives', 'beginner', 'Adjectives', 'صفتها', 30],
  ['adverbs', 'adverbs', 'intermediate', 'Adverbs', 'قیدها', 28],
  ['questions', 'questions', 'beginner', 'Question Words', 'کلمات پرسشی', 23],
  ['phrases', 'daily', 'beginner', 'Common Phrases', 'عبارات رایج', 24],
  ['directions', 'directions', 'beginner', 'Directions', 'جهتها', 24],
  ['money', 'money', 'intermediate', 'Money & Finance', 'پول و مالی', 25],
  ['hobbies', 'hobbies', 'intermediate', 'Hobbies', 'سرگرمیها', 24],
  ['tools', 'tools', 'intermediate', 'Tools', 'ابزارها', 24],
  ['art', 'art', 'intermediate', 'Art', 'هنر', 24],
  ['objects', 'objects', 'beginner', 'Everyday Objects', 'اشیای روزمره', 24],
  ['daily', 'daily', 'beginner', 'Daily Routine', 'روتین روزانه', 24],
];

const WORD_FIELDS = ['word', 'reading', 'meaning_fa', 'meaning_en', 'example', 'example_fa', 'example_en'];
const allWords = () => en.categories.flatMap((c) => c.words.map((w) => ({ cat: c.id, w })));
const where = ({ cat, w }) => `${cat}/${w.word}`;

test('language record', () => {
  assert.deepEqual(
    { code: en.code, name_en: en.name_en, name_fa: en.name_fa, ttsCode: en.ttsCode },
    { code: 'en', name_en: 'English', name_fa: 'انگلیسی', ttsCode: 'en' },
  );
  assert.deepEqual(Object.keys(en).sort(), ['categories', 'code', 'name_en', 'name_fa', 'ttsCode']);
});

test('categories follow the catalogue table: order, ids, icons, levels, titles, word counts', () => {
  const actual = en.categories.map((c) => [c.id, c.icon, c.level, c.title_en, c.title_fa, c.words.length]);
  assert.deepEqual(actual, CATEGORIES);
  assert.equal(actual.reduce((n, row) => n + row[5], 0), 836);
  for (const c of en.categories) {
    assert.deepEqual(Object.keys(c).sort(), ['icon', 'id', 'level', 'title_en', 'title_fa', 'words'], c.id);
  }
});

test('every word record has exactly the seven fields, trimmed and non-empty, with the English identities', () => {
  for (const entry of allWords()) {
    const { w } = entry;
    assert.deepEqual(Object.keys(w).sort(), [...WORD_FIELDS].sort(), where(entry));
    for (const f of WORD_FIELDS) {
      assert.equal(typeof w[f], 'string', `${where(entry)} ${f}`);
      assert.ok(w[f].length > 0 && w[f] === w[f].trim() && !/\s{2}/.test(w[f]), `${where(entry)} ${f}: ${JSON.stringify(w[f])}`);
    }
    assert.equal(w.meaning_en, w.word, where(entry));
    assert.equal(w.example_en, w.example, where(entry));
  }
});

test('scripts: Persian fields in Persian script, English fields and readings in Latin script', () => {
  const ARABIC_SCRIPT = /[\u0600-\u06FF]/;
  const LATIN = /[A-Za-z]/;
  for (const entry of allWords()) {
    const { w } = entry;
    for (const f of ['meaning_fa', 'example_fa']) {
      const s = w[f];
      assert.ok(ARABIC_SCRIPT.test(s), `${where(entry)} ${f} has no Persian letters: ${s}`);
      assert.ok(!LATIN.test(s), `${where(entry)} ${f} has Latin letters: ${s}`);
      assert.ok(!/[0-9]/.test(s), `${where(entry)} ${f} uses Latin digits: ${s}`);
      // Arabic yeh/kaf instead of the Persian letters break search and sorting.
      assert.ok(!/[\u064A\u0643]/.test(s), `${where(entry)} ${f} has Arabic ي or ك: ${s}`);
    }
    for (const f of ['word', 'example']) {
      assert.ok(LATIN.test(w[f]) && !ARABIC_SCRIPT.test(w[f]), `${where(entry)} ${f}: ${w[f]}`);
    }
    // A pronunciation guide in plain letters: words, hyphenated syllables, apostrophes.
    assert.match(w.reading, /^[A-Za-z]+(['-][A-Za-z]+)*( [A-Za-z]+(['-][A-Za-z]+)*)*$/, where(entry));
    // The progress key joins fields with ":" unescaped, so a colon would make keys ambiguous.
    assert.ok(!w.word.includes(':') && !w.reading.includes(':'), where(entry));
  }
});

test('no category repeats a (word, reading) pair', () => {
  for (const c of en.categories) {
    const seen = new Set();
    for (const w of c.words) {
      const key = `${w.word}\u0000${w.reading}`;
      assert.ok(!seen.has(key), `${c.id}: "${w.word}" / "${w.reading}" appears twice`);
      seen.add(key);
    }
  }
});

test('known rows: the first word and "How are you?" in phrases', () => {
  const first = en.categories[0].words[0];
  assert.equal(['vl', 'en', 'numbers', first.word, first.reading].join(':'), 'vl:en:numbers:one:wun');
  const phrases = en.categories.find((c) => c.id === 'phrases');
  assert.deepEqual(phrases.words.find((w) => w.word === 'How are you?'), {
    word: 'How are you?', reading: 'how ar yoo', meaning_fa: 'چطوری', meaning_en: 'How are you?',
    example: 'How are you today?', example_fa: 'امروز چطوری؟', example_en: 'How are you today?',
  });
});
