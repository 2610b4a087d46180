// Where the time of the vocabulary views' actions goes, for render-cost
// work: for each action (the whole learn or practice view with the largest
// category, a word click, the word animator mounted for a 15-letter word)
// the renderer main thread's CPU by trace event (self time, summed over the
// runs and divided by their number) and the JS functions by self time from
// a CPU profile over an unminified bundle.
//   node tools/profile-vocab.mjs [en|fr] [--runs N]
import { writeFile, readFile, mkdir } from 'node:fs/promises';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import * as esbuild from 'esbuild';
import { chromium } from 'playwright-core';
import { ensureBuilt, DOCUMENT, standInHost, waitReady, CHROMIUM, CHROMIUM_ARGS } from '../tests/e2e/browser.mjs';
import { buildPage, startServer, openPage } from '../tests/e2e/pages/handwriting/harness.mjs';
import { deferredData } from '../ui/build.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const lang = args.find((a) => a === 'en' || a === 'fr') || 'en';
const runsIdx = args.indexOf('--runs');
const RUNS = runsIdx >= 0 ? Number(args[runsIdx + 1]) : 10;

// The built document with its script replaced by an unminified bundle, so
// the profile names functions.
async function unminifiedDocument() {
  await ensureBuilt();
  const html = await readFile(DOCUMENT, 'utf8');
  const js = await esbuild.build({
    entryPoints: [join(root, 'ui', 'src', 'main.js')], bundle: true, write: false, minify: false, format: 'iife',
    target: ['chrome100'], charset: 'utf8', logLevel: 'warning',
    loader: { '.woff2': 'dataurl', '.woff': 'dataurl', '.svg': 'text', '.json': 'json' },
    plugins: [deferredData],
  });
  const start = html.lastIndexOf('<script>');
  const end = html.lastIndexOf('</script>');
  const out = join(root, 'build', 'profile', 'index.html');
  await mkdir(dirname(out), { recursive: true });
  await writeFile(out, html.slice(0, start + 8) + js.outputFiles[0].text + html.slice(end));
  return out;
}

// Self time per trace event name on the thread of the click events, within
// the tasks that run from each click through the next paint.
function traceSelf(trace, marker, stride = 1) {
  const ev = JSON.parse(trace.toString()).traceEvents.filter((e) => e.ph === 'X' && e.tdur != null);
  const marks = ev.filter(marker).sort((a, b) => a.ts - b.ts).filter((_, i) => i % stride === stride - 1);
  if (!marks.length) return null;
  const tid = marks[0].tid;
  const mine = ev.filter((e) => e.tid === tid).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const tasks = mine.filter((e) => e.name === 'ThreadControllerImpl::RunTask');
  const paints = mine.filter((e) => e.name === 'Paint');
  const windows = [];
  for (const m of marks) {
    const first = tasks.find((t) => t.ts <= m.ts && m.ts < t.ts + t.dur);
    const paint = paints.find((p) => p.ts > m.ts);
    const last = paint ? tasks.find((t) => t.ts <= paint.ts && paint.ts < t.ts + t.dur) : first;
    if (first && last) windows.push([first.ts, last.ts + last.dur]);
  }
  const inWindow = (e) => windows.some(([a, b]) => e.ts >= a && e.ts < b);
  const self = new Map();
  const stack = [];
  for (const e of mine) {
    if (!inWindow(e)) continue;
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
    const parent = stack[stack.length - 1];
    if (parent) self.set(parent.name, (self.get(parent.name) || 0) - e.tdur);
    self.set(e.name, (self.get(e.name) || 0) + e.tdur);
    stack.push(e);
  }
  return [...self.entries()].map(([k, v]) => [k, v / 1000 / windows.length]).filter(([, v]) => v > 0.05).sort((a, b) => b[1] - a[1]);
}

function profileSelf(profile, runs) {
  const { nodes, samples, timeDeltas } = profile;
  const byId = new Map(nodes.map((n) => [n.id, n]));
  const t = new Map();
  for (let i = 0; i < samples.length; i++) {
    const n = byId.get(samples[i]);
    const cf = n.callFrame;
    const name = `${cf.functionName || '(anon)'} ${cf.url ? `${cf.url.split('/').pop()}:${cf.lineNumber + 1}` : ''}`.trim();
    t.set(name, (t.get(name) || 0) + (timeDeltas[i] || 0));
  }
  return [...t.entries()].map(([k, v]) => [k, v / 1000 / runs]).filter(([k, v]) => v > 0.05 && k !== '(idle)' && k !== '(program)').sort((a, b) => b[1] - a[1]).slice(0, 25);
}

