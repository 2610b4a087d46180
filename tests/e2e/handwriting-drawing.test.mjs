// Drawing practice in Chromium with real pointer input: tracing judged
// stroke by stroke, mistakes named and marked, nothing recorded for a tap,
// the off-path warning, and the word canvas with its list markers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { handwritingSession } from './pages/handwriting/harness.mjs';
import { handTrace, rng } from '../unit/handwriting-panel.mjs';
import { kanaReference, wordReference } from '../../ui/src/handwriting/references.js';

const hw = handwritingSession();

// Clicks the check button and reads the toast it shows, in one task (so
// the toast cannot have expired meanwhile on a loaded machine).
const check = (page) => page.evaluate(() => {
  document.getElementById('dc-check').click();
  const t = document.querySelector('#toast-container .toast:last-child');
  return t ? { cls: t.className, text: t.textContent } : null;
});

// A hand tracing each median of the reference, with a fixed seed.
function traces(ref, seed) {
  const rand = rng(seed);
  return ref.strokes.map((m) => handTrace(m, ref.size, rand));
}

// Draws the strokes with dispatched pointer events (logical units).
const drawStrokes = (page, strokes, logical, pointerType) => page.evaluate(({ strokes, logical, pointerType }) => {
  for (const s of strokes) HW.pointerStroke(s, logical, pointerType);
}, { strokes, logical, pointerType });

const result = (page, key) => page.evaluate((k) => ({
  rec: HW.state.progress[k],
  text: document.getElementById('dc-result').textContent,
  stars: document.querySelectorAll('#dc-result .star.filled').length,
  faults: [...document.querySelectorAll('#dc-result .stroke-faults li')].map((li) => li.textContent),
  marks: (() => {
    const m = document.querySelector('#dc-container .dc-marks');
    if (!m) return 0;
    const d = m.getContext('2d').getImageData(0, 0, m.width, m.height).data;
    let n = 0;
    for (let i = 3; i < d.length; i += 4) if (d[i]) n++;
    return n;
  })(),
}), key);

