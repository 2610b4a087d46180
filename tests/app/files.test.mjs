// The real program with stored files it cannot use as they are: a damaged
// progress file is kept under a name of its own and the learner is told
// where; a home folder it cannot write to is told on the first save.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, writeFileSync, mkdirSync, chmodSync } from 'node:fs';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { launchApp, findWindow, clickAt, tempHome, skipWithoutDisplay, ROOT } from './harness.mjs';
import { grabWindow, savePng } from './screen.mjs';

const SHOTS = join(ROOT, 'build', 'screenshots');
const PROGRESS = '.velmora_language_progress.json';

// Fifty learned kana and a stray comma after the last brace.
function damagedProgress() {
  const chars = 'あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんアイウエオ';
  const entries = Object.fromEntries([...chars].slice(0, 50).map((c) => [c, { learned: true, stars: 3, last_score: 90, favorite: false }]));
  return `${JSON.stringify({ entries }, null, 2)},`;
}

// The bottom corner where the notices sit (the right, in this page) holds
// more of the danger red than the same corner without them.
function redInCorner(image) {
  let red = 0;
  for (let y = image.height - 300; y < image.height - 20; y++) {
    for (let x = image.width - 470; x < image.width - 20; x++) {
      const o = (y * image.width + x) * 4;
      const [r, g, b] = [image.data[o], image.data[o + 1], image.data[o + 2]];
      if (r > 150 && g < 90 && b < 90) red++;
    }
  }
  return red;
}

test('a damaged progress file is kept beside it and the learner is told where', { skip: skipWithoutDisplay, timeout: 90000 }, async () => {
  const home = tempHome();
  const text = damagedProgress();
  writeFileSync(join(home, PROGRESS), text);
  writeFileSync(join(home, '.velmora_language_config.json'), '{"theme":"dark"}');
  const app = launchApp({ home });
  try {
    await app.waitFor(/bridge: vlCheckUpdate\n/);
    assert.match(app.output, /progress file .* could not be read whole \(not a readable progress document\); kept as .*\.damaged-\d{8}-\d{6}/);
    const copies = readdirSync(home).filter((n) => n.startsWith(`${PROGRESS}.damaged-`));
    assert.equal(copies.length, 1);
    assert.equal(readFileSync(join(home, copies[0]), 'utf8'), text, 'every byte kept');
    assert.equal(readFileSync(join(home, PROGRESS), 'utf8'), text, 'the file itself untouched until a save');
    const win = findWindow('Velmora Language');
    assert.ok(win);
    mkdirSync(SHOTS, { recursive: true });
    const shot = grabWindow(win);
    savePng(join(SHOTS, 'app-damaged-progress.png'), shot);
    assert.ok(redInCorner(shot) > 5000, `the notice shows (${redInCorner(shot)} red pixels)`);
  } finally {
    app.kill('SIGTERM');
  }
  assert.equal(await app.exited, 0);
});

test('a home folder that cannot be written to is told on the first save', { skip: skipWithoutDisplay, timeout: 90000 }, async () => {
  const home = tempHome();
  writeFileSync(join(home, '.velmora_language_config.json'), '{"theme":"light","audio_mode":"server","learning_lang":"ja"}');
  const data = tempHome();
  // Read-only for real: its own small file system remounted read-only when
  // root may mount, else a folder without write permission.
  let mounted = false;
  if (process.getuid() === 0) {
    try {
      const saved = readFileSync(join(home, '.velmora_language_config.json'));
      execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=1m', 'tmpfs', home]);
      mounted = true;
      writeFileSync(join(home, '.velmora_language_config.json'), saved);
      execFileSync('mount', ['-o', 'remount,ro', home]);
    } catch { /* no mounting here */ }
  }
  if (!mounted) {
    if (process.getuid() === 0) return; // root writes into any folder: nothing to show
    chmodSync(home, 0o555);
  }
  const app = launchApp({ home, env: { XDG_DATA_HOME: join(data, 'share'), XDG_CACHE_HOME: join(data, 'cache') } });
  try {
    await app.waitFor(/bridge: vlCheckUpdate\n/);
    const win = findWindow('Velmora Language');
    const before = redInCorner(grabWindow(win));
    // The audio-quality toggle at the left end of the top bar saves the settings.
    clickAt(win, 127, 72);
    await app.waitFor(/bridge: vlSaveSettings\n/, 10000);
    let shot = null;
    for (let i = 0; i < 50; i++) {
      shot = grabWindow(win);
      if (redInCorner(shot) > before + 5000) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    savePng(join(SHOTS, 'app-settings-not-saved.png'), shot);
    assert.ok(redInCorner(shot) > before + 5000, 'the notice shows');
  } finally {
    app.kill('SIGTERM');
    await app.exited;
    if (mounted) execFileSync('umount', [home]);
    else chmodSync(home, 0o755);
  }
});