const CATS = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'blink', 'cc', 'disabled-by-default-devtools.timeline.frame'];

async function measure(browser, page, label, run, marker, stride = 1) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await browser.startTracing(page, { categories: CATS });
  await cdp.send('Profiler.start');
  await run();
  const { profile } = await cdp.send('Profiler.stop');
  const trace = await browser.stopTracing();
  const self = traceSelf(trace, marker, stride);
  console.log(`\n== ${label}: trace self time per run (ms)`);
  for (const [k, v] of (self || []).slice(0, 22)) console.log(`  ${v.toFixed(2).padStart(7)}  ${k}`);
  console.log(`-- JS self time per run (ms)`);
  for (const [k, v] of profileSelf(profile, RUNS)) console.log(`  ${v.toFixed(2).padStart(7)}  ${k}`);
}

// RUNS clicks on pick(i), each after an unmeasured click on prep(i) when
// given (see `measured` for telling them apart in the trace).
const clickLoop = (page, src, prepSrc = null) => page.evaluate(async ({ RUNS, src, prepSrc }) => {
  const pick = new Function('i', src);
  const prep = prepSrc && new Function('i', prepSrc);
  const afterFrame = () => new Promise((r) => requestAnimationFrame(() => { const ch = new MessageChannel(); ch.port1.onmessage = () => r(); ch.port2.postMessage(0); }));
  for (let i = 0; i < RUNS; i++) {
    if (prep) { await afterFrame(); prep(i).click(); }
    await afterFrame(); pick(i).click(); await afterFrame();
  }
}, { RUNS, src, prepSrc });

const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...CHROMIUM_ARGS, '--disable-frame-rate-limit', '--disable-gpu-vsync'] });
try {
  const doc = await unminifiedDocument();
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  const page = await context.newPage();
  await page.addInitScript(standInHost, { init: { learning_lang: lang } });
  await page.goto(pathToFileURL(doc).href);
  await waitReady(page);
  const verbs = await page.evaluate((l) => window.MULTILANG_getLanguage(l).categories.findIndex((c) => c.id === 'verbs'), lang);
  const isClick = (e) => e.name === 'EventDispatch' && e.args?.data?.type === 'click';
  for (const tab of ['learn', 'practice']) {
    const list = `${tab}-group-list`;
    await page.click(`.tab-btn[data-tab="${tab}"]`);
    if (tab === 'learn') await page.click('#learn-group-list .vl-mode-btn[data-mode="words"]');
    await page.click(`#vl-${tab}-cat-btn`);
    await page.click(`#vl-${tab}-cat-menu .dd-item >> nth=${verbs}`);
    await page.click(`#${list} .vl-word-row >> nth=0`);
    const words = await page.locator(`#${list} .vl-word-row`).count();
    await measure(browser, page, `${lang} ${tab}: whole view`, () => clickLoop(page, `return document.querySelector('.tab-btn[data-tab="${tab}"]');`), isClick);
    await measure(browser, page, `${lang} ${tab}: entered from the home tab`, () => clickLoop(page, `return document.querySelector('.tab-btn[data-tab="${tab}"]');`,
      `return document.querySelector('.tab-btn[data-tab="home"]');`), isClick, 2);
    await measure(browser, page, `${lang} ${tab}: word click`, () => clickLoop(page, `return document.querySelectorAll('#${list} .vl-word-row')[i % ${words}];`), isClick);
    await measure(browser, page, `${lang} ${tab}: category change`, () => clickLoop(page, `return document.querySelectorAll('#vl-${tab}-cat-menu .dd-item')[i % 2 ? ${verbs} : ${verbs ? 0 : 1}];`), isClick);
  }
  await context.close();

  await buildPage();
  const { server, url } = await startServer();
  const hw = await openPage(browser, url, 1);
  await measure(browser, hw.page, 'word animator mounted ("extraordinarily", 200)', () => hw.page.evaluate(async (RUNS) => {
    const host = document.getElementById('host');
    for (let i = 0; i < RUNS; i++) {
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      host.innerHTML = '';
      performance.mark('mount');
      HW.mountWordStrokeAnimator(host, 'extraordinarily', { size: 200 });
      void host.getBoundingClientRect().height;
    }
  }, RUNS), (e) => e.name === 'TimerFire');
  await hw.context.close();
  server.close();
} finally {
  await browser.close();
}
