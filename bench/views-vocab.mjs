// Render cost of the vocabulary learn and practice views in Chromium, over
// the built document: the whole view with the largest category (30 words)
// and a word selected, rendered again by a click on its tab and entered from
// the home tab; a word click; a change of category (the word grid and the
// drop-down built anew); and on the handwriting test page, which publishes
// them, the word animator mounted for a 15-letter word and its first frame
// of play (where its canvas's pixels are allocated).
//   node bench/views-vocab.mjs
// Prints medians and bests of 20 runs in milliseconds. Not a test.
//
// "work" is the click's script plus the style and layout it causes (forced
// right after the click): what stands between the click and the next frame.
// "next frame" runs from the click to the first task after the next display
// frame, with the frame-rate limit off so it does not wait for a 60 Hz tick.
// Both are wall-clock times, which a machine shared with other work
// stretches; so the renderer main thread's CPU time is printed as well, read
// from a trace: the click's task ("work") and the tasks from the click to
// the next paint ("to paint").
import { loadavg } from 'node:os';
import { chromium } from 'playwright-core';
import { openApp, ensureBuilt, standInHost, CHROMIUM, CHROMIUM_ARGS } from '../tests/e2e/browser.mjs';
import { buildPage, startServer, openPage } from '../tests/e2e/pages/handwriting/harness.mjs';

const RUNS = 20;
const WORD = 'extraordinarily'; // 15 letters

const browser = await chromium.launch({
  executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--disable-frame-rate-limit', '--disable-gpu-vsync'],
});

