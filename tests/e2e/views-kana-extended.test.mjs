// The kana beyond the basic 92 in Chromium over the built document, as a
// learner reaches them: the set switch of the learn and practice grids
// (voiced, combinations, small っ and long vowels), the detail of each set
// with its rule and animation, a traced が scored, the listening rows with
// their set filter, search and run, the home counts per set, and
// screenshots of each new set in a dark and a light theme at two sizes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { launch, openApp, ensureBuilt, SCREENSHOT_DIR, holdClock } from './browser.mjs';
import { kanaReference } from '../../ui/src/handwriting/references.js';
import { densify } from '../fixtures/kana-trace.mjs';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const rec = (o) => ({ learned: false, stars: 0, lastScore: 0, favorite: false, ...o });
const open = ({ entries, theme, viewport, scripts } = {}) => {
  const storage = { vl_audio_mode: 'web' };
  if (entries) storage.vl_progress = JSON.stringify({ entries });
  if (theme) storage.vl_theme = theme;
  return openApp({ browser, storage, viewport, scripts });
};
const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('vl_progress') || '{"entries":{}}').entries);
const goTab = (page, tab) => page.click(`.tab-btn[data-tab="${tab}"]`);
const pickSet = (page, v, set) => page.click(`#${v}-group-list .kana-set-switch button[data-set="${set}"]`);

// What a kana view shows: its set, the groups and their tiles, the selection
// and the character in the detail pane.
const kanaView = (page, v) => page.evaluate((v) => ({
  set: document.querySelector(`#${v}-group-list .kana-set-switch button.active`)?.dataset.set,
  groups: [...document.querySelectorAll(`#${v}-group-list .group-block`)].map((g) =>
    [...g.querySelectorAll('.kana-tile')].map((t) => t.dataset.char).join(' ')),
  active: [...document.querySelectorAll(`#${v}-group-list .kana-tile.active`)].map((t) => t.dataset.char),
  detail: document.querySelector(v === 'learn' ? '#learn-detail .detail-glyph-box' : '#practice-detail .practice-header .glyph')?.textContent,
}), v);