for (const dpr of [1, 2]) {
  test(`kana canvas at ratio ${dpr}: a faithful trace earns 3 stars; a stroke drawn backwards is named and marked; stars never fall`, async () => {
    const { page, context, errors } = await hw.open(dpr);
    await page.evaluate(() => HW.mountPractice('kana', 'な'));
    assert.equal(await page.evaluate(() => document.getElementById('dc-draw').width), 400 * dpr);
    const ref = kanaReference('な');

    // mouse at ratio 1 (real mouse input), pen at ratio 2 (dispatched events)
    const faithful = traces(ref, 11 + dpr);
    if (dpr === 1) {
      const r = await page.evaluate(() => { const b = document.getElementById('dc-draw').getBoundingClientRect(); return { x: b.left, y: b.top, w: b.width }; });
      for (const s of faithful) {
        const at = ([x, y]) => [r.x + (x / 400) * r.w, r.y + (y / 400) * r.w];
        await page.mouse.move(...at(s[0]));
        await page.mouse.down();
        for (const p of s.slice(1)) await page.mouse.move(...at(p));
        await page.mouse.up();
      }
    } else {
      await drawStrokes(page, faithful, 400, 'pen');
    }
    assert.equal(await page.evaluate(() => document.getElementById('dc-container').classList.contains('off-path')), false);
    let toast = await check(page);
    let out = await result(page, 'な');
    assert.equal(out.rec.stars, 3);
    assert.equal(out.rec.learned, true);
    assert.ok(out.rec.lastScore >= 85, `score ${out.rec.lastScore}`);
    assert.equal(out.stars, 3);
    assert.match(out.text, /عالی! این کاراکتر را یاد گرفتی\./);
    assert.match(out.text, /^[۰-۹]+٪شکل: [۰-۹]+٪ · خط‌ها: ۴ از ۴ · ترتیب و جهت: ۴ از ۴/, 'the breakdown, in Persian digits');
    assert.deepEqual([out.faults, out.marks], [[], 0]);
    assert.equal(await page.evaluate(() => window.__gridRebuilt), 1);
    assert.match(toast.text, /^آفرین! ۳ ستارهامتیاز: [۰-۹]+٪ · شکل: [۰-۹]+٪ · خط‌ها: ۴ از ۴ · ترتیب و جهت: ۴ از ۴$/);

    // the hint and the hidden guide do not change the judgement
    await page.click('#dc-hint');
    await page.click('#dc-toggle-guide');
    await check(page);
    const again = await page.evaluate(() => ({ rec: HW.state.progress['な'], hint: document.getElementById('dc-hint').className, op: document.getElementById('dc-guide').style.opacity }));
    assert.deepEqual([again.rec.lastScore, again.hint, again.op], [out.rec.lastScore, 'active', '0.15']);

    // stroke 2 drawn backwards: named in the result, marked on the canvas
    await page.click('#dc-clear');
    assert.equal(await page.evaluate(() => document.getElementById('dc-result').innerHTML), '');
    const backwards = traces(ref, 21).map((s, i) => (i === 1 ? s.slice().reverse() : s));
    await drawStrokes(page, backwards, 400, 'touch');
    toast = await check(page);
    assert.match(toast.text, /^آفرین! ۲ ستاره|^یک ستاره/);
    out = await result(page, 'な');
    assert.ok(out.stars <= 2, `stars ${out.stars}`);
    assert.deepEqual(out.faults, ['خط ۲: جهت اشتباه']);
    assert.ok(out.marks > 50, 'the stroke is marked');
    assert.ok(out.rec.lastScore < 85);
    assert.deepEqual([out.rec.stars, out.rec.learned], [3, true], 'stars never lowered, learned kept');
    // drawing again clears the marks
    await drawStrokes(page, [[[200, 380], [220, 380]]], 400, 'pen');
    assert.equal((await result(page, 'な')).marks, 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('kana canvas: a scribble earns nothing; a tap or an empty canvas is nothing drawn; straying from the character as written warns, leaving clears it', async () => {
  const { page, context, errors } = await hw.open(1);
  await page.evaluate(() => HW.mountPractice('kana', 'し'));
  assert.deepEqual(await check(page), { cls: 'toast error', text: 'هنوز چیزی نکشیدی!ابتدا کاراکتر را روی بوم رسم کن.' });
  await drawStrokes(page, [[[200, 200]]], 400, 'touch');
  assert.equal((await check(page)).text, 'هنوز چیزی نکشیدی!ابتدا کاراکتر را روی بوم رسم کن.');
  assert.deepEqual(await page.evaluate(() => HW.state.progress), {});
  assert.equal(await page.evaluate(() => document.getElementById('dc-result').innerHTML), '');

  // a scribble over the whole box
  const rand = rng(3);
  const scribble = [Array.from({ length: 40 }, () => [50 + rand() * 300, 50 + rand() * 300])];
  await drawStrokes(page, scribble, 400, 'pen');
  const toast = await check(page);
  const out = await result(page, 'し');
  assert.equal(out.rec.stars, 0);
  assert.equal(out.stars, 0);
  assert.match(toast.text, /^باز هم تمرین کن/);

  // The warning judges the shape as the check does: where the learner
  // writes is theirs to choose, so a first stroke warns of nothing, and
  // later points are off the path only against the character as the
  // finished strokes place it.
  const warned = () => page.evaluate(() => document.getElementById('dc-container').classList.contains('off-path'));
  await page.click('#dc-clear');
  await page.evaluate(() => {
    const c = document.getElementById('dc-container');
    window.__warnings = 0;
    new MutationObserver(() => { if (c.classList.contains('off-path')) window.__warnings++; }).observe(c, { attributes: true, attributeFilter: ['class'] });
  });
  await page.evaluate(() => HW.pointerStroke([[10, 10], [10, 22], [10, 40], [10, 80]], 400, 'pen', { endWith: 'pointerleave' }));
  await page.click('#dc-clear');
  // し written a quarter of the canvas to the left and lower than the guide
  const ref = kanaReference('し');
  const [dx, dy] = [-100, 30];
  await drawStrokes(page, traces(ref, 5).map((s) => s.map(([x, y]) => [x + dx, y + dy])), 400, 'pen');
  assert.equal(await page.evaluate(() => window.__warnings), 0, 'no warning for a first stroke, wherever it is');
  // along the character as written no warning comes
  const [x, y] = ref.strokes[0][1];
  await page.evaluate(([x, y]) => HW.pointerStroke([[x, y], [x, y + 6], [x, y + 12], [x, y + 18], [x, y + 24]], 400, 'pen', { keepDown: true }), [x + dx, y + dy]);
  assert.equal(await warned(), false);
  // along the guide itself, far from the character as written: 3 misses
  // are tolerated, the 4th warns
  await page.evaluate(([x, y]) => HW.pointerStroke([[x, y], [x, y + 11]], 400, 'pen', { keepDown: true }), [x, y]);
  assert.equal(await warned(), false);
  await page.evaluate(([x, y]) => HW.pointerStroke([[x, y + 11], [x, y + 30]], 400, 'pen', { keepDown: true }), [x, y]);
  assert.equal(await warned(), true);
  await page.evaluate(() => document.getElementById('dc-draw').dispatchEvent(new PointerEvent('pointerleave', { pointerId: 7, pointerType: 'pen' })));
  assert.equal(await warned(), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test('word canvas: a traced word (its i-dot tapped) is recorded under its key and the list marker refreshed', async () => {
  const { page, context, errors } = await hw.open(1);
  const key = 'vl:en:animals:bird:';
  await page.evaluate((k) => {
    HW.state.progress = { 'あ': { learned: true, stars: 1, lastScore: 50, favorite: false }, [k]: { learned: false, stars: 1, lastScore: 50, favorite: true } };
    HW.mountPractice('word', { word: 'bird', key: k, lang: 'en' });
    const list = document.createElement('div');
    list.id = 'practice-group-list';
    list.innerHTML = `<button class="vl-word-row" data-key="${k}" style="position:relative">bird<span class="vl-practice-stars">★</span></button>` +
      '<button class="vl-word-row" data-key="vl:en:animals:dog:">dog</button>';
    document.body.appendChild(list);
  }, key);
  assert.equal((await check(page)).text, 'هنوز چیزی نکشیدی!ابتدا کلمه را روی بوم رسم کن.');

  const ref = wordReference('bird');
  const rand = rng(8);
  // the dot of the i is a tap near its middle
  const strokes = ref.strokes.map((m) => (Math.hypot(m.at(-1)[0] - m[0][0], m.at(-1)[1] - m[0][1]) < 0.08 * ref.size
    ? [[(m[0][0] + m.at(-1)[0]) / 2, (m[0][1] + m.at(-1)[1]) / 2]]
    : handTrace(m, ref.size, rand)));
  assert.equal(strokes.filter((s) => s.length === 1).length, 1, 'one tap for the dot');
  await drawStrokes(page, strokes, 380, 'mouse');
  const drawnLines = strokes.filter((s) => s.length > 1).length;
  assert.equal(await page.evaluate(() => document.querySelector('#dc-container .stroke-counter .cur').textContent), String(drawnLines).replace(/[0-9]/g, (d) => '۰۱۲۳۴۵۶۷۸۹'[d]));
  await check(page);
  const out = await page.evaluate((k) => ({
    rec: HW.state.progress[k],
    kana: HW.state.progress['あ'],
    markers: [...document.querySelectorAll('#practice-group-list .vl-word-row')].map((b) => [...b.querySelectorAll('.vl-practice-stars')].map((m) => m.textContent)),
    result: document.getElementById('dc-result').textContent,
  }), key);
  assert.deepEqual([out.rec.stars, out.rec.learned, out.rec.favorite], [3, true, true]);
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
  assert.deepEqual(cleared, ['۰', '']);
  assert.deepEqual(errors, []);
  await context.close();
});
