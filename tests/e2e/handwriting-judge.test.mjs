// The judge through real pointer input in Chromium (mouse events sent by the
// browser's input pipeline): a table of what a learner may write on the
// kana canvas and the verdict shown, and a fast stroke whose curve only
// survives in the coalesced pointer events.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { handwritingSession } from './pages/handwriting/harness.mjs';
import { handTrace, rng } from '../unit/handwriting-panel.mjs';
import { kanaReference } from '../../ui/src/handwriting/references.js';

const hw = handwritingSession();

const canvasBox = (page) => page.evaluate(() => {
  const b = document.getElementById('dc-draw').getBoundingClientRect();
  return { x: b.left, y: b.top, w: b.width };
});

// Draws strokes (logical units of the 400-unit canvas) with the mouse, one
// move at a time.
async function mouseStrokes(page, strokes) {
  const r = await canvasBox(page);
  const at = ([x, y]) => [r.x + (x / 400) * r.w, r.y + (y / 400) * r.w];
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

const checked = (page, ch) => page.evaluate((ch) => {
  document.getElementById('dc-check').click();
  return {
    rec: HW.state.progress[ch],
    stars: document.querySelectorAll('#dc-result .star.filled').length,
    stats: document.querySelector('#dc-result .stats').textContent,
    faults: [...document.querySelectorAll('#dc-result .stroke-faults li')].map((li) => li.textContent),
  };
}, ch);

test('kana canvas, real mouse input at ratio 2: the shape is judged, not the place', async () => {
  const { page, context, errors } = await hw.open(2);
  const moved = (strokes, k, dx, dy) => strokes.map((s) => s.map(([x, y]) => [200 + (x - 200) * k + dx, 200 + (y - 200) * k + dy]));
  const cases = [
    // asked, drawn strokes, stars [least, most], faults shown (a RegExp per line), stats
    ['な', moved(hand('な', 1), 0.8, 0.15 * 312, -0.1 * 312), [2, 3], [], /خط‌ها: ۴ از ۴/],
    ['ユ', hand('コ', 2), [0, 1], [/^خط [۱۲]: شکلش درست نیست$/], null],
    ['た', hand('た', 3).slice(0, 3), [0, 1], [/^خط ۴: کشیده نشد$/], /خط‌ها: ۳ از ۴/],
    ['い', [[...hand('い', 4)[0], ...hand('い', 4)[1]]], [0, 1], [/^خط ۱ و ۲ یکسره کشیده شد؛ جدا بنویس$/], /خط‌ها: ۰ از ۲/],
  ];
  for (const [ch, strokes, [lo, hi], faults, stats] of cases) {
    await page.evaluate((ch) => { HW.state.progress = {}; HW.mountPractice('kana', ch); }, ch);
    await mouseStrokes(page, strokes);
    const out = await checked(page, ch);
    const label = `${ch}: ${out.rec.lastScore} ${JSON.stringify(out.faults)}`;
    assert.ok(out.stars >= lo && out.stars <= hi, label);
    assert.equal(out.rec.stars, out.stars, label);
    assert.equal(out.rec.learned === true, out.stars >= 2, label);
    if (faults.length === 0) assert.deepEqual(out.faults, [], label);
    else assert.ok(faults.every((re) => out.faults.some((f) => re.test(f))), label);
    if (stats) assert.match(out.stats, stats, label);
  }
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
