// The vocabulary learn and practice views in real Chromium over the built
// document, with a stand-in host (English unless a test says otherwise).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { launch, openApp, ensureBuilt, standInHost, SCREENSHOT_DIR } from './browser.mjs';
import { wordTrace, traceOnCanvas, walkVocabViews } from './vocab-helpers.mjs';
import { faDigits } from '../../ui/src/widgets/text.js';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const open = ({ lang = 'en', theme = 'velmora', progress = {}, storage, viewport } = {}) =>
  openApp({ browser, host: standInHost, hostArg: { init: { learning_lang: lang, theme, progress } }, storage, viewport });

const key = (lang, cat, word, reading) => `vl:${lang}:${cat}:${word}:${reading}`;
const ONE = key('en', 'numbers', 'one', 'wun');
const TWO = key('en', 'numbers', 'two', 'too');
const THREE = key('en', 'numbers', 'three', 'three');
const FOUR = key('en', 'numbers', 'four', 'for');

const text = (page, sel) => page.locator(sel).first().evaluate((e) => e.textContent.trim());
const activeKeys = (page, list) => page.locator(`#${list} .vl-word-row.active`).evaluateAll((b) => b.map((x) => x.dataset.key));
// The marks in each word button of a column: [key, learned check?, star markers].
const marks = (page, list) => page.locator(`#${list} .vl-word-row`).evaluateAll((b) => Object.fromEntries(
  b.map((x) => [x.dataset.key, [!!x.querySelector('.vl-learned-mark'), [...x.querySelectorAll('.vl-practice-stars')].map((m) => m.textContent)]])));
// Tags the column's first child; still tagged means the column was not rebuilt.
const tagColumn = (page, id) => page.evaluate((i) => { document.getElementById(i).firstElementChild.__tag = 1; }, id);
const columnTagged = (page, id) => page.evaluate((i) => document.getElementById(i).firstElementChild.__tag === 1, id);

async function chooseLanguage(page, lang) {
  await page.click('#settings-btn');
  await page.click('#lang-btn');
  await page.click(`#lang-menu .dd-item[data-lang="${lang}"]`);
  await page.click('#settings-close');
}

