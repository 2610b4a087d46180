// Screenshots of the vocabulary learn and practice views, both modes, with
// the longest word of each course: English and French, a dark and the light
// theme, at the window size 1280×860 and at 900×700, into build/screenshots/.
//   node tools/vocab-shots.mjs
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { launch, openApp, ensureBuilt, standInHost, SCREENSHOT_DIR } from '../tests/e2e/browser.mjs';
import { walkVocabViews } from '../tests/e2e/vocab-helpers.mjs';

await ensureBuilt();
await mkdir(SCREENSHOT_DIR, { recursive: true });
const browser = await launch();
try {
  for (const viewport of [{ width: 1280, height: 860 }, { width: 900, height: 700 }]) {
    for (const theme of ['dark', 'light']) {
      for (const lang of ['en', 'fr']) {
        const { page, errors, close } = await openApp({ browser, host: standInHost, hostArg: { init: { learning_lang: lang, theme } }, viewport });
        const found = await walkVocabViews(page, lang, (view) =>
          page.screenshot({ path: join(SCREENSHOT_DIR, `vocab-${view}-${lang}-${theme}-${viewport.width}.png`) }));
        const sticking = Object.entries(found).filter(([, v]) => v.length);
        console.log(`${lang} ${theme} ${viewport.width}×${viewport.height}: ${sticking.length ? JSON.stringify(sticking) : 'nothing sticks out'}${errors.length ? ` — page errors: ${errors.join('; ')}` : ''}`);
        await close();
      }
    }
  }
} finally {
  await browser.close();
}
