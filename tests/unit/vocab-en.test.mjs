// English vocabulary: the shape and content rules every word of ui/content/en.json must keep.
import test from 'node:test';
import assert from 'node:assert/strict';
import en from '../../ui/content/en.json' with { type: 'json' };
import { vocabularyTests, allWords, where } from './vocab-checks.mjs';
import { agreesWithDictionary } from './en-reading-key.mjs';

// id, icon, level, title_en, title_fa, word count — in display order.
const CATEGORIES = [
  ['numbers', 'numbers', 'beginner', 'Numbers (1-20)', 'اعداد (۱-۲۰)', 24],
  ['colors', 'colors', 'beginner', 'Colors', 'رنگ‌ها', 22],
  ['animals', 'animals', 'beginner', 'Animals', 'حیوانات', 25],
  ['food', 'food', 'beginner', 'Food & Drink', 'غذا و نوشیدنی', 24],
  ['family', 'family', 'beginner', 'Family', 'خانواده', 22],
  ['greetings', 'greetings', 'beginner', 'Greetings', 'احوال‌پرسی', 22],
  ['time', 'time', 'beginner', 'Time & Days', 'زمان و روز‌ها', 23],
  ['bodyparts', 'bodyparts', 'beginner', 'Body Parts', 'اعضای بدن', 22],
  ['weather', 'weather', 'beginner', 'Weather', 'آب و هوا', 22],
  ['clothing', 'clothing', 'beginner', 'Clothing', 'لباس', 22],
  ['house', 'house', 'beginner', 'House & Home', 'خانه', 22],
  ['school', 'school', 'beginner', 'School & Education', 'مدرسه و آموزش', 24],
  ['jobs', 'jobs', 'beginner', 'Jobs & Professions', 'شغل و حرفه', 24],
  ['transport', 'transport', 'beginner', 'Transportation', 'حمل‌ونقل', 22],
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
  ['adjectives', 'adjectives', 'beginner', 'Adjectives', 'صفت‌ها', 30],
  ['adverbs', 'adverbs', 'intermediate', 'Adverbs', 'قید‌ها', 28],
  ['questions', 'questions', 'beginner', 'Question Words', 'کلمات پرسشی', 23],
  ['phrases', 'daily', 'beginner', 'Common Phrases', 'عبارات رایج', 24],
  ['directions', 'directions', 'beginner', 'Directions', 'جهت‌ها', 24],
  ['money', 'money', 'intermediate', 'Money & Finance', 'پول و مالی', 25],
  ['hobbies', 'hobbies', 'intermediate', 'Hobbies', 'سرگرمی‌ها', 24],
  ['tools', 'tools', 'intermediate', 'Tools', 'ابزار‌ها', 24],
  ['art', 'art', 'intermediate', 'Art', 'هنر', 24],
  ['objects', 'objects', 'beginner', 'Everyday Objects', 'اشیای روزمره', 24],
  ['daily', 'daily', 'beginner', 'Daily Routine', 'روتین روزانه', 24],
];

vocabularyTests(en, {
  record: { code: 'en', name_en: 'English', name_fa: 'انگلیسی', ttsCode: 'en' },
  categories: CATEGORIES,
  wordCount: 836,
  // A pronunciation guide in plain letters: words, hyphenated syllables, apostrophes.
  reading: /^[A-Za-z]+(['-][A-Za-z]+)*( [A-Za-z]+(['-][A-Za-z]+)*)*$/,
});

