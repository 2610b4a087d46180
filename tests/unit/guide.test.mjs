import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  HOME_CONTENT, GUIDE_PLAN, EN_GUIDE_PLAN, FR_GUIDE_PLAN, GUIDE_INTRO, GUIDE_TIPS, GUIDE_READING_KEY, multilangWordTotal,
} from '../../ui/src/content/guide.js';
import EN from '../../ui/content/en.json' with { type: 'json' };
import FR from '../../ui/content/fr.json' with { type: 'json' };
import KANA from '../../ui/content/kana.json' with { type: 'json' };
import KANA_EXTENDED from '../../ui/content/kana-extended.json' with { type: 'json' };
import LESSONS from '../../ui/content/lessons.json' with { type: 'json' };
import { getLetterStrokes } from '../../ui/src/handwriting/letter-strokes.js';
import { KANA_SETS } from '../../ui/src/content/kana.js';

const LANGS = ['ja', 'en', 'fr'];
const PLANS = { ja: GUIDE_PLAN, en: EN_GUIDE_PLAN, fr: FR_GUIDE_PLAN };
const DAY_LABELS = ['روز ۱', 'روز ۲', 'روز ۳', 'روز ۴', 'روز ۵', 'روز ۶', 'روز ۷', 'روز ۸ به بعد'];

// Labels of the tab bar per learning language, and the English category titles
// of each vocabulary catalogue: the only names a task line may put in «…».
const TAB_LABELS = {
  ja: ['خانه', 'راهنما', 'یادگیری', 'تمرین', 'درس‌ها', 'صوت'],
  en: ['Home', 'Guide', 'Learn', 'Practice', 'Lessons', 'Audio'],
  fr: ['Accueil', 'Guide', 'Apprendre', 'Pratique', 'Leçons', 'Audio'],
};
const JA_CATEGORY_TITLES = ['Numbers (1-10)', 'Animals', 'Food & Drink', 'Colors', 'Family',
  'Greetings & Phrases', 'Days & Time', 'Everyday Objects', 'Body Parts', 'Weather', 'Common Verbs',
  'Adjectives', 'School & Study', 'Nature', 'Transportation', 'Clothing', 'Daily Activities',
  'Question Words', 'Common Adverbs', 'Shopping', 'Restaurant', 'House & Rooms', 'Jobs & Professions'];
const LATIN_CATEGORY_TITLES = ['Numbers (1-20)', 'Colors', 'Animals', 'Food & Drink', 'Family', 'Greetings',
  'Time & Days', 'Body Parts', 'Weather', 'Clothing', 'House & Home', 'School & Education',
  'Jobs & Professions', 'Transportation', 'Nature', 'Sports', 'Music', 'Technology', 'Shopping',
  'Restaurant', 'Travel', 'Health', 'Emotions', 'Common Verbs', 'Adjectives', 'Adverbs', 'Question Words',
  'Common Phrases', 'Directions', 'Money & Finance', 'Hobbies', 'Tools', 'Art', 'Everyday Objects',
  'Daily Routine'];
const NAMEABLE = {
  // and the kana sets the learn view switches between
  ja: new Set([...TAB_LABELS.ja, ...JA_CATEGORY_TITLES, ...Object.values(KANA_SETS).map((s) => s.name_fa)]),
  en: new Set([...TAB_LABELS.en, ...LATIN_CATEGORY_TITLES]),
  fr: new Set([...TAB_LABELS.fr, ...LATIN_CATEGORY_TITLES]),
};

const PERSIAN_LETTER = /[\u0621-\u063A\u0641-\u064A\u067E\u0686\u0698\u06A9\u06AF\u06CC]/;
const LATIN_LETTER = /[A-Za-z\u00C0-\u024F]/;
const ARABIC_SCRIPT = /[\u0600-\u06FF\uFB50-\uFDFF\uFE70-\uFEFF]/;
const count = (s, re) => (s.match(re) || []).length;

