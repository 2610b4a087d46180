// The real program when the page's process ends under it: killed here by
// its PID from the process tree, as a crash or the system's out-of-memory
// killer would end it. The window loads the page again (settings and
// progress from the files, the view from the settings) and says so in one
// toast; a page that keeps ending is not loaded again in a loop: a message
// says what to do and the program ends with status 1.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchApp, findWindow, tempHome, skipWithoutDisplay, webProcessOf, ROOT } from './harness.mjs';
import { grabWindow, savePng } from './screen.mjs';

const SHOTS = join(ROOT, 'build', 'screenshots');
const PROGRESS = {
  entries: {
    'あ': { learned: true, stars: 3, last_score: 91, favorite: true },
    'vl:en:numbers:one:wʌn': { learned: true, stars: 2, last_score: 70, favorite: false },
  },
};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const count = (text, re) => (text.match(new RegExp(re, 'g')) || []).length;

function homeWith(theme) {
  const home = tempHome();
  writeFileSync(join(home, '.velmora_language_config.json'), JSON.stringify({ theme, audio_mode: 'server', learning_lang: 'ja' }));
  writeFileSync(join(home, '.velmora_language_progress.json'), JSON.stringify(PROGRESS, null, 2));
  return home;
}

// Waits for a web process other than `old` under the app; its pid.
async function newWebProcess(app, old, ms = 60000) {
  const end = Date.now() + ms;
  for (;;) {
    const web = webProcessOf(app.child.pid);
    if (web && web.pid !== old) return web.pid;
    if (Date.now() > end) throw new Error(`no new web process; app:\n${app.output}`);
    await sleep(50);
  }
}

// Mean grey difference of two grabs over the band where toasts show (the
// bottom middle of the window).
function toastBandDiff(a, b) {
  const x0 = Math.round(a.width / 2 - 320);
  const y0 = a.height - 120;
  let sum = 0;
  let n = 0;
  for (let y = y0; y < a.height - 10; y += 2) {
    for (let x = x0; x < x0 + 640; x += 2) {
      const i = (y * a.width + x) * 4;
      const grey = (img) => 0.3 * img.data[i] + 0.59 * img.data[i + 1] + 0.11 * img.data[i + 2];
      sum += Math.abs(grey(a) - grey(b));
      n += 1;
    }
  }
  return sum / n;
}

for (const theme of ['dark', 'light']) {
  test(`${theme}: after the page's process is killed the page comes back with the progress intact and one restart toast`, { skip: skipWithoutDisplay, timeout: 240000 }, async () => {
    const home = homeWith(theme);
    const progressFile = join(home, '.velmora_language_progress.json');
    const app = launchApp({ home });
    try {
      await app.waitFor(/bridge: vlCheckUpdate\n/, 90000);
      const win = findWindow('Velmora Language');
      assert.ok(win, 'the app window');
      const web = webProcessOf(app.child.pid);
      assert.ok(web, 'the web process');
      const before = readFileSync(progressFile, 'utf8');
      assert.equal(count(app.output, 'bridge: vlPageRestarted'), 1, 'a fresh start asks once');

      const mark = app.output.length;
      process.kill(web.pid, 'SIGKILL');
      await app.waitFor(/web view: the page's process ended \(crashed\)\n/);
      const pid = await newWebProcess(app, web.pid);
      // The new page starts from the host's records again and asks whether it is a restart.
      await app.waitFor(/web view: the page's process ended[^]*bridge: vlInit\n[^]*bridge: vlPageRestarted\n/, 90000);
      // The toast comes once the first view is painted; it shows for 6 s.
      const grabs = [];
      for (let i = 0; i < 3; i += 1) {
        await sleep(700);
        grabs.push(grabWindow(win));
      }
      await sleep(7000); // gone again
      const after = grabWindow(win);
      const diffs = grabs.map((g) => toastBandDiff(g, after));
      const best = diffs.indexOf(Math.max(...diffs));
      savePng(join(SHOTS, `restart-toast-${theme}.png`), grabs[best]);
      assert.ok(diffs[best] > 4, `a toast over the bottom of the window (band differences ${diffs.map((d) => d.toFixed(1))})`);

      const since = app.output.slice(mark);
      assert.equal(count(since, 'bridge: vlInit\\n'), 1, 'the page loaded once more');
      assert.equal(count(since, "the page's process ended"), 1);
      assert.equal(webProcessOf(app.child.pid)?.pid, pid, 'and stays');
      assert.equal(readFileSync(progressFile, 'utf8'), before, 'the progress file is untouched');
      assert.deepEqual(JSON.parse(readFileSync(progressFile, 'utf8')), PROGRESS);
      assert.equal(findWindow('Velmora Language stopped'), null, 'no error message for one end');
    } finally {
      app.kill('SIGTERM');
    }
    assert.equal(await app.exited, 0);
  });
}

test('a page that ends three times within a minute is not loaded again: a message says what to do, then the program ends with status 1', { skip: skipWithoutDisplay, timeout: 240000 }, async () => {
  const home = homeWith('velmora');
  const app = launchApp({ home });
  try {
    // Each page is ended once it runs (has asked for the init record): a web
    // process ended before it has even reported to WebKit takes the whole
    // program down with it, inside WebKit, before any signal.
    let pid = 0;
    for (let i = 1; i <= 3; i += 1) {
      pid = await newWebProcess(app, pid);
      await app.waitFor(new RegExp(`(bridge: vlInit\\n[^]*){${i}}`), 90000);
      process.kill(pid, 'SIGKILL');
      await app.waitFor(new RegExp(`(web view: the page's process ended \\(crashed\\)\\n[^]*){${i}}`));
    }
    const dialog = findWindow('Velmora Language stopped');
    assert.ok(dialog, `the error message; app:\n${app.output}`);
    await sleep(1500); // drawn
    savePng(join(SHOTS, 'page-failure-message.png'), grabWindow(dialog));
    assert.match(app.output, /Your settings and your progress are saved/);
    assert.match(app.output, /Start Velmora Language again/);
    await sleep(1000);
    assert.equal(webProcessOf(app.child.pid), null, 'the page is not loaded a fourth time');
    // Its one button, "Close", has the focus.
    execFileSync('xdotool', ['windowactivate', '--sync', dialog.id]);
    execFileSync('xdotool', ['key', '--clearmodifiers', 'Return']);
    const status = await Promise.race([app.exited, sleep(20000).then(() => 'still running')]);
    assert.equal(status, 1);
  } finally {
    app.kill('SIGTERM');
  }
  assert.deepEqual(JSON.parse(readFileSync(join(home, '.velmora_language_progress.json'), 'utf8')), PROGRESS);
});
