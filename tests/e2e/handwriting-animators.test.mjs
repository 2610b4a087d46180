// Stroke animators in Chromium, driven by a manual display-frame queue: the
// kana animator's controls, the writing guide, and the word animator.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { handwritingSession } from './pages/handwriting/harness.mjs';

const hw = handwritingSession();

// Snapshot of a mounted kana animator: state, texts and list marks, and
// what its canvas shows: whether there is ink at points along each stroke's
// median (fractions 0.1, 0.5 and 0.9 of its length), the colour near each
// stroke's start, and whether the pen tip's glow is drawn. With `click`, the
// control of that class is clicked first, in the same task (so no timer
// can run in between).
const snap = (page, ch = 'な', click = null) => page.evaluate(({ ch, click }) => {
  const host = document.getElementById('host');
  if (click) host.querySelector(`.${click}`).click();
  const st = host.__strokeAnimator;
  const c = host.querySelector('.sa-canvas');
  const n = st.strokes;
  const along = [];
  for (let k = 0; k < n; k++) along.push([0.1, 0.5, 0.9].map((t) => (HW.pixel(c, ...HW.medianPoint(ch, k, t, c.width))[3] > 200 ? 1 : 0)).join(''));
  const inks = HW.themeInks(HW.SA_INK_COLOR);
  const mid = (k) => HW.pixel(c, ...HW.medianPoint(ch, k, 0.15, c.width)).slice(0, 3).join(',');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let glow = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i + 3] && d[i] > 240 && d[i + 1] > 100) glow++;
  const items = [...host.querySelectorAll('.stroke-order-list li')];
  return {
    cs: st.currentStroke, p: st.progress, playing: st.isPlaying,
    counter: host.querySelector('.stroke-counter').textContent,
    dir: host.querySelector('.sa-dir').textContent,
    dirDone: host.querySelector('.sa-dir').classList.contains('done'),
    label: host.querySelector('.sa-play').textContent.trim(),
    active: items.filter((li) => li.classList.contains('active')).map((li) => li.dataset.order),
    done: items.filter((li) => li.classList.contains('done')).map((li) => li.dataset.order),
    along, glow: glow > 0, pending: HW.pendingFrames(),
    colours: Array.from({ length: n }, (_, k) => mid(k)),
    inks: { done: inks.done.replace(/rgb\(|\)| /g, ''), active: inks.active.replace(/rgb\(|\)| /g, '') },
    width: c.width,
  };
}, { ch, click });

