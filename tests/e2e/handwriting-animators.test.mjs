// Stroke animators in Chromium, driven by a manual display-frame queue: the
// kana animator's controls, the writing guide, and the word animator.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { handwritingSession } from './pages/handwriting/harness.mjs';

const hw = handwritingSession();

// Snapshot of a mounted kana animator: state, texts, list marks and pixel
// counts by colour.
const snap = (page) => page.evaluate(() => {
  const host = document.getElementById('host');
  const st = host.__strokeAnimator;
  const c = host.querySelector('.sa-canvas');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let ink = 0, done = 0, other = 0;
  for (let i = 0; i < d.length; i += 4) {
    if (!d[i + 3]) continue;
    if (d[i] === 200 && d[i + 1] === 57 && d[i + 2] === 44) ink++;
    else if (d[i] === 31 && d[i + 1] === 27 && d[i + 2] === 22) done++;
    else other++;
  }
  const items = [...host.querySelectorAll('.stroke-order-list li')];
  return {
    cs: st.currentStroke, p: st.progress, playing: st.isPlaying,
    totals: st.regions ? st.regions.map((r) => r.total) : null,
    counter: host.querySelector('.stroke-counter').textContent,
    dir: host.querySelector('.sa-dir').textContent,
    dirDone: host.querySelector('.sa-dir').classList.contains('done'),
    label: host.querySelector('.sa-play').textContent.trim(),
    active: items.filter((li) => li.classList.contains('active')).map((li) => li.dataset.order),
    done: items.filter((li) => li.classList.contains('done')).map((li) => li.dataset.order),
    ink, donepx: done, other, pending: HW.pendingFrames(),
  };
});
const sum = (a) => a.reduce((x, y) => x + y, 0);

