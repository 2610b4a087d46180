// The review tab and the quiz's missed questions in Chromium, through real
// keys and clicks: due cards appear with their counts, a session answered by
// keyboard, a wrong answer scheduled sooner than a right one, the summary's
// counts; the quiz results list what was missed and retry it; screenshots of
// the review tab, a session and the results in dark and light, wide and small.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { launch, openApp, ensureBuilt, standInHost, SCREENSHOT_DIR } from './browser.mjs';
import { MULTILANG, multilangWordKey } from '../../ui/src/content/multilang.js';
import { faDigits } from '../../ui/src/widgets/text.js';
import { kanaReference } from '../../ui/src/handwriting/references.js';
import { handTrace, rng } from '../unit/handwriting-panel.mjs';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const DAY = 86400;
const nowSec = () => Math.floor(Date.now() / 1000);
// A card in review, due `days` from now (negative: overdue).
const reviewCard = (days, lapses = 0) =>
  `${nowSec() + days * DAY} 6.5 5.2 4 ${lapses} 2 ${nowSec() - 7 * DAY} 0 6`;

const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('vl_progress') || '{}'));
const dueOf = (text) => Number(text.split(' ')[0]);

async function openReview({ review, lang = 'ja', theme, viewport } = {}) {
  const storage = { vl_learning_lang: lang, vl_progress: JSON.stringify({ entries: {}, review }) };
  if (theme) storage.vl_theme = theme;
  const app = await openApp({ browser, storage, viewport });
  await app.page.click('#tab-strip [data-tab="review"]');
  return app;
}

// The card on screen: its kind and prompt, and the options with the right one.
const onScreen = (page) => page.evaluate(() => ({
  status: document.querySelector('.review-status')?.textContent,
  prompt: document.querySelector('.review-prompt')?.textContent,
  options: [...document.querySelectorAll('.review-opt')].map((b) => b.textContent.slice(1)),
}));

test('due kana come first with their counts; a session by keyboard; a miss comes back sooner and the summary counts', async () => {
  const review = {
    'あ|read': reviewCard(-2), 'い|read': reviewCard(-1, 3), 'う|read': reviewCard(5), '@limit': '0',
    // A word's writing card is graded on the word canvases, never asked here.
    'vl:ja:x:y:|write': reviewCard(-4),
  };
  const { page, errors, close } = await openReview({ review });
  try {
    assert.equal(await page.locator('#review-due-count').textContent(), faDigits(2));
    assert.match(await page.locator('.review-chips').textContent(), new RegExp(`خواندن کانا ${faDigits(2)}`));
    assert.equal(await page.locator('#review-new-count').count(), 0, 'no new cards with a limit of 0');
    // Home says the same.
    await page.click('#tab-strip [data-tab="home"]');
    assert.match(await page.locator('#home-review').textContent(), new RegExp(`${faDigits(2)} مورد برای مرور`));
    await page.click('#home-go-review');

    await page.focus('#review-start');
    await page.keyboard.press('Enter');
    // The most overdue first: あ, answered right with its digit key.
    let c = await onScreen(page);
    assert.match(c.prompt, /あ/);
    await page.keyboard.press(String(c.options.indexOf('a') + 1));
    assert.match(await page.locator('#review-feedback').textContent(), /درست/);
    await page.keyboard.press('Enter');
    // Then い: a wrong answer shows the right one.
    c = await onScreen(page);
    assert.match(c.prompt, /い/);
    const wrong = c.options.findIndex((o) => o !== 'i');
    await page.keyboard.press(String(wrong + 1));
    assert.match(await page.locator('#review-feedback').textContent(), /پاسخ درست: い i/);
    await page.keyboard.press('Enter');
    // The miss is asked again at the end; Space shows the answer this time.
    c = await onScreen(page);
    assert.match(c.prompt, /い/);
    await page.keyboard.press('Space');
    assert.match(await page.locator('#review-feedback').textContent(), /い/);
    await page.keyboard.press('Enter');

    assert.equal(await page.locator('#review-right').textContent(), faDigits(1));
    assert.equal(await page.locator('#review-wrong').textContent(), faDigits(2));
    const cards = (await stored(page)).review;
    assert.ok(dueOf(cards['い|read']) < dueOf(cards['あ|read']), 'the missed card is due sooner');
    assert.ok(dueOf(cards['あ|read']) > nowSec() + DAY, 'the right one waits days');
    assert.equal(cards['い|read'].split(' ')[4], '4', 'one more lapse (a miss while relearning is not another)');
    assert.equal(cards['う|read'], review['う|read'], 'cards not reviewed are kept as they were');

    await page.keyboard.press('Enter'); // back to the review tab from the summary
    assert.equal(await page.locator('#review-due-count').textContent(), faDigits(0));
    // The weakest first, with a way to review them.
    assert.match(await page.locator('.review-weak li').first().textContent(), /い/);
    await page.click('#review-weak-go');
    assert.match((await onScreen(page)).prompt, /い/);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

// Draws strokes given in the kana canvas's logical units (400) on the
// review's canvas with the mouse.
async function traceOnReview(page, strokes) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('review-dc-draw').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width };
  });
  const at = ([x, y]) => [r.x + (x / 400) * r.w, r.y + (y / 400) * r.w];
  for (const s of strokes) {
    await page.mouse.move(...at(s[0]));
    await page.mouse.down();
    for (const p of s.slice(1)) await page.mouse.move(...at(p));
    await page.mouse.up();
  }
}
const handOf = (ch, seed) => {
  const ref = kanaReference(ch);
  const rand = rng(seed);
  return ref.strokes.map((m) => handTrace(m, ref.size, rand));
};