test('English identities: the English meaning is the word, the English example the example', () => {
  for (const entry of allWords(en)) {
    assert.equal(entry.w.meaning_en, entry.w.word, where(entry));
    assert.equal(entry.w.example_en, entry.w.example, where(entry));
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

// The reading scheme, as the guide's reading key explains it:
// - syllables of a word are joined by "-", and the stressed one is in
//   capitals: one capital syllable in every word of two or more syllables,
//   none in a word of one syllable read alone;
// - a reading of several words marks the stress of the phrase, except a frame
//   made only of small function words whose stress the sentence decides;
// - "oo" is the long vowel of "food", "uu" the short one of "book" (/ʊ/).
const FUNCTION_FRAME_WORDS = new Set(['how', 'ar', 'yoo', 'kan', 'doo', 'iz', 'thair']);
const SHORT_OO_WORDS = /\b(good\w*|book\w*|\w*book|cook\w*|look\w*|took|foot\w*|wood\w*|wool|wolf|sugar|could|would|should|full|pull|push|put|poor|tour\w*|woman|bush|bull)\b/gi;

test('reading scheme: stress capitals on whole syllables, one per word of several syllables, phrases marked', () => {
  const unmarked = [];
  for (const entry of allWords(en)) {
    const r = entry.w.reading;
    const words = r.split(' ');
    for (const syl of r.split(/[ -]/)) {
      assert.ok(syl === syl.toLowerCase() || syl === syl.toUpperCase(), `${where(entry)}: "${syl}" is half capitals in "${r}"`);
    }
    const capitals = (s) => s.split('-').filter((syl) => /[A-Z]/.test(syl)).length;
    if (words.length === 1) {
      assert.equal(capitals(r), r.includes('-') ? 1 : 0, `${where(entry)}: "${r}"`);
    } else if (!words.some((x) => capitals(x) > 0)) {
      assert.ok(words.every((x) => FUNCTION_FRAME_WORDS.has(x)), `${where(entry)}: phrase "${r}" marks no stress`);
      unmarked.push(entry.w.word);
    }
  }
  assert.deepEqual(unmarked.sort(), ['How are you?', 'can you', 'do you', 'is there']);
});

test('reading scheme: the vowel of "book" is written uu, never oo, and uu stands for nothing else', () => {
  let n = 0;
  for (const entry of allWords(en)) {
    const { word, reading } = entry.w;
    const short = (word.match(SHORT_OO_WORDS) || []).length;
    const uu = (reading.match(/uu/gi) || []).length;
    assert.equal(uu, short, `${where(entry)}: "${reading}" for ${short} word(s) with the vowel of "book"`);
    n += short;
  }
  assert.ok(n >= 20, `only ${n} words with the vowel of "book"`);
  const r = (cat, word) => en.categories.find((c) => c.id === cat).words.find((w) => w.word === word).reading;
  assert.deepEqual([r('adjectives', 'full'), r('school', 'school'), r('food', 'sugar'), r('greetings', 'good night')],
    ['fuul', 'skool', 'SHUUG-er', 'guud NAIT']);
});

// Readings against the CMU pronouncing dictionary (American), through the
// key's mapping of its phonemes to letters (en-reading-key.mjs). The few
// readings that differ from every pronunciation it lists, and why.
const CMU_EXCEPTIONS = new Map([
  ['time/Saturday', 'SAT-er-day: -day with the full ay of Monday and Sunday; the dictionary pairs that ay only with a weak i (SAT-i-day)'],
  ['clothing/T-shirt', 'TEE-shurt: the dictionary writes the sh of shirt as s here'],
  ['directions/upstairs', 'up-STAIRZ: the "up" of a compound keeps its full vowel; the dictionary marks it weak'],
  ['objects/toothbrush', 'TOOTH-brush: "brush" in the compound keeps its full vowel; the dictionary marks it weak'],
  ['art/miniature', 'MIN-ee-uh-cher: -ture as cher, as in nature and picture; the dictionary has only -chuur here'],
]);

test('readings agree with the CMU pronouncing dictionary by the key\'s mapping, but for the listed exceptions', () => {
  const disagree = [];
  for (const entry of allWords(en)) {
    const ok = agreesWithDictionary(entry.w.word, entry.w.reading);
    assert.notEqual(ok, null, `${where(entry)}: a word missing from the dictionary`);
    if (!ok) disagree.push(where(entry));
  }
  assert.deepEqual(disagree.sort(), [...CMU_EXCEPTIONS.keys()].sort());
});

test('the mapping: weak vowels, r-coloured vowels and American /ɑr/', () => {
  const cases = [
    ['seven', 'SEV-uhn', true], ['seven', 'SEV-en', false], ['rabbit', 'RAB-it', true], ['welcome', 'WEL-kum', false],
    ['very', 'VAIR-ee', true], ['very', 'VER-ee', false], ['silver', 'SIL-ver', true], ['bird', 'burd', true],
    ['sorry', 'SAR-ee', true], ['sorry', 'SOR-ee', false], ['forest', 'FOR-ist', true], ['pink', 'pink', true],
    ['battery', 'BAT-uh-ree', true], ['mirror', 'MIR-er', true], ['headscarf', 'HED-skarf', true], ['qzxv', 'x', null],
  ];
  for (const [word, reading, want] of cases) assert.equal(agreesWithDictionary(word, reading), want, `${word} ${reading}`);
});
