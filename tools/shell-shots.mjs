// Screenshots of the page's shell for people to look at: the top bar, the
// settings dialog, the theme and language menus, and three toasts (Persian
// only, Persian with an English detail, numbers), per theme and window size.
//   node tools/shell-shots.mjs [theme ...]     (default: dark light)
// Writes build/screenshots/shell-<theme>-<width>-<what>.png from the built
// document (node ui/build.mjs first).
import * as esbuild from 'esbuild';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openApp, standInHost, SCREENSHOT_DIR } from '../tests/e2e/browser.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const themes = process.argv.slice(2).length ? process.argv.slice(2) : ['dark', 'light'];
const SIZES = [{ width: 1280, height: 860 }, { width: 760, height: 600 }];

const toastBundle = (await esbuild.build({
  stdin: {
    contents: "import { showToast } from './ui/src/widgets/toast.js'; window.__shotToast = showToast;",
    resolveDir: root,
  },
  bundle: true, format: 'iife', write: false,
})).outputFiles[0].text;

mkdirSync(SCREENSHOT_DIR, { recursive: true });
const browser = await launch();
for (const theme of themes) {
  for (const size of SIZES) {
    const { page, close } = await openApp({ browser, viewport: size, host: standInHost, hostArg: { init: { theme } } });
    await page.evaluate(() => document.fonts.ready);
    await page.addStyleTag({ content: '*, *::before, *::after { transition: none !important; animation: none !important; }' });
    const shot = (what, opts = {}) => page.screenshot({ path: join(SCREENSHOT_DIR, `shell-${theme}-${size.width}-${what}.png`), ...opts });
    await page.locator('.topbar').screenshot({ path: join(SCREENSHOT_DIR, `shell-${theme}-${size.width}-topbar.png`) });
    await page.click('#settings-btn');
    await shot('settings');
    await page.click('#theme-btn');
    await shot('theme-menu');
    await page.click('#theme-btn');
    await page.click('#lang-btn');
    await shot('lang-menu');
    await page.click('#lang-btn');
    await page.keyboard.press('Escape');
    await page.click('#settings-close').catch(() => {});
    await page.addScriptTag({ content: toastBundle });
    await page.evaluate(() => {
      window.__shotToast('کتاب PDF ذخیره شد.', 'success');
      window.__shotToast('در حال آزمایش صدا…', 'info', 'Testing Japanese voice…');
      window.__shotToast('آفرین! ۳ ستاره', 'success', 'امتیاز: ۹۰٪ · شکل: ۹۳٪ · خط‌ها: ۳ از ۳ · ترتیب و جهت: ۳ از ۳');
      window.__shotToast('دانلود ناموفق: \u2066HTTP 503\u2069', 'error', 'Could not save the book.');
    });
    await shot('toasts');
    await close();
  }
}
await browser.close();
console.log(`screenshots in ${SCREENSHOT_DIR}`);