test('learn: the set switch reaches each new set with its groups, rule, animation and examples; script and set go together', async () => {
  const { page, errors, close } = await open();
  try {
    await goTab(page, 'learn');
    const basic = await kanaView(page, 'learn');
    assert.equal(basic.set, 'basic');
    assert.equal(basic.groups.length, 11);
    assert.equal(await page.locator('#learn-group-list .set-rule').count(), 0, 'the basic grid has no rule box');

    const cases = [
      { set: 'voiced', script: 'hiragana', first: 'が', groups: ['が ぎ ぐ げ ご', 'ざ じ ず ぜ ぞ', 'だ ぢ づ で ど', 'ば び ぶ べ ぼ', 'ぱ ぴ ぷ ぺ ぽ'], strokes: 5, romaji: 'ga' },
      { set: 'combos', script: 'hiragana', first: 'きゃ', groupCount: 11, strokes: 7, romaji: 'kya' },
      { set: 'small', script: 'hiragana', first: 'っ', groups: ['っ', 'おう えい うう おお'], strokes: 1, romaji: 'double' },
      { set: 'small', script: 'katakana', first: 'ッ', groups: ['ッ', 'ー'], strokes: 3, romaji: 'double' },
      { set: 'combos', script: 'katakana', first: 'キャ', groupCount: 12, strokes: 5, romaji: 'kya' },
      { set: 'voiced', script: 'katakana', first: 'ガ', groupCount: 6, strokes: 4, romaji: 'ga' },
    ];
    for (const c of cases) {
      const script = await page.evaluate(() => document.querySelector('#learn-script-toggle button.active').dataset.script);
      if (script !== c.script) await page.click(`#learn-script-toggle button[data-script="${c.script}"]`);
      await pickSet(page, 'learn', c.set);
      const v = await kanaView(page, 'learn');
      assert.equal(v.set, c.set, c.first);
      if (c.groups) assert.deepEqual(v.groups, c.groups, c.first);
      else assert.equal(v.groups.length, c.groupCount, c.first);
      assert.deepEqual([v.active, v.detail], [[c.first], c.first], c.first);
      const detail = await page.evaluate(() => ({
        romaji: document.querySelector('#learn-detail .romaji-row .romaji').textContent,
        rule: document.querySelector('#learn-detail .rule-block')?.textContent ?? '',
        gridRule: document.querySelector('#learn-group-list .set-rule')?.textContent ?? '',
        strokes: document.querySelectorAll('#learn-stroke-animator .stroke-order-list li').length,
        counter: document.querySelector('#learn-stroke-animator .stroke-counter')?.textContent,
        combos: document.querySelectorAll('#learn-detail .combos-block').length,
      }));
      assert.equal(detail.romaji, c.romaji, c.first);
      assert.equal(detail.strokes, c.strokes, c.first);
      assert.ok(detail.rule.length > 40 && detail.rule === detail.rule.trim(), `${c.first}: the rule is explained`);
      assert.ok(detail.gridRule.length > 40, `${c.first}: the grid states the rule too`);
      assert.equal(detail.combos, 0, 'no reading drills beyond the basic kana');
    }
    // the rules name what they teach
    await pickSet(page, 'learn', 'voiced');
    assert.match(await page.locator('#learn-detail .rule-block').textContent(), /دَکوتِن/);

    // a switch of script keeps the set; the basic set comes back at ア
    await page.click('#learn-script-toggle button[data-script="hiragana"]');
    assert.deepEqual((await kanaView(page, 'learn')).active, ['が']);
    await pickSet(page, 'learn', 'basic');
    assert.deepEqual((await kanaView(page, 'learn')).active, ['あ']);

    // examples of a combination are course words with it
    await pickSet(page, 'learn', 'combos');
    await page.click('#learn-group-list .kana-tile[data-char="きょ"]');
    const words = await page.locator('#learn-detail .examples-list .word').allTextContents();
    assert.ok(words.length >= 2 && words.every((w) => w.includes('きょ')), words.join(' '));
    assert.ok(words.includes('きょう'), words.join(' '));

    // marking a new kana learned stores its own key beside the old ones
    await page.click('#learn-detail .learned-btn');
    await page.click('#learn-detail .fav-btn');
    assert.deepEqual((await stored(page))['きょ'], rec({ learned: true, favorite: true }));
    assert.equal(await page.locator('#learn-group-list .kana-tile[data-char="きょ"]').getAttribute('class'), 'kana-tile active learned favorited');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('an existing progress file loads unchanged, and the new sets show their own progress on the home view', async () => {
  const entries = {
    'あ': rec({ learned: true, stars: 3, lastScore: 90 }),
    'カ': rec({ stars: 1, lastScore: 50 }),
    'vl:en:animals:cat:kæt': rec({ learned: true }),
  };
  const { page, errors, close } = await open({ entries });
  try {
    const strip = () => page.evaluate(() => ({
      values: [...document.querySelectorAll('#home-progress .progress-value')].map((v) => v.textContent),
      sets: [...document.querySelectorAll('#home-progress .kana-set-row')].map((r) => [r.dataset.set, r.querySelector('.kana-set-value').textContent]),
    }));
    // before anything beyond the 92: the strip is as it was
    assert.deepEqual(await strip(), { values: ['۲ / ۹۲', '۴'], sets: [] });
    await goTab(page, 'learn');
    assert.equal(await page.locator('#learn-group-list .kana-tile[data-char="あ"]').getAttribute('class'), 'kana-tile active learned has-stars');
    await pickSet(page, 'learn', 'voiced');
    await page.click('#learn-detail .learned-btn');
    await goTab(page, 'home');
    assert.deepEqual(await strip(), {
      values: ['۳ / ۹۲', '۴'],
      sets: [['voiced', '۱ / ۵۱'], ['combos', '۰ / ۷۸'], ['small', '۰ / ۷']],
    });
    const saved = await stored(page);
    assert.deepEqual(Object.keys(saved).sort(), ['vl:en:animals:cat:kæt', 'あ', 'カ', 'が'].sort());
    for (const k of Object.keys(entries)) assert.deepEqual(saved[k], entries[k], k);
    assert.deepEqual(errors, []);
  } finally { await close(); }
  // a start with progress beyond the 92 shows home with its counts at once
  const again = await open({ entries: { ...entries, 'きょ': rec({ learned: true }), 'ー': rec({ stars: 2 }) } });
  try {
    const rows = await again.page.evaluate(() => [...document.querySelectorAll('#home-progress .kana-set-row .kana-set-value')].map((v) => v.textContent));
    assert.deepEqual(rows, ['۰ / ۵۱', '۱ / ۷۸', '۰ / ۷']);
    assert.deepEqual(again.errors, []);
  } finally { await again.close(); }
});

// Traces `ch` on the practice canvas with real mouse input along its own
// stroke medians, stroke by stroke.
async function traceKana(page, ch) {
  const r = await page.locator('#dc-draw').boundingBox();
  const at = ([x, y]) => [r.x + (x / 400) * r.width, r.y + (y / 400) * r.height];
  for (const line of kanaReference(ch).strokes) {
    const pts = densify(line);
    await page.mouse.move(...at(pts[0]));
    await page.mouse.down();
    for (const p of pts.slice(1)) await page.mouse.move(...at(p));
    await page.mouse.up();
  }
}

test('practice: a voiced kana and a combination are traced and scored like the basic ones, marks as strokes', async () => {
  const { page, errors, close } = await open({ theme: 'dark' });
  try {
    await goTab(page, 'practice');
    await pickSet(page, 'practice', 'voiced');
    assert.deepEqual((await kanaView(page, 'practice')).active, ['が']);
    assert.equal(await page.locator('#practice-stroke-list li').count(), 5);
    await traceKana(page, 'が');
    await page.click('#dc-check');
    const result = await page.evaluate(() => ({
      stars: document.querySelectorAll('#dc-result .star.filled').length,
      score: document.querySelector('#dc-result .score')?.textContent,
    }));
    assert.ok(result.stars >= 2, `が traced along its strokes: ${JSON.stringify(result)}`);
    const saved = (await stored(page))['が'];
    assert.equal(saved.stars, result.stars);
    assert.equal(saved.learned, true);
    assert.equal(await page.locator('#practice-group-list .kana-tile[data-char="が"]').getAttribute('class'), 'kana-tile active learned has-stars');
    await page.screenshot({ path: join(SCREENSHOT_DIR, 'kana-extended-practice-ga-dark-1280x860.png') });

    // only the base kana, without the marks, is not enough
    await page.click('#dc-clear');
    const strokes = kanaReference('が').strokes.slice(0, 3);
    const r = await page.locator('#dc-draw').boundingBox();
    for (const line of strokes) {
      const pts = densify(line).map(([x, y]) => [r.x + (x / 400) * r.width, r.y + (y / 400) * r.height]);
      await page.mouse.move(...pts[0]);
      await page.mouse.down();
      for (const p of pts.slice(1)) await page.mouse.move(...p);
      await page.mouse.up();
    }
    await page.click('#dc-check');
    const without = await page.locator('#dc-result .star.filled').count();
    assert.ok(without < result.stars, `か alone scores less than が: ${without}`);

    // a combination: its two kana, one after the other
    await pickSet(page, 'practice', 'combos');
    await page.click('#practice-group-list .kana-tile[data-char="しゃ"]');
    assert.equal(await page.locator('#practice-stroke-list li').count(), 4);
    await traceKana(page, 'しゃ');
    await page.click('#dc-check');
    assert.ok(await page.locator('#dc-result .star.filled').count() >= 2);
    assert.ok((await stored(page))['しゃ'].stars >= 2);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

// Runs in the page before its scripts: speech that ends 100 ms after it
// starts, every text recorded.
function speechFakes() {
  window.__spoken = [];
  let current = null;
  const synth = {
    getVoices: () => [{ lang: 'ja-JP', name: 'Kyoko' }],
    cancel() { const u = current; current = null; if (u) setTimeout(() => u.onerror?.({ error: 'interrupted' }), 0); },
    resume() {},
    addEventListener() {},
    speak(u) {
      window.__spoken.push(u.text);
      current = u;
      setTimeout(() => { u.onstart?.(); setTimeout(() => { if (current === u) current = null; u.onend?.(); }, 100); }, 10);
    },
  };
  Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
  window.SpeechSynthesisUtterance = class { constructor(text) { this.text = text; } };
}

async function choose(page, hostId, label) {
  await page.click(`#${hostId}-btn`);
  await page.locator(`#${hostId}-menu .dd-item`, { hasText: label }).click();
}

test('listening: rows of the new sets, a set filter, search by romaji, kana and meaning, single and sequential play', async () => {
  const { page, errors, close } = await open({ scripts: [[speechFakes]] });
  try {
    await page.clock.install();
    await holdClock(page);
    await goTab(page, 'audio');
    const rows = () => page.locator('#audio-tbody .glyph-cell').allTextContents();
    assert.equal((await rows()).length, 92 + 51 + 78 + 7, 'every kana of the course by default');
    const cases = [['پایه', 92], ['واکدار', 51], ['ترکیب‌ها', 78], ['تسوی کوچک و مصوت کشیده', 7]];
    for (const [label, n] of cases) {
      await choose(page, 'audio-set-filter', label);
      assert.equal((await rows()).length, n, label);
    }
    await choose(page, 'audio-set-filter', 'همه');
    const searches = [
      ['kya', ['きゃ', 'キャ']],
      ['ぎゅ', ['ぎゅ']],
      ['doubled', ['っ', 'ッ']],
      ['کشیده', null], // Persian hint: the long vowels
    ];
    for (const [q, want] of searches) {
      await page.fill('#audio-search', q);
      await page.clock.runFor(250);
      const got = await rows();
      if (want) assert.deepEqual(got, want, q);
      else assert.ok(['ー', 'おう', 'おお'].every((k) => got.includes(k)), `${q}: ${got.join(' ')}`);
    }
    // a row plays its kana; the shown rows play in sequence
    await page.fill('#audio-search', 'kya');
    await page.clock.runFor(250);
    await page.locator('#audio-tbody tr').first().locator('button').click();
    await page.clock.runFor(300);
    assert.deepEqual(await page.evaluate(() => window.__spoken), ['きゃ']);
    await page.click('#audio-play-shown');
    await page.clock.runFor(3000);
    assert.deepEqual(await page.evaluate(() => window.__spoken), ['きゃ', 'きゃ', 'キャ']);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('keyboard: the set switch and the new tiles work with Tab, Enter and Space', async () => {
  const { page, errors, close } = await open();
  try {
    await goTab(page, 'learn');
    await page.focus('#learn-group-list .kana-set-switch button[data-set="combos"]');
    await page.keyboard.press('Enter');
    assert.equal((await kanaView(page, 'learn')).set, 'combos');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.set), 'combos', 'the focus stays on the switch');
    await page.keyboard.press('Tab');                    // the next set
    await page.keyboard.press('Space');
    assert.equal((await kanaView(page, 'learn')).set, 'small');
    await page.focus('#learn-group-list .kana-tile[data-char="おう"]');
    await page.keyboard.press('Enter');
    assert.equal((await kanaView(page, 'learn')).detail, 'おう');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

// Each new set in learn, practice and listening, in a dark and a light
// theme at the window size and at 900 × 700: nothing overflows sideways.
test('screenshots of the new sets in a dark and a light theme at 1280 × 860 and 900 × 700', async () => {
  const sets = [['voiced', 'が'], ['combos', 'きゃ'], ['small', 'っ']];
  for (const theme of ['dark', 'light']) {
    for (const viewport of [{ width: 1280, height: 860 }, { width: 900, height: 700 }]) {
      const { page, errors, close } = await open({ theme, viewport });
      try {
        const size = `${theme}-${viewport.width}x${viewport.height}`;
        for (const [set, first] of sets) {
          for (const v of ['learn', 'practice']) {
            await goTab(page, v);
            await pickSet(page, v, set);
            assert.equal((await kanaView(page, v)).detail, first);
            const over = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
            assert.ok(over <= 0, `${v} ${set} ${size} overflows by ${over}px`);
            await page.screenshot({ path: join(SCREENSHOT_DIR, `kana-extended-${v}-${set}-${size}.png`) });
          }
        }
        await goTab(page, 'learn');
        await page.click('#learn-script-toggle button[data-script="katakana"]');
        await pickSet(page, 'learn', 'combos');
        await page.click('#learn-group-list .kana-tile[data-char="フォ"]');
        await page.screenshot({ path: join(SCREENSHOT_DIR, `kana-extended-learn-katakana-${size}.png`) });
        await goTab(page, 'audio');
        await choose(page, 'audio-set-filter', 'ترکیب‌ها');
        await page.screenshot({ path: join(SCREENSHOT_DIR, `kana-extended-listening-${size}.png`) });
        await goTab(page, 'guide');
        await page.locator('#guide-reading-key').scrollIntoViewIfNeeded();
        await page.screenshot({ path: join(SCREENSHOT_DIR, `kana-extended-guide-${size}.png`) });
        assert.deepEqual(errors, []);
      } finally { await close(); }
    }
  }
});