// In the page: median and best of RUNS clicks on the elements `pick(i)`
// returns, as { work, frame }. With `prepSource`, each measured click
// follows an unmeasured click on the element `prep(i)` returns and a frame.
async function clicks(page, pickSource, prepSource = null) {
  return page.evaluate(async ({ RUNS, pickSource, prepSource }) => {
    const pick = new Function('i', pickSource);
    const prep = prepSource && new Function('i', prepSource);
    const afterFrame = () => new Promise((r) => requestAnimationFrame(() => {
      const ch = new MessageChannel();
      ch.port1.onmessage = () => r();
      ch.port2.postMessage(0);
    }));
    const stats = (a) => { const s = [...a].sort((x, y) => x - y); return [(s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2, s[0]]; };
    const work = [], frame = [];
    for (let i = 0; i < RUNS + 2; i++) {
      if (prep) {
        await afterFrame();
        prep(i).click();
      }
      await afterFrame();
      const el = pick(i);
      const t0 = performance.now();
      el.click();
      void document.body.getBoundingClientRect().height;
      const t1 = performance.now();
      await afterFrame();
      const t2 = performance.now();
      if (i >= 2) { work.push(t1 - t0); frame.push(t2 - t0); } // two warm-up runs
    }
    return { work: stats(work), frame: stats(frame) };
  }, { RUNS, pickSource, prepSource });
}

const TRACE_CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel'];

// Main-thread CPU (ms) per click in a trace: the click's task, and the tasks
// from it through the one that paints next. Medians and bests. With
// `stride` 2 every other click counts (the measured ones after a prep).
function cpuOfClicks(trace, stride = 1) {
  const ev = JSON.parse(trace.toString()).traceEvents.filter((e) => e.ph === 'X');
  const clicks = ev.filter((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'click')
    .sort((a, b) => a.ts - b.ts).filter((_, i) => i % stride === stride - 1);
  if (!clicks.length) return null;
  const tid = clicks[0].tid;
  const tasks = ev.filter((e) => e.tid === tid && e.name === 'ThreadControllerImpl::RunTask').sort((a, b) => a.ts - b.ts);
  const paints = ev.filter((e) => e.tid === tid && e.name === 'Paint').sort((a, b) => a.ts - b.ts);
  const taskAt = (ts) => tasks.findIndex((t) => t.ts <= ts && ts < t.ts + t.dur);
  const work = [], toPaint = [];
  for (const c of clicks.slice(2)) { // two warm-up runs
    const first = taskAt(c.ts);
    const paint = paints.find((p) => p.ts > c.ts);
    const last = paint ? taskAt(paint.ts) : -1;
    if (first < 0 || last < first) continue;
    work.push(tasks[first].tdur / 1000);
    toPaint.push(tasks.slice(first, last + 1).reduce((sum, k) => sum + (k.tdur || 0), 0) / 1000);
  }
  const stats = (a) => { const x = [...a].sort((p, q) => p - q); return [(x[(x.length - 1) >> 1] + x[x.length >> 1]) / 2, x[0]]; };
  return { work: stats(work), toPaint: stats(toPaint) };
}

async function tracedClicks(page, pickSource, prepSource = null) {
  await browser.startTracing(page, { categories: TRACE_CATEGORIES });
  const wall = await clicks(page, pickSource, prepSource);
  return { ...wall, cpu: cpuOfClicks(await browser.stopTracing(), prepSource ? 2 : 1) };
}

const rows = [];
try {
  await ensureBuilt();
  for (const lang of ['en', 'fr']) {
    const { page, close } = await openApp({ browser, host: standInHost, hostArg: { init: { learning_lang: lang } } });
    const verbs = await page.evaluate((l) => window.MULTILANG_getLanguage(l).categories.findIndex((c) => c.id === 'verbs'), lang);
    const other = verbs === 0 ? 1 : 0;
    for (const tab of ['learn', 'practice']) {
      const list = `${tab}-group-list`;
      await page.click(`.tab-btn[data-tab="${tab}"]`);
      if (tab === 'learn') await page.click('#learn-group-list .vl-mode-btn[data-mode="words"]');
      await page.click(`#vl-${tab}-cat-btn`);
      await page.click(`#vl-${tab}-cat-menu .dd-item >> nth=${verbs}`);
      await page.click(`#${list} .vl-word-row >> nth=0`);
      const words = await page.locator(`#${list} .vl-word-row`).count();
      const tabBtn = `return document.querySelector('.tab-btn[data-tab="${tab}"]');`;
      const view = await tracedClicks(page, tabBtn);
      rows.push([`${lang} ${tab}: whole view (verbs, ${words} words, a word shown)`, view]);
      const entered = await tracedClicks(page, tabBtn, `return document.querySelector('.tab-btn[data-tab="home"]');`);
      rows.push([`${lang} ${tab}: the same, entered from the home tab`, entered]);
      const word = await tracedClicks(page, `return document.querySelectorAll('#${list} .vl-word-row')[i % ${words}];`);
      rows.push([`${lang} ${tab}: word click`, word]);
      const cat = await tracedClicks(page, `return document.querySelectorAll('#vl-${tab}-cat-menu .dd-item')[i % 2 ? ${verbs} : ${other}];`);
      rows.push([`${lang} ${tab}: category change (grid and drop-down built)`, cat]);
      // back to verbs with a word shown for the next view
      await page.click(`#vl-${tab}-cat-btn`);
      await page.click(`#vl-${tab}-cat-menu .dd-item >> nth=${verbs}`);
      await page.click(`#${list} .vl-word-row >> nth=0`);
    }
    await close();
  }

  await buildPage();
  const { server, url } = await startServer();
  const { page, context } = await openPage(browser, url, 1);
  const mount = await page.evaluate(async ({ RUNS, WORD }) => {
    const host = document.getElementById('host');
    const t = [];
    for (let i = 0; i < RUNS + 2; i++) {
      host.innerHTML = '';
      const a = performance.now();
      HW.mountWordStrokeAnimator(host, WORD, { size: 200 });
      void host.getBoundingClientRect().height;
      if (i >= 2) t.push(performance.now() - a);
    }
    const s = [...t].sort((x, y) => x - y);
    return [(s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2, s[0]];
  }, { RUNS, WORD });
  rows.push([`word animator mounted: "${WORD}" at size 200`, { work: mount, frame: null, cpu: null }]);
  // The first frames of play, driven by hand: the first draws nothing (the
  // pen stands at the start), the second the first ink.
  const play = await page.evaluate(async ({ RUNS, WORD }) => {
    HW.manualFrames();
    const host = document.getElementById('host');
    const t = [];
    for (let i = 0; i < RUNS + 2; i++) {
      host.innerHTML = '';
      HW.mountWordStrokeAnimator(host, WORD, { size: 200 });
      void host.getBoundingClientRect().height;
      host.querySelector('.word-anim-play').click();
      const a = performance.now();
      HW.step(1000);
      HW.step(1100);
      if (i >= 2) t.push(performance.now() - a);
    }
    const s = [...t].sort((x, y) => x - y);
    return [(s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2, s[0]];
  }, { RUNS, WORD });
  rows.push([`word animator: its first two frames of play`, { work: play, frame: null, cpu: null }]);
  await context.close();
  server.close();
} finally {
  await browser.close();
}

const f = (v) => (v ? `${v[0].toFixed(1)} / ${v[1].toFixed(1)}` : '—').padStart(14);
console.log(`ms, median / best of ${RUNS} runs; headless Chromium, device pixel ratio 1`);
console.log('case'.padEnd(60), 'work'.padStart(14), 'next frame'.padStart(14), 'CPU work'.padStart(14), 'CPU to paint'.padStart(14));
for (const [name, r] of rows) console.log(name.padEnd(60), f(r.work), f(r.frame), f(r.cpu?.work), f(r.cpu?.toPaint));
console.log(`target: under 16 ms each; load average ${loadavg().map((x) => x.toFixed(2)).join(' ')}`);
