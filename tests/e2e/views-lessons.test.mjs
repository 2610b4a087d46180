// The lessons tab in Chromium: grid, lesson detail with learned marks, and
// the quiz on the page clock, for Japanese, English and French.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { launch, openApp, ensureBuilt, standInHost, SCREENSHOT_DIR } from './browser.mjs';
import { MULTILANG } from '../../ui/src/content/multilang.js';
import { faDigits, faCount } from '../../ui/src/widgets/text.js';
import { percentOf } from '../../ui/src/views/quiz/rules.js';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const LANG_NAMES = { ja: 'ژاپنی', en: 'انگلیسی', fr: 'فرانسوی' };
const category = (lang, id) => MULTILANG[lang].categories.find((c) => c.id === id);
const keyOf = (lang, id, w) => `lesson:${lang}:${id}:${w.word}`;
// Local storage holding learned marks for `words` of a category.
const marks = (lang, id, words) => JSON.stringify(Object.fromEntries(words.map((w) => [keyOf(lang, id, w), true])));

// Opens the page on the lessons tab with the page clock installed and held.
async function openLessons({ lang = 'en', storage = {}, host = false, viewport } = {}) {
  const app = await openApp({
    browser,
    viewport,
    storage: host ? storage : { vl_learning_lang: lang, ...storage },
    host: host ? standInHost : undefined,
    hostArg: host ? { init: { learning_lang: lang } } : undefined,
  });
  // The fake clock starts at a known time, so holding it a little later is
  // always ahead of it, however slowly the machine gets there.
  const t0 = Date.now();
  await app.page.clock.install({ time: t0 });
  await app.page.clock.pauseAt(t0 + 10000);
  await app.page.click('#tab-strip [data-tab="lessons"]');
  return app;
}

const screen = (page) => page.evaluate(() => {
  const box = document.getElementById('lessons-inner');
  if (box.querySelector('.lessons-grid')) return 'grid';
  if (box.querySelector('.quiz-results')) return 'results';
  if (box.querySelector('.quiz-card')) return 'quiz';
  if (box.querySelector('.word-cards')) return 'detail';
  return 'empty';
});

// The question on screen: word, status line, bar width, options, feedback.
const question = (page) => page.evaluate(() => ({
  word: document.querySelector('.quiz-word')?.textContent,
  status: document.querySelector('.quiz-status')?.textContent,
  bar: document.querySelector('.quiz-card .fill')?.style.width,
  options: [...document.querySelectorAll('.quiz-opt')].map((b) => ({
    word: b.dataset.word, fa: b.querySelector('.quiz-opt-fa').textContent, cls: b.className,
    // an option shows its key and the Persian meaning, nothing else
    text: b.textContent,
  })),
  feedback: document.getElementById('quiz-feedback')?.textContent,
  live: document.getElementById('quiz-feedback')?.getAttribute('aria-live'),
}));

const optionFor = (page, word) => page.locator(`.quiz-opt[data-word="${word}"]`);
async function answer(page, right) {
  const q = await question(page);
  const pick = q.options.findIndex((o) => (o.word === q.word) === right);
  await page.locator('.quiz-opt').nth(pick).click();
  return q;
}

