// The real program without any network (its own empty network namespace):
// it starts, draws its fonts from the executable, and every view of each
// course language opens with a real pointer, with no failed load and no page
// error on the way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { launchApp, findWindow, clickAt, tempHome, skipWithoutDisplay, APP } from './harness.mjs';
import { grabWindow, savePng } from './screen.mjs';
import { mkdirSync } from 'node:fs';
import { ROOT } from './harness.mjs';
import { openApp } from '../e2e/browser.mjs';

const noNetwork = spawnSync('unshare', ['-rn', 'true']).status === 0 ? false : 'needs unshare -rn (user and network namespaces)';

// Page points in the 1280 × 860 window: the gear, and each tab's centre as
// Chromium lays out the same document for the course language (the tabs'
// labels and count set where each one sits).
const SETTINGS = [55, 73];
const WALK = ['guide', 'learn', 'practice', 'lessons', 'audio', 'review'];
async function tabCentres(lang) {
  const { page, close } = await openApp({ viewport: { width: 1280, height: 860 }, storage: { vl_theme: 'velmora', vl_learning_lang: lang, vl_audio_mode: 'web' } });
  try {
    const at = {};
    for (const tab of ['home', ...WALK]) {
      const b = await page.locator(`#tab-strip [data-tab="${tab}"]`).boundingBox();
      at[tab] = [Math.round(b.x + b.width / 2), Math.round(b.y + b.height / 2)];
    }
    return at;
  } finally { await close(); }
}
const CONTENT = { x: 20, y: 130, width: 1240, height: 560 }; // below the top bar, above the toasts

// Share of differing pixels between two grabs inside CONTENT.
function difference(a, b) {
  let diff = 0;
  for (let y = CONTENT.y; y < CONTENT.y + CONTENT.height; y += 2) {
    for (let x = CONTENT.x; x < CONTENT.x + CONTENT.width; x += 2) {
      const i = (y * a.width + x) * 4;
      if (Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]) > 30) diff++;
    }
  }
  return diff / ((CONTENT.width / 2) * (CONTENT.height / 2));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The window once what it shows has moved away from (`away`) or come back to
// (`to`) a grab and then held still; the last grab when it never does.
async function grabWhen(win, { away, to }, ms = 20000) {
  const end = Date.now() + ms;
  let grab = grabWindow(win);
  while (Date.now() < end) {
    const done = away ? difference(away, grab) > 0.05 : difference(to, grab) < 0.05;
    if (done) {
      await sleep(700);
      const again = grabWindow(win);
      if (difference(grab, again) < 0.01) return again;
      grab = again;
      continue;
    }
    await sleep(400);
    grab = grabWindow(win);
  }
  return grab;
}

for (const lang of ['ja', 'en', 'fr']) {
  test(`offline, the ${lang} course starts and every view opens`, { skip: skipWithoutDisplay || noNetwork, timeout: 180000 }, async () => {
    const TABS = await tabCentres(lang);
    const home = tempHome();
    writeFileSync(join(home, '.velmora_language_config.json'), JSON.stringify({ theme: 'velmora', audio_mode: 'web', learning_lang: lang }));
    const app = launchApp({ home, binary: 'unshare', args: ['-rn', APP], env: { VELMORA_PAGE_CONSOLE: '1' } });
    try {
      await app.waitFor(/bridge: vlInit\n/, 60000);
      const win = findWindow('Velmora Language');
      assert.ok(win, 'the window is up');
      await sleep(3000);
      const grabs = { home: grabWindow(win) };
      let last = grabs.home;
      for (const tab of WALK) {
        clickAt(win, ...TABS[tab]);
        last = grabs[tab] = await grabWhen(win, { away: last });
      }
      clickAt(win, ...SETTINGS);
      grabs.settings = await grabWhen(win, { away: last });
      const shots = join(ROOT, 'build', 'screenshots');
      mkdirSync(shots, { recursive: true });
      for (const [name, grab] of Object.entries(grabs)) savePng(join(shots, `offline-${lang}-${name}.png`), grab);
      // Each view shows something of its own: no two grabs alike.
      const names = Object.keys(grabs);
      for (let i = 0; i < names.length; i++) {
        for (let j = i + 1; j < names.length; j++) {
          assert.ok(difference(grabs[names[i]], grabs[names[j]]) > 0.05, `${names[i]} and ${names[j]} look alike`);
        }
      }
      // Back home from the settings dialog: the same home as at the start.
      clickAt(win, 640, 845);
      await grabWhen(win, { away: grabs.settings });
      clickAt(win, ...TABS.home);
      assert.ok(difference(grabs.home, await grabWhen(win, { to: grabs.home })) < 0.05, 'home again as it first was');
    } finally {
      app.kill('SIGTERM');
    }
    await app.exited;
    const problems = app.output.split('\n').filter((l) => /CONSOLE .*(ERROR|error)|Failed to load|load.*failed|not found|process ended/.test(l));
    assert.deepEqual(problems, []);
  });
}
