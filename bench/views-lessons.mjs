// Render cost of the lessons tab in Chromium, for every learning language:
// the lesson grid, the largest lesson's detail, and a learned toggle. Each is
// the work from the click until its frame is produced: the click's task
// (handler, markup parsing, style and layout) and the frame's rendering
// (style, layout, paint). The figure is the page's main-thread CPU time from
// a Chromium trace, so a busy machine stretches it less than wall time (also
// printed); the wait for the display's next frame is not counted in either.
//   node bench/views-lessons.mjs
// Prints median and best of 20 runs in milliseconds. Not a test.
import { loadavg, cpus } from 'node:os';
import { launch, openApp } from '../tests/e2e/browser.mjs';
import { MULTILANG } from '../ui/src/content/multilang.js';

const RUNS = 20;
const largest = (lang) => MULTILANG[lang].categories.reduce((a, b) => (b.words.length > a.words.length ? b : a));
const median = (a) => { const s = [...a].sort((x, y) => x - y); return (s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2; };

// Runs `scenario` (a name the page script knows) `runs` times under a trace
// and returns per run [main-thread CPU ms, wall ms].
async function measure(browser, page, scenario, runs = RUNS) {
  await browser.startTracing(page, { categories: ['toplevel', 'blink.user_timing', '__metadata'] });
  await page.evaluate(async ({ scenario, RUNS }) => {
    // Resolves once the next frame has been rendered.
    const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    const act = window.__bench[scenario];
    for (let i = 0; i < RUNS; i++) {
      await frame();
      performance.mark(`s${i}`);
      await new Promise((r) => setTimeout(r, 0)); // the click gets a task of its own
      act(i);
      await frame();
      performance.mark(`e${i}`);
    }
  }, { scenario, RUNS: runs });
  const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const threads = {};
  for (const e of events) if (e.name === 'thread_name') threads[`${e.pid}:${e.tid}`] = e.args.name;
  const main = events.filter((e) => threads[`${e.pid}:${e.tid}`] === 'CrRendererMain');
  const mark = {};
  for (const e of main) if (/^[se]\d+$/.test(e.name)) mark[e.name] = e.ts;
  const tasks = main.filter((e) => e.ph === 'X' && e.name === 'ThreadControllerImpl::RunTask');
  const out = [];
  for (let i = 0; i < runs; i++) {
    const inside = tasks.filter((t) => t.ts > mark[`s${i}`] && t.ts < mark[`e${i}`]);
    const cpu = inside.reduce((a, t) => a + (t.tdur || 0), 0) / 1000;
    const wall = inside.reduce((a, t) => a + (t.dur || 0), 0) / 1000;
    out.push([cpu, wall]);
  }
  return out;
}

const browser = await launch();
try {
  console.log(`main-thread CPU ms from the click to its frame: median / best of ${RUNS} runs (wall median in brackets)`);
  console.log('language'.padEnd(9), 'back to the grid'.padStart(22), 'largest lesson'.padStart(24), 'open its detail'.padStart(22), 'learned toggle'.padStart(22));
  for (const lang of ['ja', 'en', 'fr']) {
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
      const detail = both.filter((_, i) => i % 2 === 0);
      const grid = both.filter((_, i) => i % 2 === 1);
      await page.evaluate((id) => document.querySelector(`.lesson-card[data-id="${id}"]`).click(), big.id);
      const toggle = await measure(browser, page, 'toggle');
      const f = (runs) => {
        const cpu = runs.map((r) => r[0]);
        return `${median(cpu).toFixed(1)} / ${Math.min(...cpu).toFixed(1)} (${median(runs.map((r) => r[1])).toFixed(1)})`.padStart(22);
      };
      console.log(lang.padEnd(9), f(grid), `${big.id}, ${big.words.length} words`.padStart(24), f(detail), f(toggle));
    } finally { await close(); }
  }
  console.log(`target: each under 16 ms; load average ${loadavg().map((x) => x.toFixed(2)).join(' ')} on ${cpus().length} cores`);
} finally {
  await browser.close();
}