test('kana animator: play, pause, back, forward, reset and restart after the end', async () => {
  const { page, context, errors } = await hw.open(1);
  await page.evaluate(async () => {
    HW.manualFrames();
    HW.mountStrokeAnimator(document.getElementById('host'), HW.KANA_FIXTURE['な'], 240);
  });
  const mounted = await snap(page);
  assert.equal(mounted.counter, '1 / 4');
  assert.deepEqual(mounted.active, ['1']);
  await page.waitForFunction(() => document.getElementById('host').__strokeAnimator.regions);
  const click = (cls) => page.click(`#host .${cls}`);
  const step = (ts) => page.evaluate((t) => HW.step(t), ts);

  let s = await snap(page);
  assert.equal(s.cs, 0);
  assert.equal(s.ink + s.donepx + s.other, 0, 'empty canvas until played');
  assert.equal(s.dir, `خط 1 · Stroke 1${'Short horizontal. Left to right'}از چپ به راست`);
  assert.equal(s.label, 'پخش');
  const T = s.totals;
  assert.equal(sum(T) > 1000, true);

  await click('sa-play');
  s = await snap(page);
  assert.deepEqual([s.playing, s.label, s.pending], [true, 'مکث', 1]);
  await step(1000); // first frame: t = 0
  await step(1650);
  s = await snap(page);
  assert.deepEqual([s.cs, s.p], [0, 0.5]);
  assert.ok(s.ink > 0 && s.other > 0, 'active ink and pen tip');
  await step(2500); // pause after stroke 1: complete, still active colour, no pen tip
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.ink, s.other], [0, 1, T[0], 0]);
  await step(2710);
  s = await snap(page);
  assert.deepEqual([s.cs, s.counter, s.active, s.done, s.donepx], [1, '2 / 4', ['2'], ['1'], T[0]]);

  // pause keeps the frame; playing again starts from the beginning
  await click('sa-play');
  s = await snap(page);
  assert.deepEqual([s.playing, s.label, s.pending, s.cs, s.donepx], [false, 'پخش', 0, 1, T[0]]);
  await click('sa-play');
  await step(5000);
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.ink + s.donepx], [0, 0, 0]);
  await step(5000 + 4 * 1300 + 3 * 400);
  s = await snap(page);
  assert.deepEqual([s.cs, s.playing, s.counter, s.label, s.pending], [4, false, '4 / 4', 'پخش', 0]);
  assert.equal(s.dirDone, true);
  assert.equal(s.dir.trim(), 'کامل شد! همهی خطوط کشیده شدند.');
  assert.deepEqual([s.ink, s.donepx, s.other], [T[3], T[0] + T[1] + T[2], 0], 'last stroke stays in the active colour');
  assert.deepEqual([s.active, s.done], [[], ['1', '2', '3', '4']]);

  // play on a finished animation: reset at once, play 60 ms later
  await click('sa-play');
  s = await snap(page);
  assert.deepEqual([s.cs, s.playing, s.ink + s.donepx], [0, false, 0]);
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
  assert.deepEqual([s.cs, s.p, s.counter, s.active, s.done, s.donepx, s.ink], [2, 0, '3 / 4', ['3'], ['1', '2'], T[0] + T[1], 0]);
  await click('sa-fwd');
  await click('sa-fwd');
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.counter, s.dirDone, s.donepx, s.ink], [4, 1, '4 / 4', true, sum(T), 0]);
  await click('sa-fwd');
  assert.equal((await snap(page)).cs, 4, 'forward on the finished state stays');
  await click('sa-back');
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.dirDone, s.donepx], [3, 0, false, T[0] + T[1] + T[2]]);
  await click('sa-reset');
  s = await snap(page);
  assert.deepEqual([s.cs, s.p, s.counter, s.ink + s.donepx], [0, 0, '1 / 4', 0]);

  // a one-stroke character is a single region holding every ink pixel
  const one = await page.evaluate(() => {
    const d = document.createElement('div');
    document.body.appendChild(d);
    HW.mountStrokeAnimator(d, HW.KANA_FIXTURE['し'], 240);
    return new Promise((r) => { const poll = () => (d.__strokeAnimator.regions ? r([d.__strokeAnimator.regions.length, d.__strokeAnimator.regions[0].total, d.__strokeAnimator.mask.reduce((a, b) => a + b, 0)]) : setTimeout(poll, 20)); poll(); });
  });
  assert.equal(one[0], 1);
  assert.equal(one[1], one[2]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('kana animator at ratio 2 uses a 480 grid; a replaced host stops the animation', async () => {
  const { page, context } = await hw.open(2);
  const out = await page.evaluate(async () => {
    HW.manualFrames();
    const host = document.getElementById('host');
    HW.mountStrokeAnimator(host, HW.KANA_FIXTURE['ぬ'], 240);
    await new Promise((r) => { const poll = () => (host.__strokeAnimator.regions ? r() : setTimeout(poll, 20)); poll(); });
    const st = host.__strokeAnimator;
    host.querySelector('.sa-play').click();
    HW.step(10);
    host.innerHTML = '';
    HW.step(20);
    return { w: host.querySelector('canvas') ? -1 : st.mask.length, playing: st.isPlaying, pending: HW.pendingFrames() };
  });
  assert.deepEqual(out, { w: 480 * 480, playing: false, pending: 0 });
  await context.close();
});

test('writing guide: the bar grows over the run; play after the end starts from an empty canvas', async () => {
  const { page, context, errors } = await hw.open(1);
  await page.evaluate(() => { HW.manualFrames(); HW.mountPractice('kana', 'な'); });
  await page.waitForFunction(() => document.getElementById('wg-canvas').__writingGuide.regions);
  const wg = () => page.evaluate(() => {
    const c = document.getElementById('wg-canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 3; i < d.length; i += 4) if (d[i]) n++;
    const st = c.__writingGuide;
    return { bar: document.getElementById('wg-bar').style.width, playing: st.isPlaying, progress: st.progress, px: n, w: c.width };
  });
  assert.equal((await wg()).w, 280);
  await page.click('#wg-play');
  await page.evaluate(() => { HW.step(100); HW.step(100 + 3200); });
  let s = await wg();
  assert.equal(s.bar, '50%');
  assert.ok(s.px > 0);
  await page.evaluate(() => HW.step(100 + 6400));
  s = await wg();
  assert.deepEqual([s.bar, s.playing, s.progress], ['100%', false, 1]);
  await page.click('#wg-play');
  s = await wg();
  assert.deepEqual([s.bar, s.playing, s.px], ['0%', true, 0]);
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
      info: host.querySelector('.word-anim-info').textContent,
      label: host.querySelector('.word-anim-play').textContent.trim(),
      cells, st: { ...host.__wordAnimator },
    };
  });
  await page.evaluate(() => { HW.manualFrames(); HW.mountWordStrokeAnimator(document.getElementById('host'), 'cafß', { size: 200 }); });
  let s = await info();
  assert.deepEqual([s.box, s.canvasW, s.counter, s.label], ['800px', 800, '1 / 5', 'پخش نوشتن']);
  assert.equal(s.info, "Letter 1/4: 'c' · Stroke 1Start top right, curve around to the left, end bottom right");
  assert.deepEqual(s.cells, [0, 0, 0, 0]);
  await page.click('#host .word-anim-play');
  await page.evaluate(() => { HW.step(0); HW.step(600 + 150 + 300); });
  s = await info();
  assert.equal(s.counter, '2 / 5');
  assert.match(s.info, /^Letter 2\/4: 'a' · Stroke 1/);
  assert.equal(s.label, 'مکث');
  await page.evaluate(() => HW.step(5 * 600 + 4 * 150));
  s = await info();
  assert.deepEqual([s.counter, s.label, s.st.isPlaying, s.st.currentStroke], ['5 / 5', 'پخش نوشتن', false, 5]);
  assert.equal(s.info.trim(), 'کامل شد! کلمه نوشته شد.');
  assert.ok(s.cells[0] > 0 && s.cells[1] > 0 && s.cells[2] > 0);
  assert.equal(s.cells[3], 0);
  // play after the end starts again from an empty area
  await page.click('#host .word-anim-play');
  s = await info();
  assert.deepEqual([s.cells.reduce((a, b) => a + b), s.st.currentStroke, s.counter], [0, 0, '1 / 5']);

  // nothing drawable: finished at once, play keeps the finished state
  await page.evaluate(() => HW.mountWordStrokeAnimator(document.getElementById('host'), 'ßø', {}));
  s = await info();
  assert.equal(s.info.trim(), 'کامل شد! کلمه نوشته شد.');
  await page.click('#host .word-anim-play');
  s = await info();
  assert.deepEqual([s.label, s.st.isPlaying, s.counter], ['پخش نوشتن', false, '0 / 0']);
  assert.deepEqual(errors, []);
  await context.close();
});