test('kana animator: the pen runs along each median in order and direction; play, pause, back, forward, reset, restart', async () => {
  const { page, context, errors } = await hw.open(1);
  await page.evaluate(() => {
    HW.manualFrames();
    HW.mountStrokeAnimator(document.getElementById('host'), HW.kanaRecord('な'), 240);
  });
  const click = (cls) => page.click(`#host .${cls}`);
  const step = (ts) => page.evaluate((t) => HW.step(t), ts);

  let s = await snap(page);
  assert.deepEqual([s.cs, s.counter, s.active, s.label, s.width], [0, '۱ / ۴', ['1'], 'پخش', 240]);
  assert.deepEqual(s.along, ['000', '000', '000', '000'], 'empty canvas until played');
  assert.equal(s.dir, 'خط ۱ · Stroke 1Short horizontal, Left to rightخط افقی کوتاه، از چپ به راست');
  assert.equal(await page.evaluate(() => document.querySelectorAll('#host .ghost path').length), 5, 'ghost from the outlines (stroke 4 in two pieces)');

  await click('sa-play');
  s = await snap(page);
  assert.deepEqual([s.playing, s.label, s.pending], [true, 'مکث', 1]);
  await step(1000); // first frame: t = 0
  await step(1000 + 0.25 * 1300);
  s = await snap(page);
  assert.deepEqual([s.cs, +s.p.toFixed(2)], [0, 0.25]);
  assert.deepEqual(s.along, ['100', '000', '000', '000'], 'stroke 1 revealed from its start only');
  assert.equal(s.glow, true, 'pen tip');
  await step(1000 + 0.6 * 1300);
  assert.deepEqual((await snap(page)).along, ['110', '000', '000', '000']);
  await step(1000 + 1300 + 200); // the pause after stroke 1: complete, still active, no pen tip
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.along[0], s.glow, s.colours[0]], [0, 1, '111', false, s.inks.active]);
  await step(1000 + 1700 + 0.3 * 1300);
  s = await snap(page);
  assert.deepEqual([s.cs, s.counter, s.active, s.done, s.along], [1, '۲ / ۴', ['2'], ['1'], ['111', '100', '000', '000']]);
  assert.equal(s.colours[0], s.inks.done, 'finished stroke in the finished ink');

  // pause keeps the frame; playing again starts from the beginning
  await click('sa-play');
  s = await snap(page);
  assert.deepEqual([s.playing, s.label, s.pending, s.cs, s.along[1]], [false, 'پخش', 0, 1, '100']);
  await click('sa-play');
  await step(5000);
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.along], [0, 0, ['000', '000', '000', '000']]);
  await step(5000 + 3 * 1700 + 0.95 * 1300);
  s = await snap(page);
  assert.deepEqual([s.cs, s.along[3].slice(0, 2)], [3, '11'], 'the loop stroke drawn through its pieces');
  await step(5000 + 4 * 1300 + 3 * 400);
  s = await snap(page);
  assert.deepEqual([s.cs, s.playing, s.counter, s.label, s.pending, s.dirDone], [4, false, '۴ / ۴', 'پخش', 0, true]);
  assert.equal(s.dir.trim(), 'کامل شد! همه‌ی خطوط کشیده شدند.');
  assert.deepEqual(s.along, ['111', '111', '111', '111']);
  assert.deepEqual(s.colours, [s.inks.done, s.inks.done, s.inks.done, s.inks.active], 'the last stroke stays in the active ink');
  assert.deepEqual([s.active, s.done], [[], ['1', '2', '3', '4']]);

  // play on a finished animation: reset at once, play 60 ms later
  s = await snap(page, 'な', 'sa-play');
  assert.deepEqual([s.cs, s.playing, s.along[0]], [0, false, '000']);
  await page.waitForFunction(() => document.getElementById('host').__strokeAnimator.isPlaying);
  assert.equal((await snap(page)).pending, 1);

  // stepping
  await click('sa-reset');
  s = await snap(page);
  assert.deepEqual([s.cs, s.playing, s.pending], [0, false, 0]);
  await click('sa-back');
  assert.equal((await snap(page)).cs, 0, 'back on the first stroke stays');
  await click('sa-fwd');
  await click('sa-fwd');
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.counter, s.active, s.done, s.along], [2, 0, '۳ / ۴', ['3'], ['1', '2'], ['111', '111', '000', '000']]);
  await click('sa-fwd');
  await click('sa-fwd');
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.counter, s.dirDone, s.along, s.colours[3]], [4, 1, '۴ / ۴', true, ['111', '111', '111', '111'], s.inks.done]);
  await click('sa-fwd');
  assert.equal((await snap(page)).cs, 4, 'forward on the finished state stays');
  await click('sa-back');
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.dirDone, s.along], [3, 0, false, ['111', '111', '111', '000']]);
  await click('sa-reset');
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.counter, s.along[0]], [0, 0, '۱ / ۴', '000']);
  assert.deepEqual(errors, []);
  await context.close();
});

test('kana animator at ratio 2: a 480 canvas, strokes counted from the data; a replaced host stops the animation', async () => {
  const { page, context, errors } = await hw.open(2);
  const out = await page.evaluate(() => {
    HW.manualFrames();
    const host = document.getElementById('host');
    // ヲ: three strokes in the course table and in the data (two in the package)
    HW.mountStrokeAnimator(host, HW.kanaRecord('ヲ'), 240);
    const st = host.__strokeAnimator;
    const c = host.querySelector('canvas');
    host.querySelector('.sa-play').click();
    HW.step(10);
    HW.step(10 + 2 * 1700 + 650);
    // half-way through the sweep: its start is drawn, its end not yet, and
    // the top line (cut from the same outline) shows no part of the sweep
    const ink = (k, t) => HW.pixel(c, ...HW.medianPoint('ヲ', k, t, c.width))[3];
    const seen = [ink(2, 0.2) > 200, ink(2, 0.9) === 0, ink(0, 0.5) > 200];
    host.innerHTML = '';
    HW.step(10 + 3000);
    return { w: c.width, n: st.strokes, seen, playing: st.isPlaying, pending: HW.pendingFrames() };
  });
  assert.deepEqual(out, { w: 480, n: 3, seen: [true, true, true], playing: false, pending: 0 });
  assert.deepEqual(errors, []);
  await context.close();
});

