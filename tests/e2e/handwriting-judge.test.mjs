// The judge through real pointer input in Chromium (mouse events sent by the
// browser's input pipeline): a table of what a learner may write on the
// kana canvas, the verdict shown and whether the off-path warning came while
// drawing; a word with a look-alike letter; and a fast stroke whose curve
// only survives in the coalesced pointer events.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { handwritingSession } from './pages/handwriting/harness.mjs';
import { handTrace, rng } from '../unit/handwriting-panel.mjs';
import { kanaReference, wordReference } from '../../ui/src/handwriting/references.js';

const hw = handwritingSession();

const canvasBox = (page) => page.evaluate(() => {
  const b = document.getElementById('dc-draw').getBoundingClientRect();
  return { x: b.left, y: b.top, w: b.width };
});

// Draws strokes (logical units of the canvas, 400 for kana, 380 for words)
// with the mouse, one move at a time.
async function mouseStrokes(page, strokes, logical = 400) {
  const r = await canvasBox(page);
  const at = ([x, y]) => [r.x + (x / logical) * r.w, r.y + (y / logical) * r.w];
  for (const s of strokes) {
    await page.mouse.move(...at(s[0]));
    await page.mouse.down();
    for (const p of s.slice(1)) await page.mouse.move(...at(p));
    await page.mouse.up();
  }
}

const hand = (ch, seed) => {
  const ref = kanaReference(ch);
  const rand = rng(seed);
  return ref.strokes.map((m) => handTrace(m, ref.size, rand));
};

// Counts the times the off-path warning comes on while drawing: the kana
// canvas's container class, the word canvas's badge.
const countWarnings = (page) => page.evaluate(() => {
  const c = document.getElementById('dc-container');
  const badge = c.querySelector('.off-path-badge');
  window.__warnings = 0;
  const seen = () => { if (c.classList.contains('off-path') || (badge && badge.style.display === 'block')) window.__warnings++; };
  const watch = new MutationObserver(seen);
  watch.observe(c, { attributes: true, attributeFilter: ['class'] });
  if (badge) watch.observe(badge, { attributes: true, attributeFilter: ['style'] });
});
const warnings = (page) => page.evaluate(() => window.__warnings);

const checked = (page, ch) => page.evaluate((ch) => {
  document.getElementById('dc-check').click();
  return {
    rec: HW.state.progress[ch],
    stars: document.querySelectorAll('#dc-result .star.filled').length,
    stats: document.querySelector('#dc-result .stats').textContent,
    faults: [...document.querySelectorAll('#dc-result .stroke-faults li')].map((li) => li.textContent),
  };
}, ch);

