import test from 'node:test';
import assert from 'node:assert/strict';
import fr from '../../ui/content/fr.json' with { type: 'json' };

// id, icon, level, title_en, title_fa, number of words — in display order.
const CATEGORIES = [
  ['numbers', 'numbers', 'beginner', 'Numbers (1-20)', 'اعداد (۱-۲۰)', 24],
  ['colors', 'colors', 'beginner', 'Colors', 'رنگها', 21],
  ['animals', 'animals', 'beginner', 'Animals', 'حیوانات', 25],
  ['food', 'food', 'beginner', 'Food & Drink', 'غذا و نوشیدنی', 24],
  ['family', 'family', 'beginner', 'Family', 'خانواده', 21],
  ['greetings', 'greetings', 'beginner', 'Greetings', 'احوالپرسی', 20],
  ['time', 'time', 'beginner', 'Time & Days', 'زمان و روزها', 23],
  ['bodyparts', 'bodyparts', 'beginner', 'Body Parts', 'اعضای بدن', 22],
  ['weather', 'weather', 'beginner', 'Weather', 'آب و هوا', 22],
  ['clothing', 'clothing', 'beginner', 'Clothing', 'لباس', 22],
  ['house', 'house', 'beginner', 'House & Home', 'خانه', 22],
  ['school', 'school', 'beginner', 'School & Education', 'مدرسه و آموزش', 24],
  ['jobs', 'jobs', 'beginner', 'Jobs & Professions', 'شغل و حرفه', 24],
  ['transport', 'transport', 'beginner', 'Transportation', 'حمل و نقل', 22],
  ['nature', 'nature', 'beginner', 'Nature', 'طبیعت', 24],
  ['sports', 'sports', 'intermediate', 'Sports', 'ورزش', 23],
  ['music', 'music', 'intermediate', 'Music', 'موسیقی', 22],
  ['tech', 'tech', 'intermediate', 'Technology', 'فناوری', 24],
  ['shopping', 'shopping', 'beginner', 'Shopping', 'خرید', 24],
  ['restaurant', 'restaurant', 'intermediate', 'Restaurant', 'رستوران', 24],
  ['travel', 'travel', 'intermediate', 'Travel', 'سفر', 21],
  ['health', 'health', 'intermediate', 'Health', 'سلامت', 24],
  ['emotions', 'emotions', 'intermediate', 'Emotions', 'احساسات', 24],
  ['verbs', 'verbs', 'beginner', 'Common Verbs', 'افعال رایج', 30],
  ['adjectives', 'adjectives', 'beginner', 'Adjectives', 'صفتها', 30],
  ['adverbs', 'adverbs', 'intermediate', 'Adverbs', 'قیدها', 28],
  ['questions', 'questions', 'beginner', 'Question Words', 'کلمات پرسشی', 22],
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
const PERSIAN = /[\u0600-\u06FF]/;
const LATIN = /[A-Za-z]/;

const allWords = () => fr.categories.flatMap((c) => c.words.map((w) => ({ cat: c.id, w })));
const label = ({ cat, w }) => `${cat}/${w.word}`;

test('language record', () => {
  assert.deepEqual(Object.keys(fr).sort(), ['categories', 'code', 'name_en', 'name_fa', 'ttsCode']);
  assert.equal(fr.code, 'fr');
  assert.equal(fr.name_en, 'French');
  assert.equal(fr.name_fa, 'فرانسوی');
  assert.equal(fr.ttsCode, 'fr');
});

test('categories match the catalogue table in order, with exact word counts', () => {
  const got = fr.categories.map((c) => [c.id, c.icon, c.level, c.title_en, c.title_fa, c.words.length]);
  assert.deepEqual(got, CATEGORIES);
  for (const c of fr.categories) {
    assert.deepEqual(Object.keys(c).sort(), ['icon', 'id', 'level', 'title_en', 'title_fa', 'words'], c.id);
  }
  assert.equal(allWords().length, 829);
});

test('every word has exactly the seven fields, all non-empty text', () => {
  for (const e of allWords()) {
    assert.deepEqual(Object.keys(e.w).sort(), [...WORD_FIELDS].sort(), label(e));
    for (const f of WORD_FIELDS) {
      assert.equal(typeof e.w[f], 'string', `${label(e)} ${f}`);
      assert.ok(e.w[f].trim().length > 0 && e.w[f] === e.w[f].trim(), `${label(e)} ${f} empty or padded`);
    }
  }
});

test('Persian fields are in Persian script; French and English fields in Latin script', () => {
  for (const e of allWords()) {
    for (const f of ['meaning_fa', 'example_fa']) {
      assert.ok(PERSIAN.test(e.w[f]) && !LATIN.test(e.w[f]), `${label(e)} ${f}: ${e.w[f]}`);
    }
    for (const f of ['word', 'meaning_en', 'example', 'example_en']) {
      assert.ok(LATIN.test(e.w[f]) && !PERSIAN.test(e.w[f]), `${label(e)} ${f}: ${e.w[f]}`);
    }
    // Readings are a plain-letter guide: no accents, digits or other marks.
    assert.match(e.w.reading, /^[A-Za-z]+([ -][A-Za-z]+)*$/, `${label(e)} reading`);
  }
});

test('French examples use French punctuation spacing and straight apostrophes', () => {
  for (const e of allWords()) {
    const { word, example } = e.w;
    assert.doesNotMatch(example, /\S[?!;:]/, `${label(e)}: missing space before ?!;: in "${example}"`);
    assert.doesNotMatch(example, /\s[.,]/, `${label(e)}: space before . or , in "${example}"`);
    assert.match(example, /[.?!]$/, `${label(e)}: example should end a sentence`);
    assert.doesNotMatch(word + example, /[\u2018\u2019]/, `${label(e)}: curly apostrophe`);
  }
});

test('no category repeats a (word, reading) pair', () => {
  for (const c of fr.categories) {
    const seen = new Set();
    for (const w of c.words) {
      const key = `${w.word}\u0000${w.reading}`;
      assert.ok(!seen.has(key), `${c.id}: "${w.word}" / "${w.reading}" appears twice`);
      seen.add(key);
    }
  }
});

test('reference rows are present verbatim', () => {
  const find = (cat, word) => fr.categories.find((c) => c.id === cat).words.find((w) => w.word === word);
  assert.deepEqual(find('greetings', 'bonjour'), {
    word: 'bonjour', reading: 'bon-ZHOOR', meaning_fa: 'سلام', meaning_en: 'hello',
    example: 'Bonjour, comment allez-vous ?', example_fa: 'سلام، چطوری؟', example_en: 'Hello, how are you?',
  });
  assert.deepEqual(find('numbers', 'un'), {
    word: 'un', reading: 'uhn', meaning_fa: 'یک', meaning_en: 'one',
    example: "J'ai un chat.", example_fa: 'من یک گربه دارم.', example_en: 'I have one cat.',
  });
});