test('writing guide: the bar grows over the run; the strokes are drawn in order; play after the end starts from an empty canvas', async () => {
  const { page, context, errors } = await hw.open(1);
  await page.evaluate(() => { HW.manualFrames(); HW.mountPractice('kana', 'な'); });
  const wg = () => page.evaluate(() => {
    const c = document.getElementById('wg-canvas');
    const st = c.__writingGuide;
    const along = [0, 1, 2, 3].map((k) => (HW.pixel(c, ...HW.medianPoint('な', k, 0.5, c.width))[3] > 200 ? 1 : 0)).join('');
    return { bar: document.getElementById('wg-bar').style.width, playing: st.isPlaying, progress: st.progress, along, w: c.width };
  });
  assert.deepEqual(await wg(), { bar: '0%', playing: false, progress: 0, along: '0000', w: 280 });
  await page.click('#wg-play');
  await page.evaluate(() => { HW.step(100); HW.step(100 + 3200); });
  let s = await wg();
  assert.equal(s.bar, '50%');
  assert.equal(s.along, '1100', 'half-way: strokes 1 and 2');
  await page.evaluate(() => HW.step(100 + 6400));
  s = await wg();
  assert.deepEqual([s.bar, s.playing, s.progress, s.along], ['100%', false, 1, '1111']);
  await page.click('#wg-play');
  s = await wg();
  assert.deepEqual([s.bar, s.playing, s.along], ['0%', true, '0000']);
  assert.equal(await page.evaluate(() => document.getElementById('wg-play').textContent), 'play', 'label untouched');
  assert.deepEqual(errors, []);
  await context.close();
});

test('word animator: "cafß" has four cells, counts the strokes of c, a and f, leaves ß (no strokes) empty', async () => {
  const { page, context, errors } = await hw.open(1);
  const info = () => page.evaluate(() => {
    const host = document.getElementById('host');
    const c = host.querySelector('canvas');
    const cellPx = c.width / 4;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const cells = [0, 0, 0, 0];
    for (let i = 0; i < d.length; i += 4) if (d[i + 3]) cells[Math.min(3, Math.floor(((i / 4) % c.width) / cellPx))]++;
    return {
      box: host.querySelector('.word-anim-box').style.width,
      canvasW: c.width,
      counter: host.querySelector('.word-anim-counter').textContent,
      // read from the right like the kana counter: the current stroke right of the total
      counterDir: getComputedStyle(host.querySelector('.word-anim-counter')).direction,
      // the caption shows the letter as written, not upper-cased by its style
      captionCase: getComputedStyle(host.querySelector('.word-anim-info > div')).textTransform,
      info: host.querySelector('.word-anim-info').textContent,
      label: host.querySelector('.word-anim-play').textContent.trim(),
      cells, st: { ...host.__wordAnimator },
    };
  });
  await page.evaluate(() => { HW.manualFrames(); HW.mountWordStrokeAnimator(document.getElementById('host'), 'cafß', { size: 200 }); });
  let s = await info();
  assert.deepEqual([s.box, s.canvasW, s.counter, s.label], ['800px', 800, '۱ / ۵', 'پخش نوشتن']);
  assert.equal(s.info, "Letter 1/4: 'c' · Stroke 1Start top right, curve around to the left, end bottom right");
  assert.deepEqual([s.counterDir, s.captionCase], ['rtl', 'none']);
  assert.deepEqual(s.cells, [0, 0, 0, 0]);
  await page.click('#host .word-anim-play');
  await page.evaluate(() => { HW.step(0); HW.step(600 + 150 + 300); });
  s = await info();
  assert.equal(s.counter, '۲ / ۵');
  assert.match(s.info, /^Letter 2\/4: 'a' · Stroke 1/);
  assert.equal(s.label, 'مکث');
  await page.evaluate(() => HW.step(5 * 600 + 4 * 150));
  s = await info();
  assert.deepEqual([s.counter, s.label, s.st.isPlaying, s.st.currentStroke], ['۵ / ۵', 'پخش نوشتن', false, 5]);
  assert.equal(s.info.trim(), 'کامل شد! کلمه نوشته شد.');
  assert.ok(s.cells[0] > 0 && s.cells[1] > 0 && s.cells[2] > 0);
  assert.equal(s.cells[3], 0);
  // play after the end starts again from an empty area
  await page.click('#host .word-anim-play');
  s = await info();
  assert.deepEqual([s.cells.reduce((a, b) => a + b), s.st.currentStroke, s.counter], [0, 0, '۱ / ۵']);

  // nothing drawable: finished at once, play keeps the finished state
  await page.evaluate(() => HW.mountWordStrokeAnimator(document.getElementById('host'), 'ßø', {}));
  s = await info();
  assert.equal(s.info.trim(), 'کامل شد! کلمه نوشته شد.');
  await page.click('#host .word-anim-play');
  s = await info();
  assert.deepEqual([s.label, s.st.isPlaying, s.counter], ['پخش نوشتن', false, '۰ / ۰']);
  assert.deepEqual(errors, []);
  await context.close();
});