// A learner-facing Persian text: written mostly in Persian letters, with Persian
// (not Arabic) yeh and kaf and Persian digits; ASCII digits may only appear inside
// a quoted category title such as «Numbers (1-20)».
function assertPersian(text, where) {
  assert.equal(typeof text, 'string', where);
  const plain = text.replace(/<[^>]*>/g, '');
  const words = plain.split(/[\s\u200c:;,.،؛!?؟()«»·—/+]+/).filter(Boolean);
  const persianWords = words.filter((w) => PERSIAN_LETTER.test(w)).length;
  const latinWords = words.filter((w) => !PERSIAN_LETTER.test(w) && LATIN_LETTER.test(w)).length;
  assert.ok(persianWords > 0 && persianWords >= latinWords, `${where}: not mostly Persian: ${text}`);
  assert.doesNotMatch(plain, /[\u064A\u0643]/, `${where}: Arabic yeh or kaf: ${text}`);
  assert.doesNotMatch(plain, /[\u0660-\u0669]/, `${where}: Arabic-Indic digits: ${text}`);
  assert.doesNotMatch(plain.replace(/«[^»]*»/g, ''), /[0-9]/, `${where}: Latin digits: ${text}`);
}
function assertEnglish(text, where) {
  assert.equal(typeof text, 'string', where);
  assert.match(text, /[A-Za-z]/, `${where}: no Latin letters: ${text}`);
  assert.doesNotMatch(text, ARABIC_SCRIPT, `${where}: Arabic script in an English field: ${text}`);
}

test('every plan has eight days with complete fields and the day labels 1 to 7, then "8 onward"', () => {
  for (const lang of LANGS) {
    const plan = PLANS[lang];
    assert.equal(plan.length, 8, lang);
    plan.forEach((d, i) => {
      assert.equal(d.day, DAY_LABELS[i], `${lang} day ${i + 1}`);
      for (const f of ['title_fa', 'title_en', 'chars', 'goal_fa', 'goal_en']) {
        assert.ok(typeof d[f] === 'string' && d[f].trim() !== '', `${lang} day ${i + 1} ${f}`);
      }
      assert.ok(Array.isArray(d.tasks) && d.tasks.every((t) => typeof t === 'string' && t.trim() !== ''));
    });
  }
  assert.deepEqual(GUIDE_PLAN.map((d) => d.tasks.length), [4, 4, 4, 4, 3, 3, 4, 4]);
  for (const plan of [EN_GUIDE_PLAN, FR_GUIDE_PLAN]) assert.ok(plan.every((d) => d.tasks.length === 4));
});

test('plan titles and sample characters per day', () => {
  assert.deepEqual(GUIDE_PLAN.map((d) => [d.title_en, d.chars]), [
    ['Hiragana Vowels', 'あ い う え お'],
    ['K-column', 'か き く け こ'],
    ['S-column', 'さ し す せ そ'],
    ['T & N columns', 'たちつてと なにぬねの'],
    ['H & M columns', 'はひふへほ まみむめも'],
    ['Y & R columns', 'やゆよ らりるれろ'],
    ['W, final N & review', 'わ を ん'],
    ['Start Katakana', 'ア イ ウ エ オ ...'],
  ]);
  const titles = ['Alphabet & Sounds', 'Common Words', 'Numbers 1–100', 'Basic Verbs', 'Adjectives & Colors',
    'Family & People', 'Simple Sentences & Review', 'Expand Vocabulary'];
  assert.deepEqual(EN_GUIDE_PLAN.map((d) => d.title_en), titles);
  assert.deepEqual(FR_GUIDE_PLAN.map((d) => d.title_en), titles);
  assert.deepEqual(FR_GUIDE_PLAN.map((d) => d.title_fa), EN_GUIDE_PLAN.map((d) => d.title_fa));
  assert.deepEqual(EN_GUIDE_PLAN.map((d) => d.chars), ['A B C ... Z', 'hello · please · thanks',
    'one · ten · hundred', 'be · go · eat · have', 'big · small · red · blue', 'father · mother · friend',
    'I am · You are · Is ...?', 'food · travel · weather ...']);
  assert.deepEqual(FR_GUIDE_PLAN.map((d) => d.chars), ['A B C ... Z', 'bonjour · merci · oui',
    'un · dix · cent', 'être · aller · manger', 'grand · petit · rouge', 'père · mère · ami',
    'Je suis · Tu es · Est-ce ...?', 'nourriture · voyage · météo']);
  // The guide's call to action announces day 1 by these Persian titles.
  assert.equal(EN_GUIDE_PLAN[0].title_fa, 'الفبا و تلفظ');
  assert.equal(GUIDE_PLAN[0].title_fa, 'مصوت‌های هیراگانا');
});