test('grid, detail and learned marks in Japanese, English and French', async () => {
  for (const lang of ['ja', 'en', 'fr']) {
    const data = MULTILANG[lang];
    const c = data.categories[0];
    const n = c.words.length;
    const { page, errors, close } = await openLessons({ lang, host: true });
    try {
      assert.equal(await page.locator('.lessons-title').textContent(), ` درس‌های واژگان · ${LANG_NAMES[lang]}`);
      assert.equal(await page.locator('.lesson-card').count(), data.categories.length, lang);
      const card = page.locator(`.lesson-card[data-id="${c.id}"]`);
      assert.equal(await card.locator('.lesson-card-foot').textContent(), `${faDigits(n)} کلمهشروع ←`);
      assert.equal(await card.locator('.lesson-card-body').textContent(), `${c.title_fa}${c.title_en}`);

      await card.click();
      assert.equal(await screen(page), 'detail');
      assert.equal(await page.locator('.word-card').count(), n);
      const w = c.words[1];
      const second = page.locator('.word-card').nth(1);
      assert.equal(await second.locator('.word-kana').textContent(), w.word);
      // English: the English meaning is the word itself and is not repeated.
      assert.equal(await second.locator('.word-meanings').textContent(),
        lang === 'en' ? w.meaning_fa : `${w.meaning_en} · ${w.meaning_fa}`);
      if (lang === 'en') {
        assert.equal(await page.locator('.word-meaning-en, .word-example-en').count(), 0, 'no English line repeats an English word');
      }
      assert.equal(await page.locator('.lesson-header-count .num').textContent(), faCount(0, n));

      await second.locator('.word-learned-btn').click();
      assert.equal(await page.locator('.word-card.learned').count(), 1);
      assert.equal(await page.locator('.word-card').nth(1).locator('.word-learned-btn').getAttribute('aria-pressed'), 'true');
      assert.equal(await page.locator('.lesson-header-count .num').textContent(), faCount(1, n));
      assert.equal(await page.locator('.lesson-progress-bar .fill').evaluate((e) => e.style.width), `${percentOf(1, n)}%`);
      assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('vl_lesson_progress'))), { [keyOf(lang, c.id, w)]: true });

      // Both speech buttons speak in the learning language (through the host here).
      await page.locator('.word-card').nth(1).locator('.word-audio-btn').first().click();
      await page.locator('.word-card').nth(1).locator('.word-example .word-audio-btn').click();
      const spoken = await page.evaluate(() => window.__hostCalls.filter((x) => x[0] === 'vlFetchTTS').map((x) => x.slice(1)));
      assert.deepEqual(spoken, [[w.word, lang], [w.example, lang]]);

      await page.click('#lesson-back');
      assert.equal(await screen(page), 'grid');
      assert.equal(await card.locator('.lesson-progress-tag').textContent(), faCount(1, n));
      assert.equal(await page.locator('.lesson-progress-tag').count(), 1, 'only this lesson has a tag');

      // The mark is kept in local storage and comes back with the page.
      await page.reload();
      await page.click('#tab-strip [data-tab="lessons"]');
      assert.equal(await page.locator(`.lesson-card[data-id="${c.id}"] .lesson-progress-tag`).textContent(), faCount(1, n));
      // The lesson word marks are not vocabulary progress: nothing went to the host's file.
      assert.equal(await page.evaluate(() => window.__hostCalls.filter((x) => x[0] === 'vlSaveProgress').length), 0);
      assert.deepEqual(errors, []);
    } finally { await close(); }
  }
});

