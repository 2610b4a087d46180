// The real program: French chosen in the settings, the first French word
// traced on the practice canvas with real pointer input, checked, and found
// in the progress file under its word key.
//
// The page cannot be scripted inside the app, so the positions of the
// controls and the trace come from the same document laid out in Chromium
// at the window's size (same bundled fonts, same style sheet); the app then
// gets real X pointer events at those points.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { launchApp, findWindow, clickAt, tempHome, skipWithoutDisplay } from './harness.mjs';
import { openApp } from '../e2e/browser.mjs';
import { wordTrace, LOGICAL } from '../e2e/vocab-helpers.mjs';

const WORD = 'un';
const GAP_MS = 800;
const KEY = 'vl:fr:numbers:un:uhn';

// Centre of an element, in page (= window) coordinates.
const centre = (page, sel) => page.locator(sel).first().evaluate((e) => {
  const r = e.getBoundingClientRect();
  return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
});

// Walks the same steps in Chromium and returns where each click lands and
// the trace in window coordinates.
async function planInChromium() {
  const { page, close } = await openApp({ viewport: { width: 1280, height: 860 } });
  try {
    const plan = {};
    plan.settings = await centre(page, '#settings-btn');
    await page.click('#settings-btn');
    plan.langBtn = await centre(page, '#lang-btn');
    await page.click('#lang-btn');
    plan.french = await centre(page, '#lang-menu .dd-item[data-lang="fr"]');
    await page.click('#lang-menu .dd-item[data-lang="fr"]');
    plan.close = await centre(page, '#settings-close');
    await page.click('#settings-close');
    plan.practice = await centre(page, '.tab-btn[data-tab="practice"]');
    await page.click('.tab-btn[data-tab="practice"]');
    assert.equal(await page.locator('#practice-group-list .vl-word-row.active').getAttribute('data-key'), KEY);
    plan.check = await centre(page, '#dc-check');
    const r = await page.locator('#dc-draw').evaluate((e) => { const b = e.getBoundingClientRect(); return [b.left, b.top, b.width]; });
    plan.strokes = wordTrace(WORD).map((pts) =>
      pts.map(([x, y]) => [Math.round(r[0] + (x / LOGICAL) * r[2]), Math.round(r[1] + (y / LOGICAL) * r[2])]));
    return plan;
  } finally { await close(); }
}

const xdo = (...args) => execFileSync('xdotool', args.map(String));

// Starts the app and chooses French in its settings. Under a heavily loaded
// display WebKitGTK now and then loses a press (spacing the clicks out makes
// it rare, not impossible; other window tests see it too), and a lost press
// sends the next clicks elsewhere: then the app is closed and started afresh.
async function startInFrench(plan, pause) {
  for (let attempt = 0; attempt < 3; attempt++) {
    const home = tempHome();
    const app = launchApp({ home });
    try {
      await app.waitFor(/bridge: vlCheckUpdate\n/, 60000); // 3 s after start-up has finished
      const win = findWindow('Velmora Language');
      assert.ok(win, 'the app window');
      const click = async ([x, y]) => { clickAt(win, x, y); await pause(); };
      await click(plan.settings);
      await click(plan.langBtn);
      await click(plan.french);
      if (await app.waitFor(/bridge: vlSaveSettings\n/, 10000).then(() => true, () => false)) {
        await click(plan.close);
        return { app, home, win, click };
      }
    } catch (err) {
      app.kill('SIGTERM');
      throw err;
    }
    app.kill('SIGTERM');
    await app.exited;
  }
  throw new Error('French could not be chosen in three starts');
}

test('French practice in the real app: a word traced with real pointer input is saved under its word key', { skip: skipWithoutDisplay, timeout: 300000 }, async () => {
  const plan = await planInChromium();
  const pause = () => new Promise((r) => setTimeout(r, GAP_MS));
  const { app, home, win, click } = await startInFrench(plan, pause);
  try {
    // the practice tab (a fresh canvas), the trace and the check, once more
    // when no save follows (a lost press leaves the check unsent)
    const move = ([x, y]) => ['mousemove', '--window', win.id, '--sync', x, y, 'sleep', 0.02];
    let saved = false;
    for (let attempt = 0; attempt < 3 && !saved; attempt++) {
      await click(plan.practice);
      for (const [first, ...rest] of plan.strokes) {
        xdo(...move(first), 'mousedown', 1, ...rest.flatMap(move), 'mouseup', 1);
        await pause();
      }
      await click(plan.check);
      saved = await app.waitFor(/bridge: vlSaveProgress\n/, 15000).then(() => true, () => false);
    }
    assert.ok(saved, 'the check saved the progress');

    // the file is replaced whole by the save; wait until it holds the entry
    const file = join(home, '.velmora_language_progress.json');
    let entry = null;
    for (let i = 0; i < 100 && !entry; i++) {
      if (existsSync(file)) entry = JSON.parse(readFileSync(file, 'utf8')).entries?.[KEY] || null;
      if (!entry) await new Promise((r) => setTimeout(r, 100));
    }
    assert.ok(entry, `progress file holds ${KEY}`);
    assert.ok(Number.isInteger(entry.last_score) && entry.last_score > 0 && entry.last_score <= 100, JSON.stringify(entry));
    assert.ok(Number.isInteger(entry.stars) && entry.stars >= 0 && entry.stars <= 3, JSON.stringify(entry));
    assert.equal(entry.learned, entry.stars >= 2);
    assert.equal(JSON.parse(readFileSync(join(home, '.velmora_language_config.json'), 'utf8')).learning_lang, 'fr');
  } finally {
    app.kill('SIGTERM');
  }
  assert.equal(await app.exited, 0);
});
