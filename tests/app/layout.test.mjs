// The real window at its smallest size (760 × 560), at 900 × 700 and at its
// usual 1280 × 860, in the dark and the light theme: every tab's view opens
// and its main control is shown whole, and the tabs stay on one row. Where the
// controls are comes from the same document laid out by Chromium at the same
// size; the real window must show the same pixels there (WebKitGTK draws the
// page, so a control that is clipped, wrapped away or covered differs).
// Screenshots of both engines go to build/screenshots/app-layout/.
//
// Also: the settings dialog opened right after start-up shows the Japanese
// name "日本語" at once (its face is fetched with the dialog, not seconds
// later).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { launchApp, findWindow, clickAt, tempHome, skipWithoutDisplay, ROOT } from './harness.mjs';
import { grabWindow, savePng, readPng, regionDiff } from './screen.mjs';
import { openApp } from '../e2e/browser.mjs';

const SHOTS = join(ROOT, 'build', 'screenshots', 'app-layout');
const SIZES = [[760, 560], [900, 700], [1280, 860]];
// Mean grey difference under which two engines show the same control (text
// is drawn a little differently; a control clipped or covered differs by 30+).
const SAME = 20;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Each tab, the control a learner came for, and what to click first in it.
const TABS = [
  { tab: 'home', main: '.hero-cta-row button' },
  { tab: 'guide', main: '#view-guide .guide-intro' },
  { tab: 'learn', first: '#learn-group-list .kana-tile', main: '#learn-group-list .kana-tile' },
  { tab: 'practice', first: '#practice-group-list .kana-tile', main: '#dc-check' },
  { tab: 'audio', main: '#audio-play-all' },
  { tab: 'lessons', main: '.lesson-card' },
];

// The share of a rectangle's pixels that stand out from its commonest grey
// (drawn text); about none where the text is blank.
function inked(img, r) {
  const greys = [];
  for (let y = r.y; y < r.y + r.h; y++) {
    for (let x = r.x; x < r.x + r.w; x++) {
      const i = (y * img.width + x) * 4;
      greys.push(Math.round(0.3 * img.data[i] + 0.59 * img.data[i + 1] + 0.11 * img.data[i + 2]));
    }
  }
  const count = new Map();
  for (const g of greys) count.set(g >> 3, (count.get(g >> 3) || 0) + 1);
  const ground = [...count].sort((a, b) => b[1] - a[1])[0][0] * 8 + 4;
  return greys.filter((g) => Math.abs(g - ground) > 60).length / greys.length;
}

const centre = (b) => ({ x: Math.round(b.x + b.width / 2), y: Math.round(b.y + b.height / 2) });

// Chromium at one size: per tab, the points to click, the main control's box
// (asserted whole inside the window) and a screenshot; the tabs' rows.
async function chromiumPlan(theme, [width, height]) {
  const { page, close } = await openApp({ viewport: { width, height }, storage: { vl_theme: theme, vl_learning_lang: 'ja', vl_audio_mode: 'web' } });
  try {
    await page.addStyleTag({ content: '*, *::before, *::after { transition: none !important; animation: none !important; caret-color: transparent !important; }' });
    const rows = await page.evaluate(() => new Set([...document.querySelectorAll('#tab-strip .tab-btn')].map((b) => Math.round(b.getBoundingClientRect().top))).size);
    const plan = [];
    for (const t of TABS) {
      const tabBox = await page.locator(`#tab-strip [data-tab="${t.tab}"]`).boundingBox();
      await page.click(`#tab-strip [data-tab="${t.tab}"]`);
      let firstAt = null;
      if (t.first) {
        const fb = await page.locator(t.first).first().boundingBox();
        firstAt = centre(fb);
        await page.locator(t.first).first().click();
      }
      await page.mouse.move(0, height - 1);
      await sleep(300);
      const main = await page.locator(t.main).first().boundingBox();
      const file = join(SHOTS, `chromium-${theme}-${width}x${height}-${t.tab}.png`);
      const png = await page.screenshot({ path: file });
      plan.push({ ...t, tabAt: centre(tabBox), firstAt, box: main, image: readPng(png) });
    }
    return { rows, plan };
  } finally { await close(); }
}

const xdo = (...args) => execFileSync('xdotool', args.map(String));

async function sizeWindow(win, width, height) {
  xdo('windowsize', win.id, width, height);
  for (let i = 0; i < 50; i++) {
    const w = findWindow('Velmora Language');
    if (w && w.width === width && w.height === height) return w;
    await sleep(100);
  }
  return findWindow('Velmora Language');
}