test('learn, letters: first entry is "a" with 2 strokes; small and capital letters are separate selections; tiles work from the keyboard', async () => {
  const { page, errors, close } = await open();
  try {
    await page.click('.tab-btn[data-tab="learn"]');
    const view = () => page.evaluate(() => ({
      mode: [...document.querySelectorAll('#learn-group-list .vl-mode-btn.active')].map((b) => b.dataset.mode),
      active: [...document.querySelectorAll('#learn-group-list .vl-letter-tile.active')].map((b) => b.dataset.letter),
      box: document.querySelector('#learn-detail .vl-letter-box')?.textContent,
      badge: document.querySelector('#learn-detail .vl-count-badge')?.textContent,
      note: document.querySelector('#learn-detail .vl-note p')?.textContent,
      animator: !!document.querySelector('#vl-learn-letter-animator canvas'),
      toggle: document.getElementById('learn-script-toggle').style.display,
    }));
    assert.deepEqual(await view(), {
      mode: ['letters'], active: ['a'], box: 'a', badge: '2 strokes',
      note: 'این حرف با ۲ حرکت نوشته می‌شود. انیمیشن را ببین و بعد در تب «تمرین» خودت آن را روی بوم بکش.',
      animator: true, toggle: 'none',
    });
    assert.equal(await page.locator('#learn-group-list .vl-letter-tile').count(), 52, 'no accented letters in English');
    for (const [letter, badge, n] of [['A', '2 strokes', '۲'], ['c', '1 stroke', '۱'], ['k', '3 strokes', '۳'], ['a', '2 strokes', '۲']]) {
      await page.click(`#learn-group-list .vl-letter-tile[data-letter="${letter}"]`);
      const v = await view();
      assert.deepEqual([v.active, v.box, v.badge, v.note.includes(` ${n} `)], [[letter], letter, badge, true], letter);
    }
    // the learn detail speaks the letter; the click stops at the button
    await page.evaluate(() => document.getElementById('learn-detail').addEventListener('click', () => { window.__panelClicks = (window.__panelClicks || 0) + 1; }));
    await page.click('#learn-detail [data-audio]');
    assert.deepEqual(await page.evaluate(() => [window.__hostCalls.filter((c) => c[0] === 'vlFetchTTS').map((c) => c.slice(1)), window.__panelClicks || 0]), [[['a', 'en']], 0]);

    // keyboard: arrows move along the alphabet, Enter selects and focus stays on the chosen tile, visibly
    await page.focus('#learn-group-list .vl-letter-tile[data-letter="a"]');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    const focus = await page.evaluate(() => ({ letter: document.activeElement.dataset.letter, outline: getComputedStyle(document.activeElement).outlineStyle }));
    assert.deepEqual(focus, { letter: 'h', outline: 'solid' });
    assert.deepEqual((await view()).active, ['h']);

    // the kana view writes into the same column: back in English the letters are built again
    await page.click('.tab-btn[data-tab="lessons"]');
    await chooseLanguage(page, 'ja');
    await page.click('.tab-btn[data-tab="learn"]');
    assert.equal(await page.locator('#learn-group-list .vl-letter-tile').count(), 0);
    await page.click('.tab-btn[data-tab="lessons"]');
    await chooseLanguage(page, 'en');
    await page.click('.tab-btn[data-tab="learn"]');
    assert.equal(await page.locator('#learn-group-list .vl-letter-tile').count(), 52);
    const back = await view();
    assert.deepEqual([back.active, back.box], [['h'], 'h'], 'the letter chosen before is kept');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('learn, words: first category with the prompt; the highlight moves without a rebuild; the drop-down works from the keyboard; a key from another language is not found', async () => {
  const { page, errors, close } = await open();
  try {
    await page.click('.tab-btn[data-tab="learn"]');
    await page.click('#learn-group-list .vl-mode-btn[data-mode="words"]');
    assert.equal(await text(page, '#vl-learn-cat-btn .text'), 'اعداد (۱-۲۰) — \u2066Numbers (1-20)\u2069 (۲۴)');
    assert.deepEqual(await activeKeys(page, 'learn-group-list'), []);
    assert.equal(await text(page, '#learn-detail'), 'یک کلمه را از فهرست انتخاب کن.');

    await tagColumn(page, 'learn-group-list');
    await page.click(`#learn-group-list .vl-word-row[data-key="${TWO}"]`);
    await page.click(`#learn-group-list .vl-word-row[data-key="${THREE}"]`);
    assert.deepEqual(await activeKeys(page, 'learn-group-list'), [THREE]);
    assert.equal(await columnTagged(page, 'learn-group-list'), true, 'the column was not rebuilt');
    const detail = await page.evaluate(() => ({
      box: document.querySelector('#learn-detail .vl-word-box').textContent,
      reading: document.querySelector('#learn-detail .vl-reading').textContent,
      badge: document.querySelector('#learn-detail .vl-count-badge').textContent,
      best: document.querySelector('#learn-detail .vl-best-badge'),
      animator: !!document.querySelector('#vl-learn-word-animator canvas'),
      audio: [...document.querySelectorAll('#learn-detail [data-audio]')].map((b) => [b.dataset.audio, b.title]),
    }));
    assert.deepEqual(detail, {
      box: 'three', reading: 'three', badge: '5 letters', best: null, animator: true,
      audio: [['three', 'تلفظ کلمه'], ['I drink three glasses of water a day.', 'تلفظ مثال']],
    });

    // the category drop-down from the keyboard: Enter opens it on the current entry, arrows move, Enter chooses
    await page.focus('#vl-learn-cat-btn');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'اعداد (۱-۲۰) — \u2066Numbers (1-20)\u2069 (۲۴)');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    assert.equal(await text(page, '#vl-learn-cat-btn .text'), 'حیوانات — \u2066Animals\u2069 (۲۵)');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'vl-learn-cat-btn', 'focus back on the drop-down');
    assert.equal(await text(page, '#learn-detail'), 'یک کلمه را از فهرست انتخاب کن.', 'a new category clears the word');
    assert.equal(await page.locator('#learn-group-list .vl-word-row').count(), 25);

    // a word chosen in English, then French chosen from the lessons tab (which keeps the selections)
    await page.click('#learn-group-list .vl-word-row >> nth=0');
    await page.click('.tab-btn[data-tab="lessons"]');
    await chooseLanguage(page, 'fr');
    await page.click('.tab-btn[data-tab="learn"]');
    assert.equal(await text(page, '#learn-detail'), 'کلمه‌ای پیدا نشد.');
    assert.deepEqual(await activeKeys(page, 'learn-group-list'), []);
    assert.equal(await text(page, '#vl-learn-cat-btn .text'), 'حیوانات — \u2066Animals\u2069 (۲۵)');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('progress marks: a word practised below the learned threshold has stars in practice and no check in learn; the best score badge', async () => {
  const progress = {
    [TWO]: { learned: false, stars: 1, last_score: 50, favorite: false },
    [THREE]: { learned: true, stars: 3, last_score: 70, favorite: false },
    [FOUR]: { learned: false, stars: 0, last_score: 0, favorite: true },
  };
  // a kept best above the last score, and one of a word whose progress is gone (reset)
  const storage = { vl_best_scores: JSON.stringify({ [THREE]: 92, [ONE]: 88 }) };
  const { page, errors, close } = await open({ progress, storage });
  try {
    await page.click('.tab-btn[data-tab="learn"]');
    await page.click('#learn-group-list .vl-mode-btn[data-mode="words"]');
    const learn = await marks(page, 'learn-group-list');
    assert.deepEqual([learn[ONE], learn[TWO], learn[THREE], learn[FOUR]], [[false, []], [false, []], [true, []], [false, []]]);
    const badge = async (list, detail, k) => {
      await page.click(`#${list} .vl-word-row[data-key="${k}"]`);
      return page.evaluate((d) => document.querySelector(`#${d} .vl-best-badge`)?.textContent ?? null, detail);
    };
    assert.deepEqual([await badge('learn-group-list', 'learn-detail', TWO), await badge('learn-group-list', 'learn-detail', THREE),
      await badge('learn-group-list', 'learn-detail', FOUR), await badge('learn-group-list', 'learn-detail', ONE)],
    ['بهترین: ۵۰٪', 'بهترین: ۹۲٪', null, null]);
    assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('vl_best_scores'))), { [THREE]: 92 }, 'the orphaned best is dropped');

    await page.click('.tab-btn[data-tab="practice"]');
    const practice = await marks(page, 'practice-group-list');
    assert.deepEqual([practice[ONE], practice[TWO], practice[THREE], practice[FOUR]], [[false, []], [false, ['★']], [false, ['★★★']], [false, []]]);
    assert.equal(await badge('practice-group-list', 'practice-detail', THREE), 'بهترین: ۹۲٪');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('practice: first entry is "one" with its canvas; a faithful trace raising 1 star to 2 or more refreshes its one marker in place and keeps the drawing; a new category selects its first word', async () => {
  const progress = { [ONE]: { learned: false, stars: 1, last_score: 40, favorite: false }, [TWO]: { learned: false, stars: 2, last_score: 70, favorite: false } };
  const { page, errors, close } = await open({ progress });
  try {
    await page.click('.tab-btn[data-tab="practice"]');
    assert.deepEqual(await activeKeys(page, 'practice-group-list'), [ONE]);
    assert.equal(await text(page, '#practice-detail .vl-word-box'), 'one');
    assert.equal(await page.evaluate(() => document.getElementById('practice-script-toggle').style.display), 'none');
    assert.equal(await text(page, '#practice-detail .vl-best-badge'), 'بهترین: ۴۰٪');
    await page.waitForFunction(() => document.getElementById('dc-draw').__tracing);

    await tagColumn(page, 'practice-group-list');
    await page.evaluate(() => { document.getElementById('dc-container').__tag = 1; });
    await traceOnCanvas(page, wordTrace('one'));
    await page.click('#dc-check');
    const after = await page.evaluate((k) => {
      const c = document.getElementById('dc-draw');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let ink = 0;
      for (let i = 3; i < d.length; i += 4) if (d[i] > 40) ink++;
      return { sameCanvas: document.getElementById('dc-container').__tag === 1, ink, best: document.querySelector('#practice-detail .vl-best-badge').textContent, stored: JSON.parse(localStorage.getItem('vl_best_scores') || '{}')[k] };
    }, ONE);
    const rec = JSON.parse((await page.evaluate(() => window.__hostCalls.filter((c) => c[0] === 'vlSaveProgress').pop()[1]))).entries[ONE];
    assert.ok(rec.stars >= 2 && rec.learned === true, `a faithful trace earns at least 2 stars: ${JSON.stringify(rec)}`);
    const m = await marks(page, 'practice-group-list');
    assert.deepEqual([m[ONE], m[TWO]], [[false, ['★'.repeat(rec.stars)]], [false, ['★★']]], 'exactly one marker each');
    assert.equal(await columnTagged(page, 'practice-group-list'), true, 'the column was not rebuilt');
    assert.ok(after.sameCanvas && after.ink > 1000, 'the drawing stays');
    assert.deepEqual([after.best, after.stored], [`بهترین: ${faDigits(rec.last_score)}٪`, rec.last_score]);

    // a poorer second attempt: the last score drops, the badge keeps the best
    await page.click('#dc-clear');
    await traceOnCanvas(page, wordTrace('one').slice(0, 1));
    await page.click('#dc-check');
    const second = JSON.parse((await page.evaluate(() => window.__hostCalls.filter((c) => c[0] === 'vlSaveProgress').pop()[1]))).entries[ONE];
    assert.ok(second.last_score < rec.last_score, `${second.last_score} < ${rec.last_score}`);
    assert.equal(second.stars, rec.stars);
    assert.equal(await text(page, '#practice-detail .vl-best-badge'), `بهترین: ${faDigits(rec.last_score)}٪`);

    // another category: its first word at once, on a fresh desk with a wiped
    // canvas (the canvas element itself is kept for the next word)
    await page.click('#vl-practice-cat-btn');
    await page.click('#vl-practice-cat-menu .dd-item >> nth=2');
    const first = await page.evaluate(() => window.MULTILANG_getCategory('en', 'animals').words[0]);
    assert.deepEqual(await activeKeys(page, 'practice-group-list'), [key('en', 'animals', first.word, first.reading)]);
    assert.equal(await text(page, '#practice-detail .vl-word-box'), first.word);
    assert.deepEqual(await page.evaluate(() => {
      const c = document.getElementById('dc-draw');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let ink = 0;
      for (let i = 3; i < d.length; i += 4) if (d[i] > 40) ink++;
      return { desk: document.getElementById('dc-container').__tag, ink };
    }), { desk: undefined, ink: 0 });
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('a column kept across visits shows marks earned meanwhile: a word learnt in practice has its check in learn on return', async () => {
  const { page, errors, close } = await open();
  try {
    await page.click('.tab-btn[data-tab="learn"]');
    await page.click('#learn-group-list .vl-mode-btn[data-mode="words"]');
    await page.click(`#learn-group-list .vl-word-row[data-key="${TWO}"]`);
    assert.deepEqual((await marks(page, 'learn-group-list'))[ONE], [false, []]);
    await tagColumn(page, 'learn-group-list');
    await page.click('.tab-btn[data-tab="practice"]');
    await page.waitForFunction(() => document.getElementById('dc-draw')?.__tracing);
    await traceOnCanvas(page, wordTrace('one'));
    await page.click('#dc-check');
    await page.click('.tab-btn[data-tab="learn"]');
    assert.equal(await columnTagged(page, 'learn-group-list'), true, 'the column was kept');
    const m = await marks(page, 'learn-group-list');
    assert.deepEqual([m[ONE], m[TWO]], [[true, []], [false, []]]);
    assert.deepEqual(await activeKeys(page, 'learn-group-list'), [TWO]);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('a word detail laid over the last one equals one built afresh and speaks its own word once (French animals: words with and without a gender tag)', async () => {
  const { page, errors, close } = await open({ lang: 'fr' });
  try {
    const words = await page.evaluate(() => window.MULTILANG_getCategory('fr', 'animals').words.slice(0, 4).map((w) => [w.word, !!w.gender]));
    assert.deepEqual(words.map(([, g]) => g), [false, false, true, false], 'the walk passes a tag appearing and leaving');
    for (const [tab, cat] of [['learn', 2], ['practice', 2]]) {
      await page.click(`.tab-btn[data-tab="${tab}"]`);
      if (tab === 'learn') await page.click('#learn-group-list .vl-mode-btn[data-mode="words"]');
      await page.click(`#vl-${tab}-cat-btn`);
      await page.click(`#vl-${tab}-cat-menu .dd-item >> nth=${cat}`);
      for (let i = 0; i < words.length; i++) {
        await page.click(`#${tab}-group-list .vl-word-row >> nth=${i}`);
        const laid = await page.evaluate((t) => document.getElementById(`${t}-detail`).innerHTML, tab);
        await page.evaluate((t) => { document.getElementById(`${t}-detail`).innerHTML = ''; }, tab);
        await page.click(`#${tab}-group-list .vl-word-row >> nth=${i}`);
        const fresh = await page.evaluate((t) => document.getElementById(`${t}-detail`).innerHTML, tab);
        assert.equal(laid, fresh, `${tab} ${words[i][0]}`);
      }
      // the last word shown over the one before (fresh above): its speech buttons speak it, once
      await page.click(`#${tab}-group-list .vl-word-row >> nth=0`);
      await page.click(`#${tab}-group-list .vl-word-row >> nth=1`);
      await page.evaluate(() => { window.__hostCalls.length = 0; });
      await page.click(`#${tab}-detail .vl-head-side [data-audio]`);
      assert.deepEqual(await page.evaluate(() => window.__hostCalls.filter((c) => c[0] === 'vlFetchTTS').map((c) => c.slice(1))), [[words[1][0], 'fr']], tab);
    }
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('layout at 900×700, English dark and French light: long words fit their boxes, nothing sticks out', async () => {
  await mkdir(SCREENSHOT_DIR, { recursive: true });
  const viewport = { width: 900, height: 700 };
  for (const [lang, theme] of [['en', 'dark'], ['fr', 'light']]) {
    const { page, errors, close } = await open({ lang, theme, viewport });
    try {
      const found = await walkVocabViews(page, lang, async (view) => {
        if (view === 'learn-letters' && lang === 'fr') assert.equal(await text(page, '#learn-detail .vl-count-badge'), '3 strokes', 'é: e and its accent');
        if (view === 'learn-words' && lang === 'fr') {
          // shown with a no-break space before "?", spoken as stored
          assert.deepEqual(await page.evaluate(() => [document.querySelector('#learn-detail .vl-word-box').textContent, document.querySelector('#learn-detail [data-audio]').dataset.audio]),
            ["comment tu t'appelles\u00a0?", "comment tu t'appelles ?"]);
        }
        await page.screenshot({ path: join(SCREENSHOT_DIR, `vocab-${view}-${lang}-${theme}-900.png`) });
      });
      assert.deepEqual(found, { 'learn-letters': [], 'learn-words': [], practice: [] }, `${lang} ${theme}`);
      assert.deepEqual(errors, []);
    } finally { await close(); }
  }
});
