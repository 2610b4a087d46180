// French vocabulary: the shape and content rules every word of ui/content/fr.json must keep.
import test from 'node:test';
import assert from 'node:assert/strict';
import fr from '../../ui/content/fr.json' with { type: 'json' };
import { vocabularyTests, allWords, where } from './vocab-checks.mjs';

// id, icon, level, title_en, title_fa, number of words — in display order.
const CATEGORIES = [
  ['numbers', 'numbers', 'beginner', 'Numbers (1-20)', 'اعداد (۱-۲۰)', 24],
  ['colors', 'colors', 'beginner', 'Colors', 'رنگ‌ها', 21],
  ['animals', 'animals', 'beginner', 'Animals', 'حیوانات', 25],
  ['food', 'food', 'beginner', 'Food & Drink', 'غذا و نوشیدنی', 24],
  ['family', 'family', 'beginner', 'Family', 'خانواده', 21],
  ['greetings', 'greetings', 'beginner', 'Greetings', 'احوالپرسی', 20],
  ['time', 'time', 'beginner', 'Time & Days', 'زمان و روز‌ها', 23],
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
  ['adjectives', 'adjectives', 'beginner', 'Adjectives', 'صفت‌ها', 30],
  ['adverbs', 'adverbs', 'intermediate', 'Adverbs', 'قید‌ها', 28],
  ['questions', 'questions', 'beginner', 'Question Words', 'کلمات پرسشی', 22],
  ['phrases', 'daily', 'beginner', 'Common Phrases', 'عبارات رایج', 24],
  ['directions', 'directions', 'beginner', 'Directions', 'جهت‌ها', 24],
  ['money', 'money', 'intermediate', 'Money & Finance', 'پول و مالی', 25],
  ['hobbies', 'hobbies', 'intermediate', 'Hobbies', 'سرگرمی‌ها', 24],
  ['tools', 'tools', 'intermediate', 'Tools', 'ابزار‌ها', 24],
  ['art', 'art', 'intermediate', 'Art', 'هنر', 24],
  ['objects', 'objects', 'beginner', 'Everyday Objects', 'اشیای روزمره', 24],
  ['daily', 'daily', 'beginner', 'Daily Routine', 'روتین روزانه', 24],
];

vocabularyTests(fr, {
  record: { code: 'fr', name_en: 'French', name_fa: 'فرانسوی', ttsCode: 'fr' },
  categories: CATEGORIES,
  wordCount: 829,
  // Readings are a plain-letter guide: no accents, digits or other marks.
  reading: /^[A-Za-z]+([ -][A-Za-z]+)*$/,
});

test('French examples use French punctuation spacing and straight apostrophes', () => {
  for (const e of allWords(fr)) {
    const { word, example } = e.w;
    assert.doesNotMatch(example, /\S[?!;:]/, `${where(e)}: missing space before ?!;: in "${example}"`);
    assert.doesNotMatch(example, /\s[.,]/, `${where(e)}: space before . or , in "${example}"`);
    assert.match(example, /[.?!]$/, `${where(e)}: example should end a sentence`);
    assert.doesNotMatch(word + example, /[\u2018\u2019]/, `${where(e)}: curly apostrophe`);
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
