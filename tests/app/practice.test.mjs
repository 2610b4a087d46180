// A learner in the real program: opens the practice tab, traces あ along its
// guide with real pointer events, presses check; the score reaches the
// progress file through the bridge, and the home view, opened again, counts
// the character. Where things are on the page is read from the same built
// document laid out in Chromium at the window's size; the home view's count
// is read from the window's pixels against Chromium's rendering of the same
// progress.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchApp, findWindow, clickAt, tempHome, skipWithoutDisplay, ROOT } from './harness.mjs';
import { grabWindow, savePng, readPng, regionDiff } from './screen.mjs';
import { openApp } from '../e2e/browser.mjs';
import { traceOfA, densify } from '../fixtures/kana-trace.mjs';

const SHOTS = join(ROOT, 'build', 'screenshots');
const hasXwd = () => { try { execFileSync('sh', ['-c', 'command -v xwd'], { stdio: 'ignore' }); return true; } catch { return false; } };
const skip = skipWithoutDisplay || (hasXwd() ? false : 'needs xwd (x11-apps)');

const centre = (b) => [Math.round(b.x + b.width / 2), Math.round(b.y + b.height / 2)];
const until = async (what, fn, ms = 20000) => {
  const end = Date.now() + ms;
  for (;;) {
    const v = fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 150));
  }
};

// The practice canvas's paper as an image of the window shows it (around
// `canvas`, where Chromium lays it out at the same size): the light runs
// across and down through a point of bare paper near its lower left corner,
// or null while the desk is not drawn.
function paperBox(img, canvas) {
  const light = (x, y) => {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return false;
    const i = (y * img.width + x) * 4;
    return (img.data[i] + img.data[i + 1] + img.data[i + 2]) / 3 >= 200;
  };
  const px = Math.round(canvas.x + canvas.width * 0.08), py = Math.round(canvas.y + canvas.height * 0.92);
  if (!light(px, py)) return null;
  let x0 = px, x1 = px, y0 = py, y1 = py;
  while (light(x0 - 1, py)) x0--;
  while (light(x1 + 1, py)) x1++;
  while (light(px, y0 - 1)) y0--;
  while (light(px, y1 + 1)) y1++;
  const w = x1 - x0 + 1, h = y1 - y0 + 1;
  const near = (a, b) => Math.abs(a - b) <= b * 0.06;
  return near(w, canvas.width) && near(h, canvas.height) ? { x: x0, y: y0, width: w, height: h } : null;
}

// The page laid out in Chromium at the window's size: where the tabs, the
// canvas and the check button are.
async function layout() {
  const { page, close } = await openApp();
  try {
    const tab = async (t) => centre(await page.locator(`.tab-btn[data-tab="${t}"]`).boundingBox());
    const practiceTab = await tab('practice');
    const homeTab = await tab('home');
    await page.click('.tab-btn[data-tab="practice"]');
    await page.evaluate(() => document.fonts.ready);
    const canvas = await page.locator('#dc-draw').boundingBox();
    let paper = null;
    for (let i = 0; i < 50 && !paper; i++) paper = paperBox(readPng(await page.screenshot()), canvas);
    assert.ok(paper, 'the practice canvas in Chromium');
    return { practiceTab, homeTab, canvas, check: centre(await page.locator('#dc-check').boundingBox()) };
  } finally { await close(); }
}

// The home view in Chromium for a progress map, with the rectangles of its
// hero title and of the value of its learned card.
async function homeFor(entries) {
  const { page, close } = await openApp({ storage: { vl_progress: JSON.stringify({ entries }) } });
  try {
    await page.evaluate(() => document.fonts.ready);
    const rect = async (sel) => {
      const b = await page.locator(sel).first().boundingBox();
      return { x: Math.floor(b.x) - 4, y: Math.floor(b.y) - 2, w: Math.ceil(b.width) + 8, h: Math.ceil(b.height) + 4 };
    };
    return { image: readPng(await page.screenshot()), title: await rect('.hero-card h1'), value: await rect('#home-progress .progress-value') };
  } finally { await close(); }
}

test('practice in the real app: a traced あ is scored, saved to the progress file and counted at home', { skip, timeout: 180000 }, async () => {
  const where = await layout();
  const home = tempHome();
  const app = launchApp({ home });
  try {
    // start-up has finished three seconds before the automatic update check
    await app.waitFor(/bridge: vlCheckUpdate\n/);
    const win = findWindow('Velmora Language');
    assert.ok(win, 'the app window');
    clickAt(win, ...where.practiceTab);

    // the desk is up once the canvas's paper shows; the tracing, in the
    // canvas's logical units, lands where this engine lays the paper out
    mkdirSync(SHOTS, { recursive: true });
    let last = null;
    const c = await until('the practice canvas', () => paperBox(last = grabWindow(win), where.canvas))
      .catch((err) => { if (last) savePng(join(SHOTS, 'app-practice-failed.png'), last); throw err; });
    const px = ([u, v]) => [Math.round(c.x + (u / 400) * c.width), Math.round(c.y + (v / 400) * c.height)];

    for (const line of traceOfA()) {
      const pts = densify(line, 5).map(px);
      const args = ['mousemove', '--window', win.id, ...pts[0].map(String), 'mousedown', '1'];
      for (const p of pts.slice(1)) args.push('sleep', '0.02', 'mousemove', '--window', win.id, ...p.map(String));
      args.push('sleep', '0.05', 'mouseup', '1', 'sleep', '0.05');
      execFileSync('xdotool', args);
    }
    savePng(join(SHOTS, 'app-practice-traced.png'), grabWindow(win));

    clickAt(win, ...where.check);
    await app.waitFor(/bridge: vlSaveProgress\n/, 20000);
    const file = join(home, '.velmora_language_progress.json');
    const saved = await until('the progress file', () => {
      try { return JSON.parse(readFileSync(file, 'utf8')).entries['あ']; } catch { return null; }
    }, 10000);
    assert.ok(saved.stars >= 2, `stars ${saved.stars}`);
    assert.equal(saved.learned, true);
    assert.ok(saved.last_score >= 68, `score ${saved.last_score}`);
    savePng(join(SHOTS, 'app-practice-checked.png'), grabWindow(win));

    // home again: its learned card reads ۱ / ۹۲, not ۰ / ۹۲
    const entry = { learned: true, stars: saved.stars, lastScore: saved.last_score, favorite: false };
    const counted = await homeFor({ 'あ': entry });
    const uncounted = await homeFor({ 'あ': { ...entry, learned: false } });
    clickAt(win, ...where.homeTab);
    const slack = { x: 4, y: 40 };
    let shown = null;
    await until('the home view', () => {
      shown = grabWindow(win);
      return regionDiff(shown, counted.image, counted.title, slack) < 12;
    }).finally(() => { if (shown) savePng(join(SHOTS, 'app-home-counted.png'), shown); });
    const near = regionDiff(shown, counted.image, counted.value, slack);
    const far = regionDiff(shown, uncounted.image, counted.value, slack);
    assert.ok(near < far, `the learned card matches ۱ / ۹۲ (${near.toFixed(1)}) better than ۰ / ۹۲ (${far.toFixed(1)})`);
  } finally {
    app.kill('SIGTERM');
  }
  assert.equal(await app.exited, 0);
});
