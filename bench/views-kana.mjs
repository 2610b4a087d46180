// Render cost of the home, guide, kana learn and kana practice views in
// Chromium at device pixel ratio 2, over the built document:
//   node bench/views-kana.mjs [runs] [only]
// (`only`: run just the actions whose name contains it, on the document as
// built, e.g. "guide").
// It measures twice: the document as built, and the same document with the
// handwriting widgets (stroke animator, drawing canvas, writing guide, stroke
// list) replaced by empty stand-ins, which leaves the views' own share.
// For each action, the median of `runs` (default 20) samples of
//   cpu  — the page's main-thread CPU time from the action until its frame
//          has been painted, with everything the action set off (the learn view's stroke
//          animator and the practice desk's canvases included), less the
//          same measurement around doing nothing;
//   next — the same for the next frame after it (work an action puts off
//          until its view is on screen);
//   sync — wall time of the click handler with style and layout forced.
// Not a test: prints figures and the machine's load.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import * as esbuild from 'esbuild';
import { launch, ensureBuilt, DOCUMENT, waitReady } from '../tests/e2e/browser.mjs';

const RUNS = Number(process.argv[2]) || 20;
const ONLY = process.argv[3] || '';
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };

// The built document with the views' handwriting widgets stubbed out.
async function documentWithoutWidgets() {
  const stub = 'export function mountStrokeAnimator() {} export function setupDrawingCanvas() {} ' +
    'export function setupWritingGuide() {} export function buildStrokeOrderList() { return document.createElement("ol"); } ' +
    'export function getLetterStrokes() { return []; } export function mountWordStrokeAnimator() {} export function setupWordDrawingCanvas() {}';
  const js = await esbuild.build({
    entryPoints: [join(dirname(DOCUMENT), '..', '..', 'ui', 'src', 'main.js')],
    bundle: true, write: false, minify: true, format: 'iife', charset: 'utf8', loader: { '.json': 'json' }, logLevel: 'warning',
    plugins: [{
      name: 'no-widgets',
      setup(b) {
        b.onResolve({ filter: /handwriting\/index\.js$/ }, (a) => (a.importer.includes('/views/') ? { path: 'stub', namespace: 'stub' } : undefined));
        b.onLoad({ filter: /.*/, namespace: 'stub' }, () => ({ contents: stub, loader: 'js' }));
      },
    }],
  });
  const file = join(dirname(DOCUMENT), 'index-no-widgets.html');
  writeFileSync(file, readFileSync(DOCUMENT, 'utf8').replace(/<script>[\s\S]*<\/script>/, () => `<script>${js.outputFiles[0].text}</script>`));
  return file;
}

await ensureBuilt();
const browser = await launch();
try {
  const documents = [['as built', DOCUMENT]];
  if (!ONLY) documents.push(['views alone, widgets stubbed', await documentWithoutWidgets()]);
  for (const [label, file] of documents) {
    console.log(`== ${label}`);
    await run(file);
  }
  console.log(`loadavg: ${readFileSync('/proc/loadavg', 'utf8').trim()}`);
} finally {
  await browser.close();
}

async function run(file) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href);
  await waitReady(page);
  await page.evaluate(() => document.fonts.ready);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
  const cpu = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value * 1000;

  // Clicks `sel` (or nothing), then waits until the next frame has been
  // painted (the stroke animator draws its first frame while it is mounted).
  // With `forget`, the views' record of the markup they show is dropped
  // first, so the view is built anew (as after a change of language or
  // progress) rather than found unchanged.
  const act = (sel, forget) => page.evaluate(async ([sel, forget]) => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
    let sync = 0;
    if (forget) for (const el of document.querySelectorAll('.view.active *')) if (el.__html) el.__html = null;
    if (sel) {
      const t = performance.now();
      document.querySelector(sel).click();
      void document.body.offsetHeight;
      sync = performance.now() - t;
    }
    // the animation frame callback runs before the frame is painted, the
    // task it queues after
    await frame();
    await new Promise((r) => setTimeout(r, 0));
    return sync;
  }, [sel, forget]);

  async function measure(name, selFor, forget = false) {
    if (ONLY && !name.includes(ONLY)) return null;
    const costs = [];
    const syncs = [];
    const nexts = [];
    for (let i = 0; i < RUNS + 2; i++) {
      const sel = selFor(i);
      const b0 = await cpu();
      await act(null);
      const idle = (await cpu()) - b0;
      const c0 = await cpu();
      const sync = await act(sel, forget);
      const cost = (await cpu()) - c0 - idle;
      // what the action left for the frames after its own (work put off
      // until the view is on screen shows here)
      const n0 = await cpu();
      await act(null);
      const next = (await cpu()) - n0 - idle;
      if (i >= 2) { costs.push(cost); syncs.push(sync); nexts.push(next); } // two warm-up runs
    }
    return {
      name, cpu: median(costs).toFixed(1), sync: median(syncs).toFixed(1), worstCpu: Math.max(...costs).toFixed(1),
      next: Math.max(0, median(nexts)).toFixed(1),
    };
  }

  const rows = [];
  const tab = (t) => `.tab-btn[data-tab="${t}"]`;
  for (const t of ['home', 'guide', 'learn', 'practice']) {
    await page.click(tab(t));
    rows.push(await measure(`render ${t}`, () => tab(t)));
    if (t === 'home' || t === 'guide') rows.push(await measure(`render ${t}, built anew`, () => tab(t), true));
  }
  await page.click(tab('learn'));
  rows.push(await measure('learn tile click', (i) => `#learn-group-list .kana-tile[data-char="${i % 2 ? 'ぬ' : 'な'}"]`));
  await page.click(tab('practice'));
  rows.push(await measure('practice tile click', (i) => `#practice-group-list .kana-tile[data-char="${i % 2 ? 'ぬ' : 'な'}"]`));

  console.log(`Chromium, device pixel ratio 2, 1280 × 860, median of ${RUNS} (ms)`);
  console.log('action                      cpu    sync   worst cpu   next frame');
  for (const r of rows.filter(Boolean)) console.log(`${r.name.padEnd(27)} ${r.cpu.padStart(5)}  ${r.sync.padStart(5)}  ${r.worstCpu.padStart(8)}  ${r.next.padStart(10)}`);
  await context.close();
}
