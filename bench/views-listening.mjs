// Render cost of the listening views in Chromium at 1280 × 860 (the built
// document, browser speech only).
//   node bench/views-listening.mjs [runs]
// Prints medians (and best) of:
//   - script time of the vocabulary view's render with all 836 words (a speed
//     button's click renders synchronously);
//   - a search pause to the next painted frame: a key that leaves all 836
//     words listed, from the end of the 200 ms pause to the first frame
//     painted after the render;
//   - script time of the kana table plus the example words (a script-filter
//     choice, with the example section emptied first), and its next frame.
// Each vocabulary figure is taken with the view as shipped and with its
// off-screen sections forced visible (content-visibility off), for comparison.
// Beside the wall-clock times (which a machine loaded by others inflates) it
// prints the renderer main thread's CPU time for the same spans, read from a
// Chromium trace: the render's task alone, and every task from the render up
// to and including the one that paints the next frame.
import { readFileSync } from 'node:fs';
import { openApp } from '../tests/e2e/browser.mjs';

const runs = Number(process.argv[2] || 20);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs) => `median ${median(xs).toFixed(1)} ms (best ${Math.min(...xs).toFixed(1)})`;

// In the page: resolves with the time from `t0` to the first task after the
// next frame (the frame's style, layout and paint are done by then).
function frameAfter() {
  return `new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0)))`;
}

async function vocabulary(page) {
  return page.evaluate(async ({ n, frame }) => {
    const nextFrame = new Function(`return ${frame}`);
    const script = [];
    const pause = [];
    for (let i = 0; i < n; i += 1) {
      await nextFrame();
      const t0 = performance.now();
      document.querySelector('.vl-speed-btn.active').click();
      script.push(performance.now() - t0);
    }
    // A space keeps the query empty once trimmed: all 836 words again.
    for (let i = 0; i < n; i += 1) {
      await nextFrame();
      const box = document.getElementById('vl-audio-search');
      box.focus();
      box.value = i % 2 ? '' : ' ';
      const typed = performance.now();
      const rendered = new Promise((resolve) => {
        const mo = new MutationObserver(() => { mo.disconnect(); resolve(); });
        mo.observe(document.getElementById('view-audio'), { childList: true });
      });
      box.dispatchEvent(new Event('input', { bubbles: true }));
      await rendered;
      const painted = await nextFrame();
      pause.push(painted - typed - 200);
    }
    return { script, pause, rows: document.querySelectorAll('.vl-audio-cat tbody tr').length };
  }, { n: runs, frame: frameAfter() });
}

async function kana(page) {
  return page.evaluate(async ({ n, frame }) => {
    const nextFrame = new Function(`return ${frame}`);
    const script = [];
    const toFrame = [];
    for (let i = 0; i < n; i += 1) {
      await nextFrame();
      document.getElementById('audio-examples').innerHTML = '';
      const t0 = performance.now();
      document.querySelector('#audio-script-filter-menu .dd-item').click();
      script.push(performance.now() - t0);
      toFrame.push((await nextFrame()) - t0);
    }
    return {
      script, toFrame,
      rows: document.querySelectorAll('#audio-tbody tr').length,
      examples: document.querySelectorAll('#audio-examples .ex-row').length,
    };
  }, { n: runs, frame: frameAfter() });
}

// Main-thread CPU (ms) of each trigger found in a trace: `pick` chooses the
// trigger events (the click's dispatch or the render's timer) among those
// that parse markup.
function cpuFigures(trace, pick) {
  const ev = JSON.parse(trace.toString()).traceEvents.filter((e) => e.ph === 'X');
  const parses = ev.filter((e) => e.name === 'ParseHTML');
  const triggers = ev.filter((e) => pick(e) && parses.some((p) => p.tid === e.tid && p.ts >= e.ts && p.ts < e.ts + e.dur));
  if (!triggers.length) return { render: [], toPaint: [] };
  const tid = triggers[0].tid;
  const tasks = ev.filter((e) => e.tid === tid && e.name === 'ThreadControllerImpl::RunTask').sort((a, b) => a.ts - b.ts);
  const paints = ev.filter((e) => e.tid === tid && e.name === 'Paint').sort((a, b) => a.ts - b.ts);
  const taskAt = (ts) => tasks.findIndex((t) => t.ts <= ts && ts < t.ts + t.dur);
  const render = [];
  const toPaint = [];
  for (const t of triggers) {
    render.push((t.tdur || 0) / 1000);
    const first = taskAt(t.ts);
    const paint = paints.find((p) => p.ts > t.ts);
    const last = paint ? taskAt(paint.ts) : -1;
    if (first < 0 || last < first) continue;
    toPaint.push(tasks.slice(first, last + 1).reduce((sum, k) => sum + (k.tdur || 0), 0) / 1000);
  }
  return { render, toPaint };
}

const TRACE_CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel'];
const isClick = (e) => e.name === 'EventDispatch' && e.args?.data?.type === 'click';
// The render after a search pause: the timer task that rebuilds the view
// (triggers count only when they parse new markup).
const isRender = (e) => e.name === 'TimerFire';

async function open(lang) {
  const app = await openApp({ storage: { vl_learning_lang: lang, vl_audio_mode: 'web' } });
  await app.page.click('.tab-btn[data-tab="audio"]');
  return app;
}

console.log(`loadavg: ${readFileSync('/proc/loadavg', 'utf8').trim()}; ${runs} runs each`);

for (const variant of ['as shipped', 'content-visibility off']) {
  const { browser, page, close } = await open('en');
  if (variant !== 'as shipped') {
    await page.addStyleTag({ content: '.vl-audio-cat { content-visibility: visible !important; }' });
  }
  await browser.startTracing(page, { categories: TRACE_CATEGORIES });
  const v = await vocabulary(page);
  const trace = await browser.stopTracing();
  const clicks = cpuFigures(trace, isClick);
  const pauses = cpuFigures(trace, isRender);
  console.log(`vocabulary (${v.rows} rows, ${variant}):`);
  console.log(`  render script: wall ${fmt(v.script)}; CPU ${fmt(clicks.render)}`);
  console.log(`  search pause to painted frame: wall ${fmt(v.pause)}; CPU ${fmt(pauses.toPaint)}`);
  await close();
}

{
  const { browser, page, close } = await open('ja');
  await browser.startTracing(page, { categories: TRACE_CATEGORIES });
  const k = await kana(page);
  const cpu = cpuFigures(await browser.stopTracing(), isClick);
  console.log(`kana (${k.rows} rows + ${k.examples} examples):`);
  console.log(`  render script: wall ${fmt(k.script)}; CPU ${fmt(cpu.render)}`);
  console.log(`  to painted frame: wall ${fmt(k.toFrame)}; CPU ${fmt(cpu.toPaint)}`);
  await close();
}
console.log(`loadavg: ${readFileSync('/proc/loadavg', 'utf8').trim()}`);
