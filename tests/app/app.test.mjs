// The real program in a real WebKitGTK window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';
import { launchApp, findWindow, screenSize, clickAt, tempHome, skipWithoutDisplay, APP, TEST_HOST } from './harness.mjs';

test('the app opens its centred window, the page starts and SIGTERM ends it with status 0', { skip: skipWithoutDisplay, timeout: 60000 }, async () => {
  const app = launchApp();
  try {
    await app.waitFor(/bridge: vlInit\n/);
    const win = findWindow('Velmora Language');
    assert.ok(win, 'window titled "Velmora Language"');
    assert.equal(win.width, 1280);
    assert.equal(win.height, 860);
    const screen = screenSize();
    assert.equal(win.x, Math.floor((screen.width - 1280) / 2));
    assert.equal(win.y, Math.floor((screen.height - 860) / 2));
    // Start-up writes nothing, anywhere.
    assert.ok(!existsSync(join(app.home, '.velmora_language_config.json')));
    assert.ok(!existsSync(join(app.home, '.velmora_language_progress.json')));
    assert.ok(existsSync(join(app.home, '.local', 'share', 'VelmoraLanguage')), 'data folder created');
  } finally {
    app.kill('SIGTERM');
  }
  assert.equal(await app.exited, 0);
});

test('a click in the page saves through the bridge into the settings file', { skip: skipWithoutDisplay, timeout: 60000 }, async () => {
  const home = tempHome();
  writeFileSync(join(home, '.velmora_language_config.json'), '{"theme":"ocean","audio_mode":"server","learning_lang":"ja"}');
  const app = launchApp({ home });
  try {
    // The automatic update check comes 3 s after start-up has finished.
    await app.waitFor(/bridge: vlCheckUpdate\n/);
    const win = findWindow('Velmora Language');
    // The audio-quality toggle sits at the left end of the top bar (right-to-left page).
    clickAt(win, 127, 72);
    await app.waitFor(/bridge: vlSaveSettings\n/, 10000);
    await new Promise((r) => setTimeout(r, 300));
    const saved = readFileSync(join(home, '.velmora_language_config.json'), 'utf8');
    assert.equal(saved, '{\n  "theme": "ocean",\n  "audio_mode": "web",\n  "learning_lang": "ja"\n}');
  } finally {
    app.kill('SIGTERM');
  }
  assert.equal(await app.exited, 0);
});

test('without a display the app reports what Linux needs and exits 1', { skip: existsSync(APP) ? false : 'app not built', timeout: 30000 }, () => {
  const home = tempHome();
  const env = { ...process.env, HOME: home, DISPLAY: '', WAYLAND_DISPLAY: '' };
  const r = spawnSync(APP, [], { env, encoding: 'utf8', timeout: 20000 });
  assert.equal(r.status, 1);
  assert.match(r.stderr, /Failed to create the app window\.\n\nWebKitGTK 4\.1 and a graphical desktop session are required\.\nOn Debian and Ubuntu, WebKitGTK 4\.1 is the package libwebkit2gtk-4\.1-0; install it with:\n  sudo apt install libwebkit2gtk-4\.1-0\nPackage page: https:\/\/packages\.debian\.org\/\S+\n/);
  assert.doesNotMatch(r.stderr, /WebView2|Windows/);
});

test('the page\'s local storage lives in the data folder and survives a restart', { skip: skipWithoutDisplay || (existsSync(TEST_HOST) ? false : 'test host not built'), timeout: 90000 }, async () => {
  const home = tempHome();
  const doc = join(home, 'storage.html');
  writeFileSync(doc, `<!DOCTYPE html><meta charset="utf-8"><script>
    const before = localStorage.getItem('vl_lesson_progress');
    localStorage.setItem('vl_lesson_progress', '{"lesson:ja:numbers:いち（一）":true}');
    vlTestDone(JSON.stringify({ ok: true, before }));
  </script>`);
  const run = async () => {
    const app = launchApp({ home, binary: TEST_HOST, args: [doc, home] });
    const code = await app.exited;
    assert.equal(code, 0, app.output);
    return JSON.parse(app.output.split('\n').find((l) => l.startsWith('{')));
  };
  assert.equal((await run()).before, null);
  assert.equal((await run()).before, '{"lesson:ja:numbers:いち（一）":true}');
});