test('the banner appears with the last word learned and goes when any word is unmarked', async () => {
  const c = category('en', 'colors');
  const n = c.words.length;
  const { page, errors, close } = await openLessons({ storage: { vl_lesson_progress: marks('en', 'colors', c.words.slice(0, -1)) } });
  try {
    await page.click('.lesson-card[data-id="colors"]');
    assert.equal(await page.locator('.lesson-complete').count(), 0);
    assert.equal(await page.locator('.lesson-header-count .num').textContent(), faCount(n - 1, n));

    await page.locator('.word-learned-btn').last().click();
    assert.equal(await page.locator('.lesson-complete').textContent(), ' آفرین! همه‌ی کلمات این درس را یاد گرفتی.');
    assert.equal(await page.locator('.lesson-header-count .num').textContent(), faCount(n, n));
    assert.equal(await page.locator('.lesson-progress-bar .fill').evaluate((e) => e.style.width), '100%');

    await page.locator('.word-learned-btn').nth(3).click();
    assert.equal(await page.locator('.lesson-complete').count(), 0);
    assert.equal(await page.locator('.word-card.learned').count(), n - 1);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('cards in view are drawn in the first frame, the rest right after; the grid shown again has every current count', async () => {
  const c = category('en', 'verbs');
  const n = c.words.length;
  const { page, errors, close } = await openLessons({ storage: { vl_lesson_progress: marks('en', 'verbs', c.words.slice(0, 2)) } });
  try {
    // Clicks `sel` and reads which cards have their content drawn: in the
    // same task, then again once a few frames have passed (real time; the
    // page clock is held).
    const drawnAfterClick = async (sel) => {
      const state = (sel) => page.evaluate((sel) => {
        if (sel) document.querySelector(sel).click();
        const box = document.getElementById('lessons-inner');
        const view = box.getBoundingClientRect();
        return [...box.querySelectorAll('.lesson-card, .word-card')].map((x) => {
          const r = x.getBoundingClientRect();
          return { inView: r.top < view.bottom && r.bottom > view.top, drawn: x.firstElementChild.checkVisibility() };
        });
      }, sel);
      const first = await state(sel);
      await new Promise((r) => setTimeout(r, 300));
      const later = await state(null);
      assert.ok(first.length > 0 && first.every((x) => x.drawn || !x.inView), `${sel}: every card in view is drawn at once`);
      assert.ok(first.some((x) => !x.drawn), `${sel}: cards out of view wait`);
      assert.ok(later.every((x) => x.drawn), `${sel}: every card is drawn after the first frame`);
    };
    const tag = () => page.locator('.lesson-card[data-id="verbs"] .lesson-progress-tag');
    assert.equal(await tag().textContent(), faCount(2, n));

    await drawnAfterClick('.lesson-card[data-id="verbs"]');
    for (const i of [0, 1]) await page.locator('.word-learned-btn').nth(i).click();
    await drawnAfterClick('#lesson-back');
    assert.equal(await tag().count(), 0, 'no tag once nothing is learned');
    assert.equal(await page.locator('.lesson-card').count(), MULTILANG.en.categories.length);

    await page.click('.lesson-card[data-id="verbs"]');
    await page.locator('.word-learned-btn').nth(5).click();
    await page.click('#lesson-back');
    assert.equal(await tag().textContent(), faCount(1, n));
    assert.equal(await page.locator('.lesson-progress-tag').count(), 1);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('a quiz of ten distinct words: first click answers, 1300 ms step, score and verdict, nothing stored', async () => {
  const c = category('en', 'numbers');
  assert.ok(c.words.length > 10);
  const { page, errors, close } = await openLessons({ host: true });
  try {
    await page.click('.lesson-card[data-id="numbers"]');
    await page.click('#lesson-quiz-btn');
    const asked = [];
    let score = 0;
    for (let i = 0; i < 10; i++) {
      const q = await question(page);
      asked.push(q.word);
      assert.equal(q.status, `سؤال ${faDigits(i + 1)} از ۱۰ · امتیاز: ${faDigits(score)}`);
      assert.equal(q.bar, `${i * 10}%`);
      assert.equal(q.options.length, 4);
      assert.equal(new Set(q.options.map((o) => o.word)).size, 4);
      assert.equal(q.options.filter((o) => o.word === q.word).length, 1);
      // The English word on show is never printed in an option.
      for (const o of q.options) assert.ok(!o.text.toLowerCase().includes(o.word.toLowerCase()), `${o.text} gives ${o.word} away`);
      assert.equal(q.live, 'polite');
      assert.equal(q.feedback, '');
      const right = i !== 1 && i !== 4;
      if (i === 0) {
        // A double click on the right option counts once.
        await optionFor(page, q.word).dblclick();
      } else {
        await answer(page, right);
      }
      score += right ? 1 : 0;
      const after = await question(page);
      const correct = q.options.find((o) => o.word === q.word);
      if (right) {
        assert.equal(after.feedback, ' درست!');
        assert.match(after.options.find((o) => o.word === q.word).cls, /\bchosen\b.*\bcorrect\b|\bcorrect\b.*\bchosen\b/);
      } else {
        assert.equal(after.feedback, `پاسخ صحیح: ${correct.fa}`);
        assert.equal(after.options.filter((o) => /\bwrong\b/.test(o.cls)).length, 1);
        assert.equal(after.options.filter((o) => /\bcorrect\b/.test(o.cls)).length, 1);
        // A second click on the same question changes nothing.
        await optionFor(page, q.word).click({ force: true });
        assert.deepEqual(await question(page), after);
      }
      await page.clock.runFor(1299);
      assert.equal((await question(page)).status, q.status, 'still on the answered question');
      await page.clock.runFor(1);
    }
    assert.equal(new Set(asked).size, 10);
    assert.equal(await screen(page), 'results');
    assert.equal(await page.locator('.quiz-score').textContent(), faCount(8, 10));
    assert.equal(await page.locator('.quiz-verdict').textContent(), 'عالی!');
    assert.equal(await page.locator('.quiz-percent').textContent(), '۸۰٪');
    assert.equal(await page.evaluate(() => localStorage.getItem('vl_lesson_progress')), null);
    // No lesson progress: what the quiz saves are its answers as review
    // cards (word → meaning), one per word asked, the entries untouched.
    const saved = await page.evaluate(() => window.__hostCalls.filter((x) => x[0] === 'vlSaveProgress').map((x) => JSON.parse(x[1])).at(-1));
    assert.deepEqual(saved.entries, {});
    const cards = Object.keys(saved.review).filter((k) => !k.startsWith('@'));
    assert.equal(cards.length, 10);
    assert.ok(cards.every((k) => k.endsWith('|meaning')), cards.join(' '));

    await page.click('#quiz-restart');
    const again = await question(page);
    assert.equal(again.status, 'سؤال ۱ از ۱۰ · امتیاز: ۰');
    await page.click('#quiz-back');
    assert.equal(await screen(page), 'detail');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('options sharing a Persian meaning are judged by word; a lesson of three words has no quiz; a repeated word shares its mark', async () => {
  const { page, errors, close } = await openLessons({ lang: 'fr' });
  try {
    // A small lesson where "bonjour" and "salut" both mean "سلام".
    await page.evaluate(() => {
      const cats = window.MULTILANG.fr.categories;
      const g = cats.find((c) => c.id === 'greetings');
      const pick = (word) => ({ ...g.words.find((w) => w.word === word) });
      g.words = [pick('bonjour'), { ...pick('salut'), meaning_fa: 'سلام' }, pick('bonsoir'), pick('au revoir')];
      const colors = cats.find((c) => c.id === 'colors');
      colors.words = colors.words.slice(0, 3);
      // A lesson holding one word twice: both entries share one mark.
      const time = cats.find((c) => c.id === 'time');
      time.words = [pick('bonjour'), time.words[0], { ...pick('bonjour'), meaning_fa: 'روز بخیر' }, time.words[1]];
    });
    await page.click('.lesson-card[data-id="colors"]');
    assert.equal(await page.locator('#lesson-quiz-btn').count(), 0);
    await page.click('#lesson-back');
    await page.click('.lesson-card[data-id="time"]');
    await page.locator('.word-learned-btn').first().click();
    assert.deepEqual(await page.locator('.word-card').evaluateAll((c) => c.map((x) => x.classList.contains('learned'))), [true, false, true, false]);
    assert.equal(await page.locator('.lesson-header-count .num').textContent(), faCount(2, 4));
    assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('vl_lesson_progress'))), { 'lesson:fr:time:bonjour': true });
    await page.locator('.word-learned-btn').nth(2).click();
    assert.equal(await page.locator('.word-card.learned').count(), 0);
    await page.click('#lesson-back');
    await page.click('.lesson-card[data-id="greetings"]');
    await page.click('#lesson-quiz-btn');
    const seen = new Set();
    for (let i = 0; i < 4; i++) {
      const q = await question(page);
      seen.add(q.word);
      assert.deepEqual(q.options.map((o) => o.word).sort(), ['au revoir', 'bonjour', 'bonsoir', 'salut']);
      if (q.word === 'bonjour' || q.word === 'salut') {
        // Choose the other word with the same meaning: wrong, and only the asked word is marked right.
        const other = q.word === 'bonjour' ? 'salut' : 'bonjour';
        await optionFor(page, other).click();
        const after = await question(page);
        assert.equal(after.feedback, 'پاسخ صحیح: سلام');
        assert.match(after.options.find((o) => o.word === other).cls, /\bwrong\b/);
        assert.deepEqual(after.options.filter((o) => /\bcorrect\b/.test(o.cls)).map((o) => o.word), [q.word]);
      } else {
        await answer(page, true);
      }
      await page.clock.runFor(1300);
    }
    assert.equal(seen.size, 4);
    assert.equal(await page.locator('.quiz-score').textContent(), faCount(2, 4));
    assert.equal(await page.locator('.quiz-verdict').textContent(), 'باز تمرین کن.');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('leaving right after answering (back, Escape, another tab) never brings the quiz back', async () => {
  const { page, errors, close } = await openLessons();
  try {
    await page.click('.lesson-card[data-id="animals"]');
    for (const leave of ['back', 'escape', 'tab']) {
      await page.click('#lesson-quiz-btn');
      await answer(page, true);
      if (leave === 'back') await page.click('#quiz-back');
      else if (leave === 'escape') await page.keyboard.press('Escape');
      else {
        await page.click('#tab-strip [data-tab="home"]');
        await page.clock.runFor(1300);
        await page.click('#tab-strip [data-tab="lessons"]');
      }
      assert.equal(await screen(page), 'detail', leave);
      await page.clock.runFor(5000);
      assert.equal(await screen(page), 'detail', `${leave}: still the detail after the step time`);
      assert.equal(await page.locator('.lesson-title-fa').textContent(), category('en', 'animals').title_fa);
    }
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('a selected lesson the new language lacks drops back to the grid', async () => {
  assert.ok(category('en', 'phrases') && !category('ja', 'phrases'));
  const { page, errors, close } = await openLessons();
  try {
    await page.click('.lesson-card[data-id="phrases"]');
    await page.click('#tab-strip [data-tab="home"]');
    await page.click('#tab-strip [data-tab="lessons"]');
    assert.equal(await screen(page), 'detail', 'the open lesson survives a tab switch');
    await page.click('#tab-strip [data-tab="home"]');
    await page.click('#settings-btn');
    await page.click('#lang-btn');
    await page.locator('#lang-menu .dd-item[data-lang="ja"]').click();
    await page.click('#settings-close');
    await page.click('#tab-strip [data-tab="lessons"]');
    assert.equal(await screen(page), 'grid');
    assert.equal(await page.locator('.lessons-title').textContent(), ' درس‌های واژگان · ژاپنی');
    // The grid is now the remembered screen.
    await page.click('#tab-strip [data-tab="home"]');
    await page.click('#tab-strip [data-tab="lessons"]');
    assert.equal(await screen(page), 'grid');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('keyboard: cards and buttons by Enter, options by 1–4 in Latin or Persian digits, Enter or Space, Escape leaves', async () => {
  const { page, errors, close } = await openLessons();
  const active = () => page.evaluate(() => {
    const a = document.activeElement;
    return a ? (a.id || a.className) : null;
  });
  const chosen = () => page.locator('.quiz-opt').evaluateAll((b) => b.findIndex((x) => x.classList.contains('chosen')));
  // A Persian keyboard layout: the key is the Persian digit (the driver's
  // keyboard knows only the US layout, so the key event goes in through CDP).
  const cdp = await page.context().newCDPSession(page);
  const typePersianDigit = async (d) => {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: d, text: d });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: d });
  };
  try {
    await page.focus('.lesson-card[data-id="numbers"]');
    await page.keyboard.press('Enter');
    assert.equal(await screen(page), 'detail');
    assert.equal(await active(), 'lesson-back');
    // A star toggled from the keyboard keeps the focus.
    await page.focus('.word-learned-btn');
    await page.keyboard.press('Space');
    assert.equal(await page.locator('.word-learned-btn').first().getAttribute('aria-pressed'), 'true');
    assert.equal(await page.evaluate(() => document.activeElement === document.querySelector('.word-learned-btn')), true);
    await page.focus('#lesson-quiz-btn');
    await page.keyboard.press('Enter');
    assert.equal(await active(), 'quiz-opt', 'focus moves to the first option');
    const ring = await page.evaluate(() => getComputedStyle(document.activeElement).boxShadow);
    assert.notEqual(ring, 'none', 'the focused option shows a ring');

    // Keys wait while a dialog is open.
    await page.click('#settings-btn');
    await page.keyboard.press('1');
    assert.equal(await chosen(), -1);
    await page.click('#settings-close');
    await page.focus('.quiz-opt');

    const steps = [
      [() => page.keyboard.press('2'), 1],
      [() => typePersianDigit('۳'), 2],
      [async () => { for (let i = 0; i < 3; i++) await page.keyboard.press('Tab'); await page.keyboard.press('Enter'); }, 3],
      [() => page.keyboard.press('Space'), 0],
      [() => page.keyboard.press('Numpad4'), 3],
    ];
    for (const [press, want] of steps) {
      await press();
      assert.equal(await chosen(), want);
      await page.keyboard.press('1'); // already answered: ignored
      assert.equal(await chosen(), want);
      assert.notEqual((await question(page)).feedback, '');
      await page.clock.runFor(1300);
    }
    await page.keyboard.press('Escape');
    assert.equal(await screen(page), 'detail');
    assert.equal(await active(), 'lesson-quiz-btn');
    // Back on the grid the focus is on the card of the lesson just left.
    await page.focus('#lesson-back');
    await page.keyboard.press('Enter');
    assert.equal(await screen(page), 'grid');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.id), 'numbers');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('screenshots: grid, detail, banner, right and wrong answers, results in every language, dark and light', async () => {
  await mkdir(SCREENSHOT_DIR, { recursive: true });
  const looks = [];
  for (const theme of ['dark', 'light']) for (const viewport of [{ width: 1280, height: 860 }, { width: 900, height: 700 }]) looks.push({ theme, viewport });
  for (const lang of ['ja', 'en', 'fr']) {
    const c = MULTILANG[lang].categories[0];
    const smallest = MULTILANG[lang].categories.reduce((a, b) => (b.words.length < a.words.length ? b : a));
    const storage = { vl_lesson_progress: JSON.stringify({ ...JSON.parse(marks(lang, c.id, c.words.slice(0, 3))), ...JSON.parse(marks(lang, smallest.id, smallest.words)) }) };
    const { page, errors, close } = await openLessons({ lang, storage });
    // Each screen in both themes and both window sizes.
    const shots = async (name) => {
      for (const { theme, viewport } of looks) {
        await page.evaluate((t) => { document.documentElement.dataset.theme = t; document.body.dataset.theme = t; }, theme);
        await page.setViewportSize(viewport);
        await page.screenshot({ path: join(SCREENSHOT_DIR, `lessons-${lang}-${theme}-${viewport.width}-${name}.png`) });
      }
    };
    try {
      await shots('grid');
      await page.click(`.lesson-card[data-id="${c.id}"]`);
      await shots('detail');
      await page.click('#lesson-back');
      await page.click(`.lesson-card[data-id="${smallest.id}"]`);
      assert.equal(await page.locator('.lesson-complete').count(), 1);
      await shots('complete');
      await page.click('#lesson-quiz-btn');
      for (let i = 0; i < Math.min(10, smallest.words.length); i++) {
        await answer(page, i % 3 !== 1);
        if (i < 2) await shots(i === 0 ? 'right' : 'wrong');
        await page.clock.runFor(1300);
      }
      await shots('results');
      assert.deepEqual(errors, []);
    } finally { await close(); }
  }
});
