// The book buttons in the real program: the French book lands in the
// learner's download folder under a name saying what it is, byte for byte
// the book the build generated; so does the kana workbook from its own button.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchApp, findWindow, clickAt, tempHome, skipWithoutDisplay, ROOT } from './harness.mjs';
import { grabWindow, savePng } from './screen.mjs';

const BOOK = join(ROOT, 'build', 'host', 'books', 'kana-tovari-book-fr.pdf');

test('settings → book button saves the French book into the desktop download folder', { skip: skipWithoutDisplay, timeout: 60000 }, async () => {
  const home = tempHome();
  writeFileSync(join(home, '.velmora_language_config.json'), '{"theme":"velmora","audio_mode":"server","learning_lang":"fr"}');
  // The desktop's download folder has a localized name; a plain Downloads folder exists as well.
  mkdirSync(join(home, '.config'));
  mkdirSync(join(home, 'Téléchargements'));
  mkdirSync(join(home, 'Downloads'));
  writeFileSync(join(home, '.config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Téléchargements"\n');
  const app = launchApp({ home, env: { XDG_CONFIG_HOME: join(home, '.config') } });
  try {
    await app.waitFor(/bridge: vlCheckUpdate\n/);
    const win = findWindow('Velmora Language');
    clickAt(win, 55, 73); // settings, at the top bar's left end
    await new Promise((r) => setTimeout(r, 800));
    clickAt(win, 640, 500); // the book button in the settings dialog
    await app.waitFor(/bridge: vlDownloadPDFFor\n/, 10000);
    const saved = join(home, 'Téléchargements', 'velmora-french-vocabulary.pdf');
    for (let i = 0; i < 50 && !existsSync(saved); i++) await new Promise((r) => setTimeout(r, 100));
    await new Promise((r) => setTimeout(r, 400));
    savePng(join(ROOT, 'build', 'screenshots', 'app-book-saved.png'), grabWindow(win));
    assert.ok(readFileSync(saved).equals(readFileSync(BOOK)), 'the saved book is the generated one');
    assert.equal(existsSync(join(home, 'Downloads', 'velmora-french-vocabulary.pdf')), false);
    assert.equal(existsSync(join(home, 'Téléchargements', 'kana-tovari-book-fr.pdf')), false, 'saved under its new name only');
  } finally {
    app.kill('SIGTERM');
  }
  assert.equal(await app.exited, 0);
});

test('settings → kana workbook button, shown while Japanese is learned, saves the workbook', { skip: skipWithoutDisplay, timeout: 60000 }, async () => {
  const home = tempHome();
  writeFileSync(join(home, '.velmora_language_config.json'), '{"theme":"velmora","audio_mode":"server","learning_lang":"ja"}');
  mkdirSync(join(home, 'Downloads'));
  const app = launchApp({ home });
  try {
    await app.waitFor(/bridge: vlCheckUpdate\n/);
    const win = findWindow('Velmora Language');
    clickAt(win, 55, 73); // settings
    await new Promise((r) => setTimeout(r, 800));
    clickAt(win, 640, 582); // the workbook button under the vocabulary book's
    await app.waitFor(/bridge: vlDownloadPDF\n/, 10000);
    const saved = join(home, 'Downloads', 'velmora-kana-workbook.pdf');
    for (let i = 0; i < 50 && !existsSync(saved); i++) await new Promise((r) => setTimeout(r, 100));
    await new Promise((r) => setTimeout(r, 400));
    savePng(join(ROOT, 'build', 'screenshots', 'app-workbook-saved.png'), grabWindow(win));
    assert.ok(readFileSync(saved).equals(readFileSync(join(ROOT, 'build', 'host', 'books', 'kana-tovari-book.pdf'))));
  } finally {
    app.kill('SIGTERM');
  }
  assert.equal(await app.exited, 0);
});