test('the first Japanese day, word for word', () => {
  assert.deepEqual({ ...GUIDE_PLAN[0], tasks: [...GUIDE_PLAN[0].tasks] }, {
    day: 'روز ۱',
    title_fa: 'مصوت‌های هیراگانا',
    title_en: 'Hiragana Vowels',
    chars: 'あ い う え お',
    goal_fa: '۵ مصوت اصلی را بشناس و تلفظ کن',
    goal_en: 'Recognize and pronounce the 5 vowels',
    tasks: [
      'به تب «یادگیری» برو و あ い う え お را یکی‌یکی انتخاب کن',
      'انیمیشن نوشتن هر کاراکتر را ببین و ترتیب خطوط را یاد بگیر',
      'به تلفظ گوش بده (دکمه پخش) و با صدای بلند تکرار کن',
      'به تب «تمرین» برو و هر کاراکتر را خودت روی بوم بکش',
    ],
  });
});

test('task lines and tips name only tabs of that language\'s tab bar or its vocabulary categories', () => {
  for (const lang of LANGS) {
    const lines = [...PLANS[lang].flatMap((d) => d.tasks), ...GUIDE_TIPS[lang]];
    for (const line of lines) {
      for (const [, name] of line.matchAll(/«([^»]*)»/g)) {
        assert.ok(NAMEABLE[lang].has(name), `${lang}: «${name}» in "${line}"`);
      }
      assert.equal(count(line, /«/g), count(line, /»/g), `${lang}: unbalanced guillemets in "${line}"`);
    }
  }
});

test('home records: the short fields of each language', () => {
  const expect = {
    ja: ['トヴァリ', 'Kana Tovari · کانا توواری', 'ひらがな・カタカナ', 'Learn Hiragana & Katakana from Zero',
      'هیراگانا و کاتاکانا را از صفر یاد بگیر', ['شروع هیراگانا', 'home-start-hira', 'sparkles'],
      ['شروع کاتاکانا', 'home-start-kata', 'sparkles'], 'کاراکتر یاد گرفته‌شده', 'درباره‌ی سه سیستم نوشتاری ژاپنی',
      'راهنمای قدم‌به‌قدم و برنامه‌ی روزانه را ببین — ۸ روز تا تسلط هیراگانا'],
    en: ['学', 'زبان ولمورا · Learn English', 'English', 'Learn English from Zero', 'انگلیسی را از صفر یاد بگیر',
      ['شروع یادگیری', 'home-start-learn', 'book'], ['شروع درس‌ها', 'home-start-lessons', 'openBook'],
      'کلمه یاد گرفته‌شده', 'درباره‌ی زبان انگلیسی',
      'راهنمای قدم‌به‌قدم و برنامه‌ی روزانه را ببین — ۸ روز تا تسلط انگلیسی'],
    fr: ['学', 'زبان ولمورا · Apprendre le Français', 'Français', 'Learn French from Zero',
      'فرانسوی را از صفر یاد بگیر', ['شروع یادگیری', 'home-start-learn', 'book'],
      ['شروع درس‌ها', 'home-start-lessons', 'openBook'], 'کلمه یاد گرفته‌شده', 'درباره‌ی زبان فرانسوی',
      'راهنمای قدم‌به‌قدم و برنامه‌ی روزانه را ببین — ۸ روز تا تسلط فرانسوی'],
  };
  const btn = (b) => [b.fa, b.id, b.icon];
  for (const lang of LANGS) {
    const h = HOME_CONTENT[lang];
    assert.deepEqual([h.heroTitle, h.heroTitleEn, h.heroTitleFa, btn(h.primaryBtn), btn(h.secondaryBtn),
      h.progressLabel, h.aboutTitle, h.guideBannerSub], expect[lang].slice(2), lang);
    assert.equal(h.heroBadge, `<span class="jp">${expect[lang][0]}</span> ${expect[lang][1]}`, lang);
  }
  assert.equal(HOME_CONTENT.ja.progressTotal, 92);
  assert.equal(HOME_CONTENT.ja.heroDescFa, 'یک سیستم آموزشی سه‌زبانه (ژاپنی · انگلیسی · فارسی) که با دیدن کاراکتر‌ها، شنیدن تلفظ، تماشای انیمیشن نوشتن و تمرین کشیدن، یادگیری را ساده و لذت‌بخش می‌کند.');
  assert.equal(HOME_CONTENT.ja.heroDescEn, 'A trilingual learning system: see the characters, hear pronunciation, watch stroke animations, and practice drawing — all in one place.');
  assert.equal(HOME_CONTENT.ja.aboutBody, 'ژاپنی سه سیستم نوشتاری دارد که در کنار هم به کار می‌روند. در این دوره روی هیراگانا و کاتاکانا تمرکز می‌کنیم و کانجی را فقط معرفی می‌کنیم.');
});