for (const theme of ['dark', 'light']) {
  test(`the real window at 760×560, 900×700 and 1280×860 (${theme}): every tab's view opens with its main control whole, one row of tabs`, { skip: skipWithoutDisplay, timeout: 300000 }, async () => {
    mkdirSync(SHOTS, { recursive: true });
    const plans = [];
    for (const size of SIZES) plans.push(await chromiumPlan(theme, size));
    const home = tempHome();
    writeFileSync(join(home, '.velmora_language_config.json'), JSON.stringify({ theme, audio_mode: 'web', learning_lang: 'ja' }));
    const app = launchApp({ home });
    const problems = [];
    try {
      await app.waitFor(/bridge: vlCheckUpdate\n/, 90000);
      let win = findWindow('Velmora Language');
      assert.ok(win, 'the app window');
      for (const [i, [width, height]] of SIZES.entries()) {
        const { rows, plan } = plans[i];
        if (rows !== 1) problems.push(`${width}×${height}: the tabs take ${rows} rows`);
        win = await sizeWindow(win, width, height);
        assert.equal(`${win.width}×${win.height}`, `${width}×${height}`, 'the window takes the size');
        for (const step of plan) {
          const m = step.box;
          if (!m || m.x < 0 || m.y < 0 || m.x + m.width > width || m.y + m.height > height) {
            problems.push(`${width}×${height} ${step.tab}: ${step.main} is not whole in the window (${JSON.stringify(m)})`);
            continue;
          }
          clickAt(win, step.tabAt.x, step.tabAt.y);
          await sleep(1200);
          if (step.firstAt) { clickAt(win, step.firstAt.x, step.firstAt.y); await sleep(900); }
          xdo('mousemove', '--window', win.id, 0, height - 1);
          // The view settles (fonts, the first frame of a canvas): compare
          // until the pixels agree or a few seconds passed.
          let diff = Infinity, shown;
          for (let k = 0; k < 6 && diff >= SAME; k++) {
            await sleep(k ? 500 : 200);
            shown = grabWindow(win);
            diff = regionDiff(step.image, shown, { x: Math.floor(m.x), y: Math.floor(m.y), w: Math.floor(m.width), h: Math.floor(m.height) }, { x: 3, y: 3 });
          }
          savePng(join(SHOTS, `real-${theme}-${width}x${height}-${step.tab}.png`), shown);
          if (diff >= SAME) problems.push(`${width}×${height} ${step.tab}: the real window does not show ${step.main} where Chromium lays it out (grey difference ${diff.toFixed(1)})`);
        }
      }
    } finally {
      app.kill('SIGTERM');
    }
    assert.equal(await app.exited, 0);
    assert.deepEqual(problems, []);
  });
}

test('the settings dialog opened right after start-up shows "日本語" at once', { skip: skipWithoutDisplay, timeout: 120000 }, async () => {
  mkdirSync(SHOTS, { recursive: true });
  // Where the language button's name is, and how it looks with its face in.
  const { page, close } = await openApp({ storage: { vl_theme: 'dark', vl_learning_lang: 'ja', vl_audio_mode: 'web' } });
  let gear, name, themeBox, image;
  try {
    await page.addStyleTag({ content: '*, *::before, *::after { transition: none !important; animation: none !important; }' });
    gear = centre(await page.locator('#settings-btn').boundingBox());
    await page.click('#settings-btn');
    await page.evaluate(() => document.fonts.ready);
    await sleep(300);
    const part = page.locator('#lang-btn bdi', { hasText: '日本語' }).first();
    name = await part.boundingBox();
    themeBox = await page.locator('#reset-progress-btn').boundingBox();
    const png = await page.screenshot({ path: join(SHOTS, 'chromium-settings-first.png') });
    image = readPng(png);
    image.png = png;
  } finally { await close(); }
  const home = tempHome();
  writeFileSync(join(home, '.velmora_language_config.json'), JSON.stringify({ theme: 'dark', audio_mode: 'web', learning_lang: 'ja' }));
  const app = launchApp({ home });
  try {
    await app.waitFor(/bridge: vlPageShown/, 90000);
    const win = findWindow('Velmora Language');
    assert.ok(win, 'the app window');
    const before = grabWindow(win);
    clickAt(win, gear.x, gear.y);
    // From the first frame that shows the dialog (where its reset button goes
    // the page has changed), the
    // name must be drawn within half a second.
    const region = (b) => ({ x: Math.floor(b.x), y: Math.floor(b.y), w: Math.ceil(b.width), h: Math.ceil(b.height) });
    let shownAt = null, namedAt = null, shown;
    const start = Date.now();
    while (Date.now() - start < 8000 && namedAt === null) {
      shown = grabWindow(win);
      if (shownAt === null && regionDiff(before, shown, region(themeBox), { x: 0, y: 0 }) > SAME) {
        shownAt = Date.now();
        savePng(join(SHOTS, 'real-settings-opening.png'), shown);
      }
      if (shownAt !== null && inked(shown, region(name)) > 0.08) namedAt = Date.now();
    }
    savePng(join(SHOTS, 'real-settings-first.png'), shown);
    assert.ok(shownAt !== null, 'the settings dialog opened');
    assert.ok(inked(readPng(image.png), region(name)) > 0.08, 'the measure sees the name in Chromium');
    assert.ok(namedAt !== null && namedAt - shownAt <= 500, `"日本語 / Japanese" drawn ${namedAt === null ? 'never' : `${namedAt - shownAt} ms`} after the dialog`);
  } finally {
    app.kill('SIGTERM');
  }
  assert.equal(await app.exited, 0);
});
