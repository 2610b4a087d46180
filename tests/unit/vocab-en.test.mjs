// English vocabulary: the shape and content rules every word of ui/content/en.json must keep.
import test from 'node:test';
import assert from 'node:assert/strict';
import en from '../../ui/content/en.json' with { type: 'json' };
import { vocabularyTests, allWords, where } from './vocab-checks.mjs';

// id, icon, level, title_en, title_fa, word count — in display order.
const CATEGORIES = [
  ['numbers', 'numbers', 'beginner', 'Numbers (1-20)', 'اعداد (۱-۲۰)', 24],
  ['colors', 'colors', 'beginner', 'Colors', 'رنگ‌ها', 22],
  ['animals', 'animals', 'beginner', 'Animals', 'حیوانات', 25],
  ['food', 'food', 'beginner', 'Food & Drink', 'غذا و نوشیدنی', 24],
  ['family', 'family', 'beginner', 'Family', 'خانواده', 22],
  ['greetings', 'greetings', 'beginner', 'Greetings', 'احوالپرسی', 22],
  ['time', 'time', 'beginner', 'Time & Days', 'زمان و روز‌ها', 23],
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