test('home records: about cards and the five feature cards', () => {
  const cards = {
    ja: [['あ', 'Hiragana', 'هیراگانا'], ['ア', 'Katakana', 'کاتاکانا'], ['漢', 'Kanji', 'کانجی']],
    en: [['A', 'Alphabet', 'الفبا'], ['Ph', 'Phonics', 'تلفظ'], ['123', 'Numbers', 'اعداد']],
    fr: [['A', 'Alphabet', 'الفبا'], ['Le/La', 'Gender', 'جنسیت'], ['123', 'Numbers', 'اعداد']],
  };
  const features = [['book', 'Learn', 'یادگیری', 'learn'], ['pencil', 'Practice', 'تمرین نوشتن', 'practice'],
    ['openBook', 'Lessons', 'درس‌های واژگان', 'lessons'], ['sound', 'Audio', 'تلفظ صوتی', 'audio'],
    ['map', 'Guide', 'راهنما', 'guide']];
  for (const lang of LANGS) {
    const h = HOME_CONTENT[lang];
    assert.deepEqual(h.aboutCards.map((c) => [c.display, c.name_en, c.name_fa]), cards[lang], lang);
    assert.ok(h.aboutCards.every((c) => c.isKana === (lang === 'ja')), `${lang} isKana`);
    assert.deepEqual(h.features.map((f) => [f.ico, f.en, f.fa, f.tab]), features, lang);
  }
  assert.equal(HOME_CONTENT.ja.aboutCards[0].desc_fa, 'برای کلمات بومی ژاپنی و گرامر. اولین چیزی که باید یاد بگیری.');
  assert.equal(HOME_CONTENT.ja.features[0].desc, 'هر کاراکتر با تلفظ فارسی و انگلیسی، مثال کلمه و انیمیشن ترتیب خطوط.');
});

