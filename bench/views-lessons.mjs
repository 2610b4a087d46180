// Render cost of the lessons tab in Chromium, for every learning language:
// back to the lesson grid, opening the largest lesson's detail, and a learned
// toggle. Each is the work from the click until its frame is produced: the
// click's task (handler, markup parsing, style and layout) and the frame's
// rendering (style, layout, paint). The figure is the page's main-thread CPU
// time from a Chromium trace, so a busy machine stretches it less than wall
// time (also printed); the wait for the display's next frame is not counted
// in either. Cards past the first screenful are rendered after that frame,
// so the work of the two frames that follow is printed beside it.
//   node bench/views-lessons.mjs            tables, median and best of 20 runs
//   node bench/views-lessons.mjs --profile  also where the time goes: trace
//                                           events by self time, per run
// Not a test.
import { loadavg, cpus } from 'node:os';
import { launch, openApp } from '../tests/e2e/browser.mjs';
import { MULTILANG } from '../ui/src/content/multilang.js';

const RUNS = 20;
const PROFILE = process.argv.includes('--profile');
const LANGS = ['ja', 'en', 'fr'];
const largest = (lang) => MULTILANG[lang].categories.reduce((a, b) => (b.words.length > a.words.length ? b : a));
const median = (a) => { const s = [...a].sort((x, y) => x - y); return (s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2; };

const CATEGORIES = ['toplevel', 'blink.user_timing', '__metadata'];
const DETAIL = ['devtools.timeline', 'disabled-by-default-devtools.timeline'];

// Self time (thread CPU where the trace has it) of every complete event in
// `events` (sorted by start), summed by name into `into`.
function selfTimes(events, into) {
  const stack = [];
  const self = new Map();
  for (const e of events) {
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
    const d = e.tdur ?? e.dur;
    self.set(e, (self.get(e) || 0) + d);
    if (stack.length) { const p = stack[stack.length - 1]; self.set(p, (self.get(p) || 0) - d); }
    stack.push(e);
  }
  for (const [e, t] of self) into[e.name] = (into[e.name] || 0) + t / 1000;
}

// Runs `scenario` (a name the page script knows) `runs` times under a trace
// and returns per run { cpu, wall, next } in ms: the click to its frame, and
// the main-thread CPU of the two frames after it; with --profile also `events`,
// the self time by trace event name of the click to its frame.
async function measure(browser, page, scenario, runs = RUNS) {
  await browser.startTracing(page, { categories: PROFILE ? [...CATEGORIES, ...DETAIL] : CATEGORIES });
  await page.evaluate(async ({ scenario, runs }) => {
    // Resolves once the next frame has been rendered.
    const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    const act = window.__bench[scenario];
    for (let i = 0; i < runs; i++) {
      await frame();
      performance.mark(`s${i}`);
      await new Promise((r) => setTimeout(r, 0)); // the click gets a task of its own
      act(i);
      await frame();
      performance.mark(`e${i}`);
      await frame();
      await frame();
      performance.mark(`f${i}`);
    }
  }, { scenario, runs });
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const threads = {};
  for (const e of events) if (e.name === 'thread_name') threads[`${e.pid}:${e.tid}`] = e.args.name;
  const main = events.filter((e) => threads[`${e.pid}:${e.tid}`] === 'CrRendererMain');
  const mark = {};
  for (const e of main) if (/^[sef]\d+$/.test(e.name)) mark[e.name] = e.ts;
  const tasks = main.filter((e) => e.ph === 'X' && e.name === 'ThreadControllerImpl::RunTask');
  const complete = PROFILE ? main.filter((e) => e.ph === 'X' && e.dur != null).sort((a, b) => a.ts - b.ts || b.dur - a.dur) : [];
  const between = (list, a, b) => list.filter((t) => t.ts > a && t.ts < b);
  const out = [];
  for (let i = 0; i < runs; i++) {
    const inside = between(tasks, mark[`s${i}`], mark[`e${i}`]);
    const after = between(tasks, mark[`e${i}`], mark[`f${i}`]);
    const run = {
      cpu: inside.reduce((a, t) => a + (t.tdur || 0), 0) / 1000,
      wall: inside.reduce((a, t) => a + (t.dur || 0), 0) / 1000,
      next: after.reduce((a, t) => a + (t.tdur || 0), 0) / 1000,
    };
    if (PROFILE) selfTimes(between(complete, mark[`s${i}`], mark[`e${i}`]), run.events = {});
    out.push(run);
  }
  return out;
}

const ACTIONS = [
  ['grid', 'back to the grid'],
  ['detail', 'open the largest lesson'],
  ['toggle', 'learned toggle'],
];

const loadBefore = loadavg();
const browser = await launch();
const results = {}; // action -> lang -> runs
try {
  for (const lang of LANGS) {
    const big = largest(lang);
    const { page, close } = await openApp({ browser, storage: { vl_learning_lang: lang } });
    try {
      await page.evaluate((id) => {
        const byId = (x) => document.getElementById(x);
        // Runs alternate between the two screens: even runs time one, odd runs the other.
        window.__bench = {
          grid: (i) => (i % 2 ? byId('lesson-back').click() : document.querySelector(`.lesson-card[data-id="${id}"]`).click()),
          toggle: () => { const b = document.querySelectorAll('.word-learned-btn'); b[b.length >> 1].click(); },
        };
        document.querySelector('#tab-strip [data-tab="lessons"]').click();
      }, big.id);
      // Opening the lesson from the grid, and back to the grid, in turns.
      const both = await measure(browser, page, 'grid', RUNS * 2);
      (results.detail ||= {})[lang] = both.filter((_, i) => i % 2 === 0);
      (results.grid ||= {})[lang] = both.filter((_, i) => i % 2 === 1);
      await page.evaluate((id) => document.querySelector(`.lesson-card[data-id="${id}"]`).click(), big.id);
      (results.toggle ||= {})[lang] = await measure(browser, page, 'toggle');
    } finally { await close(); }
  }
  console.log(`Lessons tab, main-thread CPU in ms from the click to its frame (median and best of ${RUNS} runs),`);
  console.log(`wall time of the same tasks, and the CPU of the two frames after it. Target: under 16 ms, aim 12.`);
  const cell = (v, w) => v.toFixed(1).padStart(w);
  for (const [key, title] of ACTIONS) {
    console.log(`\n${title}`);
    console.log(`${'language'.padEnd(26)}${'CPU median'.padStart(11)}${'best'.padStart(7)}${'wall median'.padStart(13)}${'next 2 frames'.padStart(15)}`);
    for (const lang of LANGS) {
      const runs = results[key][lang];
      const big = largest(lang);
      const label = key === 'toggle' || key === 'detail' ? `${lang} (${big.id}, ${big.words.length} words)` : lang;
      const cpu = runs.map((r) => r.cpu);
      console.log(`${label.padEnd(26)}${cell(median(cpu), 11)}${cell(Math.min(...cpu), 7)}${cell(median(runs.map((r) => r.wall)), 13)}${cell(median(runs.map((r) => r.next)), 15)}`);
    }
  }
  if (PROFILE) {
    console.log('\nWhere the click-to-frame time goes: self time by trace event, ms per run (mean), events over 0.1 ms');
    for (const [key, title] of ACTIONS) {
      for (const lang of LANGS) {
        const runs = results[key][lang];
        const sum = {};
        for (const r of runs) for (const [k, v] of Object.entries(r.events)) sum[k] = (sum[k] || 0) + v / runs.length;
        const rows = Object.entries(sum).filter(([, v]) => v > 0.1).sort((a, b) => b[1] - a[1]);
        console.log(`\n${title}, ${lang}`);
        for (const [k, v] of rows) console.log(`${cell(v, 8)}  ${k}`);
      }
    }
  }
  console.log(`\nload average ${loadBefore.map((x) => x.toFixed(2)).join(' ')} before, ${loadavg().map((x) => x.toFixed(2)).join(' ')} after, on ${cpus().length} cores`);
} finally {
  await browser.close();
}
