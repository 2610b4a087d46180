// Drawing practice in Chromium: tracing, scribbling, empty checks, the
// off-path warning, and the word canvas with its list markers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { handwritingSession } from './pages/handwriting/harness.mjs';

const hw = handwritingSession();

const lastToast = (page) => page.evaluate(() => {
  const t = document.querySelector('#toast-container .toast:last-child');
  return t ? { cls: t.className, text: t.textContent } : null;
});

// Traces the guide row by row (every 8 logical units) with real mouse input.
async function traceWithMouse(page, logical) {
  const runs = await page.evaluate((l) => HW.guideRuns(8, l), logical);
  const r = await page.evaluate(() => { const b = document.getElementById('dc-draw').getBoundingClientRect(); return { x: b.left, y: b.top, w: b.width }; });
  const at = (x) => (x / logical) * r.w;
  for (const [x1, y, x2] of runs) {
    await page.mouse.move(r.x + at(x1), r.y + at(y));
    await page.mouse.down();
    await page.mouse.move(r.x + at(x2), r.y + at(y), { steps: 2 });
    await page.mouse.up();
  }
  return runs.length;
}

for (const dpr of [1, 2]) {
  test(`kana canvas at ratio ${dpr}: tracing the guide scores 3 stars, scribbling covers all but is inaccurate`, async () => {
    const { page, context, errors } = await hw.open(dpr);
    await page.evaluate(() => HW.mountPractice('kana', 'あ'));
    const size = await page.evaluate(() => HW.masksReady());
    assert.equal(size, 400 * dpr);

    if (dpr === 1) {
      assert.ok(await traceWithMouse(page, 400) > 10);
    } else {
      // pen input through dispatched pointer events
      await page.evaluate(() => { for (const [x1, y, x2] of HW.guideRuns(8, 400)) HW.pointerStroke([[x1, y], [x2, y]], 400, 'pen'); });
    }
    await page.click('#dc-check');
    const first = await page.evaluate(() => ({
      rec: HW.state.progress['あ'],
      result: document.getElementById('dc-result').textContent,
      stars: document.querySelectorAll('#dc-result .star.filled').length,
      rebuilt: window.__gridRebuilt,
      offPath: document.getElementById('dc-container').classList.contains('off-path'),
    }));
    assert.equal(first.rec.stars, 3);
    assert.equal(first.rec.learned, true);
    assert.ok(first.rec.lastScore >= 85, `score ${first.rec.lastScore}`);
    assert.equal(first.stars, 3);
    assert.match(first.result, /عالی! این کاراکتر را یاد گرفتی\./);
    assert.equal(first.rebuilt, 1);
    assert.equal(first.offPath, false);
    assert.match((await lastToast(page)).text, /^آفرین! 3 ستاره/);

    // the hint and the hidden guide change neither the masks nor the score
    await page.click('#dc-hint');
    await page.click('#dc-toggle-guide');
    await page.click('#dc-check');
    const again = await page.evaluate(() => ({ rec: HW.state.progress['あ'], hint: document.getElementById('dc-hint').className, op: document.getElementById('dc-guide').style.opacity }));
    assert.equal(again.rec.lastScore, first.rec.lastScore);
    assert.equal(again.hint, 'active');
    assert.equal(again.op, '0.15');

    // scribble over the whole canvas: full coverage, low accuracy; stars and learned kept
    await page.click('#dc-clear');
    assert.equal(await page.evaluate(() => document.getElementById('dc-result').innerHTML), '');
    await page.evaluate(() => { for (let y = 4; y < 400; y += 8) HW.pointerStroke([[2, y], [398, y]], 400, 'touch'); });
    await page.click('#dc-check');
    const scribble = await page.evaluate(() => ({ rec: HW.state.progress['あ'], text: document.getElementById('dc-result').textContent }));
    const [cov, acc] = scribble.text.match(/\d+(?=٪)/g).slice(1).map(Number);
    assert.ok(cov >= 99, `coverage ${cov}`);
    assert.ok(acc < 50, `accuracy ${acc}`);
    assert.ok(scribble.rec.lastScore < first.rec.lastScore);
    assert.equal(scribble.rec.stars, 3, 'stars never lowered');
    assert.equal(scribble.rec.learned, true);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('kana canvas: a check with nothing drawn records nothing; straying warns, leaving clears it', async () => {
  const { page, context, errors } = await hw.open(1);
  await page.evaluate(() => HW.mountPractice('kana', 'し'));
  await page.evaluate(() => HW.masksReady());
  await page.click('#dc-check');
  assert.deepEqual(await lastToast(page), { cls: 'toast error', text: 'هنوز چیزی نکشیدی!ابتدا کاراکتر را روی بوم رسم کن.' });
  assert.deepEqual(await page.evaluate(() => HW.state.progress), {});
  assert.equal(await page.evaluate(() => document.getElementById('dc-result').innerHTML), '');

  const warned = (p) => p.evaluate(() => document.getElementById('dc-container').classList.contains('off-path'));
  // along the left edge, far from the glyph: 3 misses are tolerated, the 4th warns
  await page.evaluate(() => HW.pointerStroke([[10, 10], [10, 22]], 400, 'pen', { keepDown: true }));
  assert.equal(await warned(page), false);
  await page.evaluate(() => HW.pointerStroke([[10, 22], [10, 40]], 400, 'pen', { keepDown: true }));
  assert.equal(await warned(page), true);
  await page.evaluate(() => {
    const c = document.getElementById('dc-draw');
    c.dispatchEvent(new PointerEvent('pointerleave', { pointerId: 7, pointerType: 'pen' }));
  });
  assert.equal(await warned(page), false);
  const tracing = () => page.evaluate(() => { const s = document.getElementById('dc-draw').__tracing; return { drawing: s.drawing, strokes: s.strokes.length, off: s.offPathCount }; });
  assert.deepEqual(await tracing(), { drawing: false, strokes: 1, off: 0 });
  // a single touch leaves a dot but no stroke
  await page.evaluate(() => HW.pointerStroke([[200, 200]], 400, 'touch'));
  assert.deepEqual(await tracing(), { drawing: false, strokes: 1, off: 0 });
  assert.deepEqual(errors, []);
  await context.close();
});

test('word canvas: a traced word is recorded under its key and the list marker is refreshed', async () => {
  const { page, context, errors } = await hw.open(1);
  const key = 'vl:en:animals:cat:';
  await page.evaluate((k) => {
    HW.state.progress = { 'あ': { learned: true, stars: 1, lastScore: 50, favorite: false }, [k]: { learned: false, stars: 1, lastScore: 50, favorite: true } };
    HW.mountPractice('word', { word: 'cat', key: k, lang: 'en' });
    const list = document.createElement('div');
    list.id = 'practice-group-list';
    list.innerHTML = `<button class="vl-word-row" data-key="${k}" style="position:relative">cat<span class="vl-practice-stars">★</span></button>` +
      '<button class="vl-word-row" data-key="vl:en:animals:dog:">dog</button>';
    document.body.appendChild(list);
  }, key);
  await page.evaluate(() => HW.masksReady());
  await page.click('#dc-check');
  assert.equal((await lastToast(page)).text, 'هنوز چیزی نکشیدی!ابتدا کلمه را روی بوم رسم کن.');

  const runs = await page.evaluate(() => { const r = HW.guideRuns(6, 380); for (const [x1, y, x2] of r) HW.pointerStroke([[x1, y], [x2, y]], 380, 'mouse'); return r.length; });
  assert.equal(await page.evaluate(() => document.querySelector('#dc-container .stroke-counter .cur').textContent), String(runs));
  await page.click('#dc-check');
  const out = await page.evaluate((k) => ({
    rec: HW.state.progress[k],
    kana: HW.state.progress['あ'],
    markers: [...document.querySelectorAll('#practice-group-list .vl-word-row')].map((b) => [...b.querySelectorAll('.vl-practice-stars')].map((m) => m.textContent)),
    result: document.getElementById('dc-result').textContent,
  }), key);
  assert.equal(out.rec.stars, 3);
  assert.equal(out.rec.learned, true);
  assert.equal(out.rec.favorite, true);
  assert.deepEqual(out.kana, { learned: true, stars: 1, lastScore: 50, favorite: false });
  assert.deepEqual(out.markers, [['★★★'], []]);
  assert.match(out.result, /عالی! این کلمه را یاد گرفتی\./);

  // straying shows the badge and the warning border; the end of the stroke hides them
  await page.evaluate(() => HW.pointerStroke([[8, 8], [8, 60]], 380, 'pen', { keepDown: true }));
  const warn = await page.evaluate(() => { const c = document.getElementById('dc-container'); return [c.style.borderColor, c.querySelector('.off-path-badge').style.display]; });
  assert.deepEqual(warn, ['rgb(185, 28, 28)', 'block']);
  await page.evaluate(() => document.getElementById('dc-draw').dispatchEvent(new PointerEvent('pointerup', { pointerId: 7 })));
  const calm = await page.evaluate(() => { const c = document.getElementById('dc-container'); return [c.style.borderColor, c.querySelector('.off-path-badge').style.display]; });
  assert.deepEqual(calm, ['', 'none']);

  await page.click('#dc-clear');
  const cleared = await page.evaluate(() => [document.querySelector('.stroke-counter .cur').textContent, document.getElementById('dc-result').innerHTML]);
  assert.deepEqual(cleared, ['0', '']);
  assert.deepEqual(errors, []);
  await context.close();
});