test('introduction and tips', () => {
  assert.equal(GUIDE_INTRO.ja.en, 'Never studied Japanese before? This roadmap tells you exactly what to do each day. Start with Hiragana, then Katakana. Ignore Kanji for now.');
  for (const lang of LANGS) {
    // The Persian introduction is placed as markup: bold emphasis is the only tag it may carry.
    const tags = GUIDE_INTRO[lang].fa.match(/<[^>]*>/g) || [];
    assert.ok(tags.every((t) => t === '<strong>' || t === '</strong>'), `${lang}: ${tags}`);
    assert.equal(count(GUIDE_INTRO[lang].fa, /<strong>/g), count(GUIDE_INTRO[lang].fa, /<\/strong>/g));
    assert.doesNotMatch(GUIDE_INTRO[lang].fa.replace(/<\/?strong>/g, ''), /[<>&]/);
    assert.equal(GUIDE_TIPS[lang].length, 6, lang);
    assert.equal(GUIDE_TIPS[lang][0], 'هر روز تمرین کن، حتی ۱۰ دقیقه. پیوستگی مهم‌تر از شدت است.');
    assert.equal(GUIDE_TIPS[lang][1], 'بلند تکرار کن. گوش و دهان با هم یاد می‌گیرند.');
    assert.equal(new Set(GUIDE_TIPS[lang]).size, 6, `${lang}: repeated tip`);
  }
});

test('Persian fields are written in Persian, English fields in English', () => {
  for (const lang of LANGS) {
    const h = HOME_CONTENT[lang];
    for (const f of ['heroTitleFa', 'heroDescFa', 'progressLabel', 'aboutTitle', 'aboutBody', 'guideBannerSub']) {
      assertPersian(h[f], `${lang}.${f}`);
    }
    assertPersian(h.primaryBtn.fa, `${lang}.primaryBtn`);
    assertPersian(h.secondaryBtn.fa, `${lang}.secondaryBtn`);
    h.aboutCards.forEach((c, i) => { assertPersian(c.name_fa, `${lang}.aboutCards[${i}].name_fa`); assertPersian(c.desc_fa, `${lang}.aboutCards[${i}].desc_fa`); assertEnglish(c.name_en, `${lang}.aboutCards[${i}].name_en`); });
    h.features.forEach((f, i) => { assertPersian(f.fa, `${lang}.features[${i}].fa`); assertPersian(f.desc, `${lang}.features[${i}].desc`); assertEnglish(f.en, `${lang}.features[${i}].en`); });
    for (const f of ['heroTitleEn', 'heroDescEn']) assertEnglish(h[f], `${lang}.${f}`);
    PLANS[lang].forEach((d, i) => {
      for (const f of ['day', 'title_fa', 'goal_fa']) assertPersian(d[f], `${lang} day ${i + 1} ${f}`);
      d.tasks.forEach((t, j) => assertPersian(t, `${lang} day ${i + 1} task ${j + 1}`));
      for (const f of ['title_en', 'goal_en']) assertEnglish(d[f], `${lang} day ${i + 1} ${f}`);
    });
    assertPersian(GUIDE_INTRO[lang].fa, `${lang} intro fa`);
    assertEnglish(GUIDE_INTRO[lang].en, `${lang} intro en`);
    GUIDE_TIPS[lang].forEach((t, i) => assertPersian(t, `${lang} tip ${i + 1}`));
  }
});

test('multilangWordTotal sums the words of every category of one language', () => {
  const catalogue = {
    ja: { code: 'ja', categories: [{ id: 'a', words: [{}, {}, {}] }, { id: 'b', words: [{}] }] },
    en: { code: 'en', categories: [] },
  };
  const cases = [['ja', 4], ['en', 0], ['fr', 0], ['', 0], [undefined, 0], ['__proto__', 0], ['constructor', 0]];
  for (const [lang, total] of cases) assert.equal(multilangWordTotal(lang, catalogue), total, String(lang));
  assert.equal(multilangWordTotal('ja', null), 0);
});

test('word totals of the page catalogue, and the English and French home totals built from them', () => {
  assert.deepEqual(['ja', 'en', 'fr'].map((lang) => multilangWordTotal(lang)), [481, 836, 829]);
  assert.equal(HOME_CONTENT.en.progressTotal, 836);
  assert.equal(HOME_CONTENT.fr.progressTotal, 829);
});

