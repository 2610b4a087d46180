// French vocabulary: the shape and content rules every word of ui/content/fr.json must keep.
import test from 'node:test';
import assert from 'node:assert/strict';
import fr from '../../ui/content/fr.json' with { type: 'json' };
import { vocabularyTests, allWords, where } from './vocab-checks.mjs';
import { genderLabel } from '../../ui/src/content/multilang.js';
import { genderTagHtml } from '../../ui/src/views/word-grid.js';

// id, icon, level, title_en, title_fa, number of words — in display order.
const CATEGORIES = [
  ['numbers', 'numbers', 'beginner', 'Numbers (1-20)', 'اعداد (۱-۲۰)', 24],
  ['colors', 'colors', 'beginner', 'Colors', 'رنگ‌ها', 21],
  ['animals', 'animals', 'beginner', 'Animals', 'حیوانات', 25],
  ['food', 'food', 'beginner', 'Food & Drink', 'غذا و نوشیدنی', 24],
  ['family', 'family', 'beginner', 'Family', 'خانواده', 21],
  ['greetings', 'greetings', 'beginner', 'Greetings', 'احوال‌پرسی', 20],
  ['time', 'time', 'beginner', 'Time & Days', 'زمان و روز‌ها', 23],
  ['bodyparts', 'bodyparts', 'beginner', 'Body Parts', 'اعضای بدن', 22],
  ['weather', 'weather', 'beginner', 'Weather', 'آب و هوا', 22],
  ['clothing', 'clothing', 'beginner', 'Clothing', 'لباس', 22],
  ['house', 'house', 'beginner', 'House & Home', 'خانه', 22],
  ['school', 'school', 'beginner', 'School & Education', 'مدرسه و آموزش', 24],
  ['jobs', 'jobs', 'beginner', 'Jobs & Professions', 'شغل و حرفه', 24],
  ['transport', 'transport', 'beginner', 'Transportation', 'حمل‌ونقل', 22],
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
  optional: ['gender'],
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

// The reading scheme, as the guide's reading key explains it:
// - syllables are joined by "-" (words by " "), and the stressed syllable is in
//   capitals. French stresses the last syllable of a word or group, so exactly
//   one syllable is in capitals, the last one; the one exception is a group
//   ending in the weak "duh" of de (près de), which never takes the stress:
//   the syllable before it does. A reading of one syllable has no capitals.
// - nasal vowels are written ahn, on, an, uhn also before p and b (la lampe =
//   la LAHNP): an "m" there would be read as a consonant.
test('reading scheme: one stressed syllable, the last (or the one before a final weak "duh")', () => {
  const beforeDuh = [];
  for (const entry of allWords(fr)) {
    const r = entry.w.reading;
    const syl = r.split(/[ -]/);
    for (const s of syl) assert.ok(s === s.toLowerCase() || s === s.toUpperCase(), `${where(entry)}: "${s}" in "${r}"`);
    const caps = syl.map((s, i) => (/[A-Z]/.test(s) ? i : -1)).filter((i) => i >= 0);
    if (syl.length === 1) {
      assert.deepEqual(caps, [], `${where(entry)}: "${r}"`);
      continue;
    }
    assert.equal(caps.length, 1, `${where(entry)}: "${r}" should stress one syllable`);
    const last = syl.length - 1;
    if (syl[last] === 'duh') {
      assert.equal(caps[0], last - 1, `${where(entry)}: "${r}"`);
      beforeDuh.push(entry.w.word);
    } else {
      assert.equal(caps[0], last, `${where(entry)}: "${r}" should stress its last syllable`);
    }
  }
  assert.deepEqual(beforeDuh.sort(), ['au coin de', 'en face de', 'loin de', 'près de', 'à côté de']);
});

test('reading scheme: nasal vowels before p and b are written with n, never m', () => {
  let nasalBeforeLabial = 0;
  for (const entry of allWords(fr)) {
    const { word, reading } = entry.w;
    assert.doesNotMatch(reading, /m-?[pb]/i, `${where(entry)}: "${reading}"`);
    // am/em/im/om/um + p/b in the spelling is a nasal vowel (the p of temps,
    // champ, compte is silent)
    if (/[aeiouy]m[pb]/i.test(word)) {
      nasalBeforeLabial++;
      assert.match(reading, /(ahn|on|an|uhn)/i, `${where(entry)}: "${reading}"`);
    }
  }
  assert.equal(nasalBeforeLabial, 25);
});

// "Learn every noun with le or la", the guide says: where the article does
// not show the gender (l' before a vowel or h, les in the plural) the record
// carries it, and the views show it through one tag.
test('gender: every noun behind l\' or les carries its gender, no other entry does', () => {
  const counts = { m: 0, f: 0, mf: 0 };
  let hidden = 0;
  for (const e of allWords(fr)) {
    const { word, gender } = e.w;
    if (/^(l'|les )/.test(word)) {
      hidden++;
      assert.ok(['m', 'f', 'mf'].includes(gender), `${where(e)}: gender ${gender}`);
      counts[gender]++;
    } else {
      assert.equal(gender, undefined, `${where(e)}: its article already shows the gender`);
    }
  }
  assert.equal(hidden, 104);
  assert.deepEqual(counts, { m: 60, f: 39, mf: 5 });
  const find = (cat, word) => fr.categories.find((c) => c.id === cat).words.find((w) => w.word === word);
  assert.deepEqual([find('time', "l'heure").gender, find('food', "l'œuf").gender, find('school', "l'élève").gender,
    find('objects', 'les lunettes').gender], ['f', 'm', 'mf', 'f']);
});

test('gender tag: Persian label with the abbreviation isolated, nothing for a word without gender', () => {
  const tag = (w) => genderTagHtml(w);
  assert.equal(tag({ word: "l'heure", gender: 'f' }),
    '<span class="vl-gender" dir="rtl" title="مؤنث — \u2066feminine\u2069">مؤنث <bdi dir="ltr">(f.)</bdi></span>');
  assert.match(tag({ word: "l'œuf", gender: 'm' }), />مذکر <bdi dir="ltr">\(m\.\)<\/bdi>/);
  assert.match(tag({ word: "l'élève", gender: 'mf' }), />مذکر یا مؤنث <bdi dir="ltr">\(m\.\/f\.\)<\/bdi>/);
  for (const w of [{ word: 'la mère' }, { word: 'x', gender: 'n' }, { word: 'x', gender: 'constructor' }, null]) {
    assert.equal(tag(w), '');
    assert.equal(genderLabel(w), null);
  }
});

// Nasal vowels, as the key writes them (ahn, on, an, uhn with the n silent),
// stand where the spelling has a vowel + n or m closing the syllable: before
// a consonant other than n or m, or at the end of a word. A pronounced n after
// an oral vowel is written nn (bonne = bonn). The few words that read
// otherwise, and why:
const NASAL_EXCEPTIONS = new Map([
  ['greetings/monsieur', 'mon- is read muh'],
  ['time/le week-end', 'English loanword: the e before n is oral'],
  ['clothing/le jean', 'English loanword'],
  ['transport/le tramway', 'English loanword: tram with an oral a and a sounded m'],
  ['music/l\'album', 'final -um is read om, with a sounded m'],
  ['emotions/s\'ennuyer', 'enn- at the start of a word is nasal (ennui, emmener)'],
  ['phrases/bon appétit', 'liaison: bon before a vowel loses its nasal (bo-na-)'],
  ['hobbies/le camping', 'English loanword: -ing is eeng'],
]);
const FR_VOWELS = 'aeiouyâêîôûéèëïàœ';
const nasalsInSpelling = (word) => (word.toLowerCase().match(new RegExp(`[${FR_VOWELS}][nm](?![${FR_VOWELS}hnm])`, 'g')) || []).length;
const nasalsInReading = (reading) => reading.toLowerCase().split(/[ -]/)
  .reduce((n, syl) => n + (syl.match(/(ahn|uhn|on|an)(?![aeiouyn])/g) || []).length, 0);

test('reading scheme: nasal spellings only for nasal vowels, but for the listed exceptions', () => {
  const differ = [];
  for (const entry of allWords(fr)) {
    if (nasalsInSpelling(entry.w.word) !== nasalsInReading(entry.w.reading)) differ.push(where(entry));
  }
  assert.deepEqual(differ.sort(), [...NASAL_EXCEPTIONS.keys()].sort());
  const r = (cat, word) => fr.categories.find((c) => c.id === cat).words.find((w) => w.word === word).reading;
  assert.deepEqual([r('greetings', 'bonne nuit'), r('tech', 'le téléphone'), r('adjectives', 'jeune'), r('greetings', 'bonjour')],
    ['bonn NEWEE', 'luh tay-lay-FONN', 'zhuhnn', 'bon-ZHOOR']);
});

// The glide of huit and nuit (ɥ) is ew gliding into the next vowel (NEWEE);
// w alone is the glide of oui and moi.
test('reading scheme: u before i or y after a consonant glides as ew, w is kept for ou and oi', () => {
  let glides = 0;
  for (const entry of allWords(fr)) {
    const { word, reading } = entry.w;
    const spelled = /(^|[^qgo])u[iy]/i.test(word.replace(/euil/g, ''));
    const written = /ew[aeiouy]/i.test(reading);
    assert.equal(written, spelled, `${where(entry)}: "${reading}"`);
    if (spelled) glides++;
  }
  assert.equal(glides, 18);
});
