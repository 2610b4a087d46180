// The frameless window in a real WebKitGTK window under a window manager:
// the page's window operations and their replies (test host), and the real
// program moved, resized, maximized and closed with a real pointer.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { launchApp, findWindow, screenSize, clickAt, tempHome, hasDisplay, APP, ROOT, TEST_HOST } from './harness.mjs';
import { grabWindow } from './screen.mjs';

const CHROME_HOST = join(ROOT, 'build', 'host', 'tests', 'host', 'chrome_host');

// Maximizing needs a window manager on the display (scripts/test.sh starts one).
function windowManagerRunning() {
  try {
    return /window id #/.test(execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { timeout: 5000 }).toString());
  } catch {
    return false;
  }
}
const needs = (binary) => {
  if (!hasDisplay()) return 'needs a display (run scripts/test.sh)';
  if (!existsSync(binary)) return `${binary} not built`;
  if (!windowManagerRunning()) return 'needs a window manager on the display (run scripts/test.sh)';
  return false;
};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const xdo = (...args) => execFileSync('xdotool', args.map(String));

// Press the left button at a screen point, move by (dx, dy) in steps, release.
// `held` runs while the button is down (e.g. waits for the page's call).
async function pressMoveRelease(x, y, dx, dy, held = () => sleep(200)) {
  xdo('mousemove', '--sync', x, y);
  await sleep(150);
  xdo('mousedown', 1);
  await held();
  for (let i = 1; i <= 4; i++) {
    xdo('mousemove', Math.round(x + (dx * i) / 4), Math.round(y + (dy * i) / 4));
    await sleep(60);
  }
  await sleep(150);
  xdo('mouseup', 1);
  await sleep(400);
}

// Polls the window's geometry until `check` holds (or about 5 s passed).
async function geometryUntil(title, check) {
  let win;
  for (let i = 0; i < 50; i++) {
    win = findWindow(title);
    if (win && check(win)) return win;
    await sleep(100);
  }
  return win;
}

test('window operations: maximize and restore as the window manager confirms, icons, no frame, close ends with 0', { skip: needs(CHROME_HOST), timeout: 60000 }, async () => {
  const home = tempHome();
  const app = launchApp({
    home,
    binary: CHROME_HOST,
    args: [join(ROOT, 'tests', 'host', 'chrome_page.html'), join(ROOT, 'resources', 'icons'), join(home, 'data')],
  });
  const out = await app.waitFor(/VERDICT .*\n/);
  assert.deepEqual(JSON.parse(out.match(/VERDICT (.*)\n/)[1]), {
    decorated: false,
    iconSizes: [16, 32, 48, 64, 128, 256],
    startMaximized: false,
    first: 'maximized',
    maximized: true,
    fillsScreen: true,
    second: 'restored',
    restored: true,
    restoredSize: true,
    dragWithoutPress: 'ok',
    openFile: '{"error":"not a web address (only http and https addresses are opened)"}',
  });
  assert.equal(await app.exited, 0, 'vlWinClose ends the program with status 0');
  assert.match(app.output, /vlOpenURL: refused a target that is not a web address/);
});

test('the real window moves by its top bar, resizes at its edges, maximizes from its caption button and closes', { skip: needs(APP), timeout: 90000 }, async () => {
  const TITLE = 'Velmora Language';
  const app = launchApp({ env: { VELMORA_SITE_URL: 'http://127.0.0.1:9' } });
  let exited = false;
  try {
    await app.waitFor(/bridge: vlInit\n/);
    let win = findWindow(TITLE);
    assert.ok(win);
    await app.waitFor(/bridge: vlCheckUpdate\n/); // asked 3 s after the page has started

    // A press on the drag strip moves the window with the pointer.
    const start = win;
    await pressMoveRelease(start.x + 300, start.y + 14, 120, 80, () => app.waitFor(/bridge: vlWinDrag\n/, 5000));
    win = await geometryUntil(TITLE, (w) => w.x - start.x > 60 && w.y - start.y > 40);
    assert.ok(win.x - start.x > 60 && win.y - start.y > 40, `moved from ${start.x},${start.y} to ${win.x},${win.y}`);
    assert.equal(win.width, 1280);

    // The page still takes clicks after the window manager's move (the voice
    // mode button saves the settings). Under a loaded virtual display
    // WebKitGTK now and then drops a press, so a click that brought nothing is
    // made again; each click, taken, saves.
    for (let attempt = 1; ; attempt++) {
      clickAt(win, 127, 72);
      try { await app.waitFor(/bridge: vlSaveSettings\n/, 8000); break; } catch (err) { if (attempt === 3) throw err; }
    }

    // Bottom-right corner band: both sides follow the pointer.
    let before = win;
    await pressMoveRelease(before.x + before.width - 3, before.y + before.height - 3, -60, -40);
    win = await geometryUntil(TITLE, (w) => w.width === before.width - 60 && w.height === before.height - 40);
    assert.deepEqual([win.x, win.y, win.width, win.height], [before.x, before.y, before.width - 60, before.height - 40]);

    // Top band, away from the corners: the top edge follows the pointer.
    before = win;
    await pressMoveRelease(before.x + 600, before.y + 2, 0, -30);
    win = await geometryUntil(TITLE, (w) => w.height === before.height + 30);
    assert.deepEqual([win.x, win.y, win.width, win.height], [before.x, before.y - 30, before.width, before.height + 30]);

    // The maximize caption button toggles between the whole screen and the old place.
    const restored = win;
    const screen = screenSize();
    clickAt(restored, restored.width - 69, 16);
    win = await geometryUntil(TITLE, (w) => w.width === screen.width && w.height === screen.height);
    assert.deepEqual([win.x, win.y, win.width, win.height], [0, 0, screen.width, screen.height]);
    clickAt(win, win.width - 69, 16);
    win = await geometryUntil(TITLE, (w) => w.width === restored.width);
    assert.deepEqual([win.x, win.y, win.width, win.height], [restored.x, restored.y, restored.width, restored.height]);

    // A double click on the strip maximizes too.
    xdo('mousemove', '--window', win.id, '--sync', 400, 14, 'click', '--repeat', 2, '--delay', 120, 1);
    win = await geometryUntil(TITLE, (w) => w.width === screen.width);
    assert.equal(win.width, screen.width);

    // The close button ends the program with status 0.
    clickAt(win, win.width - 23, 16);
    await app.waitFor(/bridge: vlWinClose\n/, 5000);
    const code = await Promise.race([app.exited, sleep(10000).then(() => 'still running')]);
    exited = code !== 'still running';
    assert.equal(code, 0);
  } finally {
    if (!exited) app.kill('SIGTERM');
  }
});