test('kana canvas, real mouse input at ratio 2: the shape is judged, not the place, while drawing too', async () => {
  const { page, context, errors } = await hw.open(2);
  const moved = (strokes, k, dx, dy) => strokes.map((s) => s.map(([x, y]) => [200 + (x - 200) * k + dx, 200 + (y - 200) * k + dy]));
  // い with its second stroke a third of the size to the right of where
  // the first puts it
  const apart = hand('い', 5).map((s, i) => (i === 1 ? s.map(([x, y]) => [x + 0.35 * 312, y]) : s));
  const cases = [
    // asked, drawn strokes, stars [least, most], faults shown (a RegExp per
    // line), stats, the off-path warning while drawing (null: either)
    ['な', moved(hand('な', 1), 0.8, 0.15 * 312, -0.1 * 312), [2, 3], [], /خط‌ها: ۴ از ۴/, false],
    ['ふ', moved(hand('ふ', 6), 0.7, -0.12 * 312, 0.12 * 312), [2, 3], [], /خط‌ها: ۴ از ۴/, false],
    ['ユ', hand('コ', 2), [0, 1], [/^خط [۱۲]: شکلش درست نیست$/], null, null],
    ['た', hand('た', 3).slice(0, 3), [0, 1], [/^خط ۴: کشیده نشد$/], /خط‌ها: ۳ از ۴/, false],
    ['い', [[...hand('い', 4)[0], ...hand('い', 4)[1]]], [0, 1], [/^خط ۱ و ۲ یکسره کشیده شد؛ جدا بنویس$/], /خط‌ها: ۰ از ۲/, false],
    ['い', apart, [0, 1], [], null, true],
  ];
  for (const [ch, strokes, [lo, hi], faults, stats, warns] of cases) {
    await page.evaluate((ch) => { HW.state.progress = {}; HW.mountPractice('kana', ch); }, ch);
    await countWarnings(page);
    await mouseStrokes(page, strokes);
    const warned = await warnings(page);
    const out = await checked(page, ch);
    const label = `${ch}: ${out.rec.lastScore} ${JSON.stringify(out.faults)}, warned ${warned} times`;
    if (warns !== null) assert.equal(warned > 0, warns, label);
    assert.ok(out.stars >= lo && out.stars <= hi, label);
    assert.equal(out.rec.stars, out.stars, label);
    assert.equal(out.rec.learned === true, out.stars >= 2, label);
    if (faults.length === 0 && hi >= 2) assert.deepEqual(out.faults, [], label);
    else assert.ok(faults.every((re) => out.faults.some((f) => re.test(f))), label);
    if (stats) assert.match(out.stats, stats, label);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('word canvas, real mouse input: the word written lower and smaller passes unwarned; an h for the n is named', async () => {
  const { page, context, errors } = await hw.open(2);
  const key = 'vl:en:greetings:name:';
  await page.evaluate((key) => { HW.state.progress = {}; HW.mountPractice('word', { word: 'name', key, lang: 'en' }); }, key);
  const word = (w, seed) => {
    const ref = wordReference(w);
    const rand = rng(seed);
    return ref.strokes.map((m) => handTrace(m, ref.size, rand));
  };
  const cell = wordReference('name').size;
  const check = () => page.evaluate((key) => {
    document.getElementById('dc-check').click();
    return { rec: HW.state.progress[key], faults: [...document.querySelectorAll('#dc-result .stroke-faults li')].map((li) => li.textContent) };
  }, key);

  await countWarnings(page);
  await mouseStrokes(page, word('name', 3).map((s) => s.map(([x, y]) => [190 + (x - 190) * 0.8, 190 + (y - 190) * 0.8 + 0.3 * cell])), 380);
  assert.equal(await warnings(page), 0, 'no warning for the right word written lower and smaller');
  let out = await check();
  assert.ok(out.rec.stars >= 2, `${out.rec.lastScore} ${JSON.stringify(out.faults)}`);
  const stars = out.rec.stars;

  await page.click('#dc-clear');
  await mouseStrokes(page, word('hame', 4), 380);
  out = await check();
  assert.equal(out.rec.lastScore <= 67, true, `score ${out.rec.lastScore}`);
  assert.deepEqual(out.faults, ['حرف «n»: شکلش درست نیست']);
  assert.deepEqual([out.rec.stars, out.rec.learned], [stars, true], 'stars never fall, learned kept');
  assert.deepEqual(errors, []);
  await context.close();
});

for (const dpr of [1, 2]) {
  test(`a fast stroke at ratio ${dpr}: the browser coalesces the moves and the canvas keeps the curve`, async () => {
    const { page, context, errors } = await hw.open(dpr);
    await page.evaluate(() => {
      HW.mountPractice('kana', 'ろ');
      window.__moves = 0;
      document.getElementById('dc-draw').addEventListener('pointermove', () => { window.__moves++; });
    });
    const ref = kanaReference('ろ');
    const trace = handTrace(ref.strokes[0], ref.size, rng(9), { spacing: 4 });
    const r = await canvasBox(page);
    const at = ([x, y]) => ({ x: r.x + (x / 400) * r.w, y: r.y + (y / 400) * r.w });
    // the moves are sent without waiting for the page, as a fast hand
    // gives them: several arrive within one frame
    const cdp = await context.newCDPSession(page);
    const send = (type, p, buttons) => cdp.send('Input.dispatchMouseEvent', { type, ...p, button: 'left', buttons, clickCount: 1 });
    await send('mousePressed', at(trace[0]), 1);
    await Promise.all(trace.slice(1).map((p) => send('mouseMoved', at(p), 1)));
    await send('mouseReleased', at(trace.at(-1)), 0);
    const seen = await page.evaluate(() => ({ moves: window.__moves, kept: document.getElementById('dc-draw').__tracing.drawn[0].length }));
    assert.ok(seen.moves < trace.length / 2, `${seen.moves} pointermove events for ${trace.length} positions: not coalesced`);
    assert.ok(seen.kept >= trace.length - 1, `${seen.kept} points kept of ${trace.length}`);
    const out = await checked(page, 'ろ');
    assert.equal(out.stars, 3, `score ${out.rec.lastScore}`);
    assert.deepEqual(errors, []);
    await context.close();
  });
}