// A task that names words sends the learner to them, so each must be a word
// of the course (found in the learn, practice, lessons and listening views),
// and a word the task asks to write on the canvas must be traceable: every
// letter has stroke data. Latin runs outside «…» are checked; single letters
// are letters of the alphabet, and the runs below are sentences and forms the
// task shows as illustrations, not words to look up.
const ILLUSTRATIONS = {
  en: new Set(['I eat bread', 'a red book', 'This is my mother', 'I am', 'You are', 'Is', 'Is it big?']),
  fr: new Set(['je suis', 'tu es', 'il est', 'Je mange du pain', 'grande', 'petite', 'un livre rouge', "C'est ma mère",
    'Je suis', 'Tu es', 'Est-ce que', "Est-ce que c'est grand ?", 'le', 'la']),
};
const LATIN_RUN = /[A-Za-z\u00C0-\u024F\u0152\u0153](?:[A-Za-z\u00C0-\u024F\u0152\u0153' ?!.-]*[A-Za-z\u00C0-\u024F\u0152\u0153?!.])?/g;
const PRACTICE_TAB = { en: '«Practice»', fr: '«Pratique»' };

test('every word a task line names is a word of the course, and words to write on the canvas are traceable', () => {
  for (const [lang, course] of [['en', EN], ['fr', FR]]) {
    const words = new Set();
    for (const c of course.categories) {
      for (const w of c.words) {
        words.add(w.word.toLowerCase());
        words.add(w.word.toLowerCase().replace(/^(le |la |les |l')/, ''));
      }
    }
    const named = [];
    for (const day of PLANS[lang]) {
      for (const line of day.tasks) {
        const runs = [...line.replace(/«[^»]*»/g, '').matchAll(LATIN_RUN)].map((m) => m[0]);
        for (const run of runs) {
          if (Array.from(run).length === 1 || ILLUSTRATIONS[lang].has(run)) continue;
          assert.ok(words.has(run.toLowerCase()), `${lang} ${day.day}: "${run}" is not a word of the course: ${line}`);
          named.push(run);
          if (line.includes(PRACTICE_TAB[lang]) && line.includes('روی بوم')) {
            for (const ch of run) assert.ok(ch === ' ' || getLetterStrokes(ch).length > 0, `${lang}: "${ch}" of ${run} has no strokes`);
          }
        }
      }
    }
    assert.ok(named.length >= 15, `${lang}: ${named.length} words named`);
  }
  // «être» is written on the canvas on French day 4, ê with its accent stroke.
  assert.ok(FR_GUIDE_PLAN[3].tasks.some((t) => t.includes('«Pratique»') && t.includes('être')));
  assert.equal(getLetterStrokes('ê').length, getLetterStrokes('e').length + 1);
  // Kana named by the Japanese plan are characters of the kana table (the
  // basic 92 or, from day 7 on, the kana beyond them).
  const kana = new Set([...KANA, ...KANA_EXTENDED].flatMap((k) => [...k.char]));
  for (const day of GUIDE_PLAN) {
    for (const ch of [...day.tasks.join(''), ...day.chars].filter((c) => /[\u3041-\u30FF]/.test(c))) {
      assert.ok(kana.has(ch), `${day.day}: ${ch}`);
    }
  }
});

test('the Japanese plan describes the r sound as the kana table does', () => {
  const task = GUIDE_PLAN[5].tasks.find((t) => t.includes('ら り る れ ろ'));
  assert.match(task, /نزدیک به ر فارسی/);
  assert.doesNotMatch(task, /بین ر و ل/);
  assert.match(KANA.find((k) => k.char === 'ら').desc_fa, /نزدیک به «ر» فارسی/);
});

test('the Japanese plan teaches the voiced kana, the combinations, small っ and long vowels where it reaches words', () => {
  const day7 = GUIDE_PLAN[6].tasks.join(' ');
  const day8 = GUIDE_PLAN[7].tasks.join(' ');
  assert.match(day7, /«واکدار»/);
  for (const part of ['が ga', 'ぱ pa']) assert.ok(day7.includes(part), part);
  assert.match(day8, /«ترکیب‌ها»/);
  assert.match(day8, /«درس‌ها»/);
  for (const part of ['きょう kyou', 'がっこう gakkou', 'コーヒー koohii']) assert.ok(day8.includes(part), part);
});

test('the Japanese reading key explains the course\'s romaji for long vowels, doubling and combinations', () => {
  const key = GUIDE_READING_KEY.ja;
  assertPersian(key.intro_fa, 'ja reading key intro');
  assertEnglish(key.intro_en, 'ja reading key intro en');
  const romaji = LESSONS.flatMap((l) => l.words.flatMap((w) => [w.romaji, w.example_romaji])).join('\n');
  for (const row of key.rows) {
    assertPersian(row.fa, `ja reading key ${row.sample}`);
    // every example is spelled so in the course's own readings
    for (const ex of row.example.split(' · ')) assert.ok(romaji.includes(ex), `ja: "${ex}" is in no reading`);
  }
  const samples = key.rows.map((r) => r.sample).join(' · ');
  for (const s of ['oo', 'ou', 'ei', 'kk', 'tch', 'kya', "n'"]) assert.ok(samples.includes(s), `ja key explains ${s}`);
});

test('the reading key explains the spelling the English and French readings use', () => {
  assert.deepEqual(Object.keys(GUIDE_READING_KEY).sort(), ['en', 'fr', 'ja']);
  for (const [lang, course] of [['en', EN], ['fr', FR]]) {
    const key = GUIDE_READING_KEY[lang];
    assertPersian(key.intro_fa, `${lang} reading key intro`);
    assertEnglish(key.intro_en, `${lang} reading key intro en`);
    const readings = course.categories.flatMap((c) => c.words.map((w) => w.reading)).join('\n').toLowerCase();
    for (const row of key.rows) {
      assertPersian(row.fa, `${lang} reading key ${row.sample}`);
      // every spelling the key explains occurs in the readings, as do the examples given in reading form
      for (const part of row.sample.split(' · ')) assert.ok(readings.includes(part.toLowerCase()), `${lang}: "${part}" is in no reading`);
    }
  }
  const samples = (lang) => GUIDE_READING_KEY[lang].rows.map((r) => r.sample);
  for (const s of ['oo', 'uu', 'u', 'SEV-uhn', 'uh · i', 'er · ur']) assert.ok(samples('en').includes(s), `en key explains ${s}`);
  assert.ok(samples('fr').includes('PREH duh'), 'the French key states the one exception to final stress');
  assert.ok(samples('fr').some((s) => s.includes('ahn')), 'the French key explains the nasals');
});

// A reading split into the symbols its key explains (the rows' samples in
// small letters), or null when some letters are none of them.
function keySymbols(reading, symbols) {
  const s = reading.toLowerCase();
  const best = [[]];
  for (let i = 1; i <= s.length; i++) {
    for (const sym of symbols) {
      const from = i - sym.length;
      if (from >= 0 && best[from] && s.slice(from, i) === sym) { best[i] = [...best[from], sym]; break; }
    }
    if (!best[i] && /[ -]/.test(s[i - 1]) && best[i - 1]) best[i] = best[i - 1];
  }
  return best[s.length] || null;
}

test('every reading is made of symbols its key explains', () => {
  for (const [lang, course] of [['en', EN], ['fr', FR]]) {
    const symbols = GUIDE_READING_KEY[lang].rows.flatMap((r) => r.sample.split(' · ')).filter((p) => /^[a-z]+$/.test(p))
      .sort((a, b) => b.length - a.length);
    const used = new Set();
    for (const c of course.categories) {
      for (const w of c.words) {
        const parts = keySymbols(w.reading, symbols);
        assert.ok(parts, `${lang}/${c.id}/${w.word}: "${w.reading}" uses letters the key does not explain`);
        for (const p of parts) used.add(p);
      }
    }
    assert.deepEqual(symbols.filter((s) => !used.has(s)), [], `${lang}: symbols the readings never use`);
  }
  // Symbols a reading may not use: e alone in French, where the key has eh.
  assert.equal(keySymbols('la SEL', ['eh', 'la', 's', 'l']), null);
});