// The web view is left undrawn until the page says its first view is painted
// (a draw while the page still waits on the window thread would hold that
// thread up), or until a while after its load when the page never says so.
test('the web view is drawn once the page says it has painted, or after the wait when it stays silent', { skip: needs(TEST_HOST), timeout: 90000 }, async () => {
  const page = join(ROOT, 'tests', 'host', 'first_draw_page.html');
  const showsPage = (win) => {
    const grab = grabWindow(win);
    const i = ((win.height >> 1) * win.width + (win.width >> 1)) * 4;
    const [r, g, b] = grab.data.subarray(i, i + 3);
    return Math.abs(r - 20) + Math.abs(g - 160) + Math.abs(b - 90) < 30;
  };
  async function run({ silent, waitMs }) {
    const home = tempHome();
    const env = { VL_TEST_PAGE_SHOWN_WAIT_MS: String(waitMs), ...(silent ? { VL_TEST_PAGE_SILENT: '1' } : {}) };
    const app = launchApp({ home, binary: TEST_HOST, args: [page, home], env });
    try {
      await app.waitFor(/bridge: vlEcho/);
      const win = findWindow('bridge test');
      assert.ok(win, 'the test window is on the screen');
      await sleep(1000);
      let shown = showsPage(win);
      for (let i = 0; !shown && i < 30 && (!silent || waitMs < 1000); i++) {
        await sleep(200);
        shown = showsPage(win);
      }
      return { shown, output: app.output };
    } finally {
      app.kill();
      await app.exited;
    }
  }

  const told = await run({ silent: false, waitMs: 600000 });
  assert.ok(told.shown, 'drawn on the word of the page');
  assert.match(told.output, /bridge: vlPageShown/);
  assert.equal((await run({ silent: true, waitMs: 600000 })).shown, false, 'a silent page is not drawn before the wait is over');
  assert.ok((await run({ silent: true, waitMs: 300 })).shown, 'a silent page is drawn once the wait is over');
});

// Only a real click on a link reaches the browser: not an http iframe, nor
// a link (or window.open) a script makes right after a bridge reply, which
// WebKit counts as a user gesture. The browser is a stand-in that writes
// down the addresses it is given.
test('only a real click on a link opens the browser', { skip: needs(CHROME_HOST), timeout: 90000 }, async () => {
  const home = tempHome();
  const opened = join(home, 'opened.txt');
  mkdirSync(join(home, '.local', 'share', 'applications'), { recursive: true });
  mkdirSync(join(home, '.config'), { recursive: true });
  writeFileSync(join(home, '.local', 'share', 'applications', 'stand-in-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=/bin/sh -c 'echo "$1" >> ${opened}' sh %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`);
  writeFileSync(join(home, '.config', 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=stand-in-browser.desktop\nx-scheme-handler/https=stand-in-browser.desktop\n');
  const app = launchApp({
    home,
    binary: CHROME_HOST,
    args: [join(ROOT, 'tests', 'host', 'links_page.html'), join(ROOT, 'resources', 'icons'), join(home, 'data')],
    env: { XDG_CONFIG_HOME: join(home, '.config') },
  });
  await app.waitFor(/READY\n/);
  await new Promise((r) => setTimeout(r, 1000));
  assert.ok(!existsSync(opened), `nothing opened by script: ${existsSync(opened) ? readFileSync(opened, 'utf8') : ''}`);
  const win = findWindow('chrome test');
  assert.ok(win);
  execFileSync('xdotool', ['mousemove', '--window', win.id, '--sync', '200', '100', 'click', '1']);
  await app.waitFor(/DONE\n/);
  assert.equal(await app.exited, 0);
  for (let i = 0; i < 50 && !existsSync(opened); i++) await new Promise((r) => setTimeout(r, 100));
  assert.equal(readFileSync(opened, 'utf8'), 'http://127.0.0.1:47291/clicked\n');
  assert.match(app.output, /refused navigation to http:\/\/127\.0\.0\.1:47291\/iframe \(not a click on a link\)/);
});
