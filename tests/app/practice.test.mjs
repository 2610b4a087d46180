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

// The box, in the canvas's logical units, of the faint guide glyph that an
// image of the window shows on the practice canvas (`canvas`: its rectangle in
// the window): pixels clearly darker than the paper, away from the frame.
function guideBox(img, canvas) {
  const at = (x, y) => { const i = (y * img.width + x) * 4; return (img.data[i] + img.data[i + 1] + img.data[i + 2]) / 3; };
  const unit = canvas.width / 400;
  const paper = at(Math.round(canvas.x + 30 * unit), Math.round(canvas.y + 370 * unit));
  let box = null;
  for (let y = Math.ceil(canvas.y + 12 * unit); y < canvas.y + 388 * unit; y++) {
    for (let x = Math.ceil(canvas.x + 12 * unit); x < canvas.x + 388 * unit; x++) {
      if (paper < 220 || at(x, y) > paper - 30) continue;
      const u = (x - canvas.x) / unit, v = (y - canvas.y) / unit;
      if (!box) box = { x0: u, y0: v, x1: u, y1: v };
      box.x0 = Math.min(box.x0, u); box.y0 = Math.min(box.y0, v);
      box.x1 = Math.max(box.x1, u); box.y1 = Math.max(box.y1, v);
    }
  }
  return box && box.x1 - box.x0 > 100 && box.y1 - box.y0 > 100 ? box : null;
}

// The page laid out in Chromium at the window's size: where the tabs, the
// canvas and the check button are, and where the guide glyph lies.
async function layout() {
  const { page, close } = await openApp();
  try {
    const tab = async (t) => centre(await page.locator(`.tab-btn[data-tab="${t}"]`).boundingBox());
    const practiceTab = await tab('practice');
    const homeTab = await tab('home');
    await page.click('.tab-btn[data-tab="practice"]');
    await page.evaluate(() => document.fonts.ready);
    const canvas = await page.locator('#dc-draw').boundingBox();
    let guide = null;
    for (let i = 0; i < 50 && !guide; i++) guide = guideBox(readPng(await page.screenshot()), canvas);
    assert.ok(guide, 'the guide glyph in Chromium');
    return { practiceTab, homeTab, canvas, guide, check: centre(await page.locator('#dc-check').boundingBox()) };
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
  // WebKitGTK's DMA-BUF renderer leaves the composited layers (top bar,
  // scrolling views) out of what a virtual display without a GPU shows.
  const app = launchApp({ home, env: { WEBKIT_DISABLE_DMABUF_RENDERER: '1' } });
  try {
    // start-up has finished three seconds before the automatic update check
    await app.waitFor(/bridge: vlCheckUpdate\n/);
    const win = findWindow('Velmora Language');
    assert.ok(win, 'the app window');
    clickAt(win, ...where.practiceTab);

    // the desk is up once the guide glyph shows on the paper of the canvas;
    // the tracing follows the glyph where this engine draws it
    const c = where.canvas;
    mkdirSync(SHOTS, { recursive: true });
    let last = null;
    const guide = await until('the practice canvas and its guide', () => guideBox(last = grabWindow(win), c))
      .catch((err) => { if (last) savePng(join(SHOTS, 'app-practice-failed.png'), last); throw err; });
    const g0 = where.guide;
    const px = ([x, y]) => {
      const u = guide.x0 + ((x - g0.x0) * (guide.x1 - guide.x0)) / (g0.x1 - g0.x0);
      const v = guide.y0 + ((y - g0.y0) * (guide.y1 - guide.y0)) / (g0.y1 - g0.y0);
      return [Math.round(c.x + (u / 400) * c.width), Math.round(c.y + (v / 400) * c.height)];
    };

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
