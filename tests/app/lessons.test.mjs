// The real program in a real WebKitGTK window: a lesson word marked learned
// with a real pointer is kept in the web view's local storage inside the data
// folder, and the restarted app reads it back (a second click then unmarks it).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { launchApp, findWindow, clickAt, tempHome, skipWithoutDisplay } from './harness.mjs';

// Page points in the 1280 × 860 window with the English course: the lessons
// tab, the first lesson card ("numbers"), and the speech button and learned
// star of its first word ("one").
const LESSONS_TAB = [452, 73];
const FIRST_CARD = [1058, 396];
const FIRST_SPEAKER = [905, 424];
const FIRST_STAR = [865, 424];
const KEY = 'lesson:en:numbers:one';

const sqliteMissing = (() => {
  try {
    execFileSync('sqlite3', ['-version']);
    return false;
  } catch {
    return 'needs sqlite3 (scripts/setup.sh --tests installs it)';
  }
})();

// The page's stored lesson marks, read from WebKit's local-storage database
// (values are UTF-16 text); null when nothing is stored yet.
function storedMarks(home) {
  const db = join(home, '.local', 'share', 'VelmoraLanguage', 'localstorage', 'velmora_app_0.localstorage');
  if (!existsSync(db)) return null;
  let hex;
  try {
    hex = execFileSync('sqlite3', ['-readonly', db, "SELECT hex(value) FROM ItemTable WHERE key = 'vl_lesson_progress'"]).toString().trim();
  } catch {
    return null; // being written at this moment: ask again
  }
  return hex ? JSON.parse(Buffer.from(hex, 'hex').toString('utf16le')) : null;
}

async function until(check, what, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = check();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(v)}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// Starts the app, opens the first English lesson, clicks the first word's star
// and waits until the stored marks pass `check`; then closes the app.
async function clickFirstStar(home, check, what) {
  const app = launchApp({ home });
  try {
    // The automatic update check comes 3 s after start-up has finished.
    await app.waitFor(/bridge: vlCheckUpdate\n/);
    const win = findWindow('Velmora Language');
    assert.ok(win);
    // Open the lesson until its first speech button answers (the host logs the
    // speech request): then the detail is on screen and takes clicks. These
    // clicks change nothing when repeated.
    const spoken = () => /bridge: vlFetchTTS\n/.test(app.output);
    for (let attempt = 1; !spoken(); attempt++) {
      for (const [x, y] of [LESSONS_TAB, FIRST_CARD, FIRST_SPEAKER]) clickAt(win, x, y);
      await until(spoken, 'the lesson detail', 5000).catch((err) => { if (attempt === 6) throw err; });
    }
    // The web view writes local storage to disk lazily; on a busy machine
    // that takes a while.
    clickAt(win, ...FIRST_STAR);
    await until(() => check(storedMarks(home)), what, 90000);
  } finally {
    app.kill('SIGTERM');
  }
  assert.equal(await app.exited, 0);
}

test('a lesson word marked learned in English survives a restart of the app', { skip: skipWithoutDisplay || sqliteMissing, timeout: 300000 }, async () => {
  const home = tempHome();
  writeFileSync(join(home, '.velmora_language_config.json'), '{"theme":"velmora","audio_mode":"server","learning_lang":"en"}');

  // Read once the web view's storage process has let go of the database.
  const afterExit = () => until(() => storedMarks(home), 'the stored marks after the app closed');

  await clickFirstStar(home, (m) => m && m[KEY] === true, 'the mark in local storage');
  assert.deepEqual(await afterExit(), { [KEY]: true });

  // After the restart the page knows the mark: the same star now unmarks it.
  await clickFirstStar(home, (m) => m && Object.keys(m).length === 0, 'the mark to be removed');
  assert.deepEqual(await afterExit(), {});
});