test('the writing card of a kana is traced from memory in the session: the right kana waits days, another kana comes back soon', async () => {
  const review = { 'き|write': reviewCard(-2), 'か|write': reviewCard(-1), '@limit': '0' };
  const { page, errors, close } = await openReview({ review });
  try {
    assert.match(await page.locator('.review-chips').textContent(), new RegExp(`نوشتن کانا ${faDigits(2)}`));
    await page.click('#review-start');
    // き is asked by its sound and romaji, the canvas without its guide.
    let c = await onScreen(page);
    assert.match(c.prompt, /ki/);
    assert.doesNotMatch(c.prompt, /き/);
    assert.equal(await page.locator('#review-dc-guide-btn').getAttribute('aria-pressed'), 'false');
    // Checking an empty canvas asks for a drawing and grades nothing.
    await page.click('#review-dc-check');
    assert.equal(await page.locator('#review-next').isHidden(), true);
    // た has as many strokes as き: another kana, not remembered.
    await traceOnReview(page, handOf('た', 7));
    await page.click('#review-dc-check');
    assert.match(await page.locator('#review-feedback').textContent(), /پاسخ درست: き ki/);
    await page.keyboard.press('Enter');
    // か traced faithfully: right.
    c = await onScreen(page);
    assert.match(c.prompt, /ka/);
    await traceOnReview(page, handOf('か', 3));
    await page.click('#review-dc-check');
    assert.match(await page.locator('#review-feedback').textContent(), /درست/);
    assert.equal(await page.locator('#review-write-result .star.filled').count(), 3);
    await page.keyboard.press('Enter');
    // The missed き again at the end; Space shows it with its guide.
    c = await onScreen(page);
    assert.match(c.prompt, /ki/);
    await page.keyboard.press('Space');
    assert.equal(await page.locator('#review-dc-guide-btn').getAttribute('aria-pressed'), 'true');
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#review-right').textContent(), faDigits(1));
    assert.equal(await page.locator('#review-wrong').textContent(), faDigits(2));

    const saved = await stored(page);
    const cards = saved.review;
    assert.ok(dueOf(cards['か|write']) > nowSec() + DAY, 'the right one waits days');
    assert.ok(dueOf(cards['き|write']) < nowSec() + DAY, 'the wrong one comes back within the day');
    assert.equal(cards['き|write'].split(' ')[4], '1', 'one lapse');
    // The checks are kept with the kana's practice marks as well.
    assert.equal(saved.entries['か']?.stars, 3, JSON.stringify(saved.entries['か']));
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('with a host, home is painted before the course data and counts the cards from the init record', async () => {
  const review = { 'あ|read': reviewCard(-1), 'い|listen': reviewCard(-2), '@limit': '0' };
  const { page, errors, close } = await openApp({ browser, host: standInHost, hostArg: { init: { review } } });
  try {
    await page.locator('.hero-card').waitFor();
    await page.waitForFunction(() => /\d|[۰-۹]/.test(document.querySelector('#home-review')?.textContent || ''));
    assert.match(await page.locator('#home-review').textContent(), new RegExp(`${faDigits(2)} مورد برای مرور`));
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('new cards are limited per day and the limit is a setting kept with the cards', async () => {
  const { page, errors, close } = await openReview({ review: {} });
  try {
    assert.equal(await page.locator('#review-new-count').textContent(), faDigits(10));
    await page.fill('#review-new-limit', '3');
    await page.locator('#review-new-limit').dispatchEvent('change');
    await page.click('#tab-strip [data-tab="home"]');
    await page.click('#tab-strip [data-tab="review"]');
    assert.equal(await page.locator('#review-new-count').textContent(), faDigits(3));
    assert.equal((await stored(page)).review['@limit'], '3');
    await page.click('#review-start');
    for (let i = 0; i < 3; i++) {
      const c = await onScreen(page);
      if (c.options.length) await page.keyboard.press('1');
      else {
        await page.keyboard.press('Space');
        await page.keyboard.press('3');
      }
      if (await page.locator('#review-next:not([hidden])').count()) await page.keyboard.press('Enter');
    }
    await page.click('#tab-strip [data-tab="home"]');
    await page.click('#tab-strip [data-tab="review"]');
    assert.equal(await page.locator('#review-new-count').count(), 0, "today's new cards are used up");
    assert.equal((await stored(page)).review['@new'].split(' ')[1], '3');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('quiz results list each missed question with the right answer, retry them, and feed the scheduler', async () => {
  const lang = 'en';
  const cat = MULTILANG[lang].categories[0];
  const { page, errors, close } = await openApp({ browser, storage: { vl_learning_lang: lang } });
  try {
    const t0 = Date.now();
    await page.clock.install({ time: t0 });
    await page.clock.pauseAt(t0 + 10000);
    await page.click('#tab-strip [data-tab="lessons"]');
    await page.click(`.lesson-card[data-id="${cat.id}"]`);
    await page.click('#lesson-quiz-btn');
    const n = Math.min(10, cat.words.length);
    const missed = [];
    for (let i = 0; i < n; i++) {
      const word = await page.locator('.quiz-word').textContent();
      const words = await page.locator('.quiz-opt').evaluateAll((bs) => bs.map((b) => b.dataset.word));
      const pick = i < 3 ? words.findIndex((w) => w !== word) : words.indexOf(word);
      if (i < 3) missed.push(word);
      await page.keyboard.press(String(pick + 1));
      await page.clock.runFor(1400);
    }
    const items = page.locator('.quiz-missed-item');
    assert.equal(await items.count(), 3);
    for (let i = 0; i < 3; i++) {
      const w = cat.words.find((x) => x.word === missed[i]);
      const text = await items.nth(i).textContent();
      assert.ok(text.includes(w.word) && text.includes(w.meaning_fa), text);
    }
    const cards = (await stored(page)).review;
    for (const w of cat.words.filter((x) => missed.includes(x.word))) {
      assert.equal(cards[`${multilangWordKey(lang, cat.id, w)}|meaning`].split(' ')[5], '1', 'a missed word is learning');
    }
    assert.equal(Object.keys(cards).filter((k) => k.endsWith('|meaning')).length, n);
    // The retry is focused: Enter starts a quiz of the three.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'quiz-retry-missed');
    await page.keyboard.press('Enter');
    assert.match(await page.locator('.quiz-status').textContent(), new RegExp(`از ${faDigits(3)}`));
    assert.ok(missed.includes(await page.locator('.quiz-word').textContent()));
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('screenshots: the review tab, a session, its summary and quiz results, dark and light, wide and small', async () => {
  await mkdir(SCREENSHOT_DIR, { recursive: true });
  const review = { 'あ|read': reviewCard(-2), 'い|read': reviewCard(-1, 3), 'か|write': reviewCard(-1, 1), 'さ|listen': reviewCard(3, 2), 'ア|read': reviewCard(30) };
  for (const theme of ['velmora', 'light']) {
    for (const viewport of [{ width: 1280, height: 860 }, { width: 760, height: 560 }]) {
      const { page, errors, close } = await openReview({ review, theme, viewport });
      const shot = (name) => page.screenshot({ path: join(SCREENSHOT_DIR, `review-${theme}-${viewport.width}-${name}.png`) });
      try {
        await shot('overview');
        await page.locator('.review-overview').scrollIntoViewIfNeeded();
        await shot('chart');
        await page.click('#review-start');
        await shot('question');
        const c = await onScreen(page);
        if (c.options.length) await page.keyboard.press('1'); else { await page.keyboard.press('Space'); }
        await shot('feedback');
        await page.click('#review-end');
        await shot('summary');
        assert.deepEqual(errors, []);
      } finally { await close(); }
      // Quiz results with three missed words.
      const quiz = await openApp({ browser, viewport, storage: { vl_learning_lang: 'en', vl_theme: theme } });
      try {
        const qp = quiz.page;
        const t0 = Date.now();
        await qp.clock.install({ time: t0 });
        await qp.clock.pauseAt(t0 + 10000);
        await qp.click('#tab-strip [data-tab="lessons"]');
        await qp.click(`.lesson-card[data-id="${MULTILANG.en.categories[0].id}"]`);
        await qp.click('#lesson-quiz-btn');
        for (let i = 0; i < 10; i++) {
          const word = await qp.locator('.quiz-word').textContent();
          const words = await qp.locator('.quiz-opt').evaluateAll((bs) => bs.map((b) => b.dataset.word));
          await qp.keyboard.press(String((i % 3 === 1 ? words.findIndex((w) => w !== word) : words.indexOf(word)) + 1));
          await qp.clock.runFor(1400);
        }
        await qp.screenshot({ path: join(SCREENSHOT_DIR, `review-${theme}-${viewport.width}-quiz-results.png`) });
        assert.deepEqual(quiz.errors, []);
      } finally { await quiz.close(); }
    }
  }
});
