// Screenshots of the practice and settings views at the window sizes the
// layout must hold (minimum 760×560, 900×700, 1280×860), dark and light,
// into build/screenshots/a11y/.   node tools/a11y-shots.mjs [size…]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launch, ensureBuilt, waitReady, DOCUMENT, SCREENSHOT_DIR } from '../tests/e2e/browser.mjs';
import { pathToFileURL } from 'node:url';

const SIZES = (process.argv.slice(2).length ? process.argv.slice(2) : ['760x560', '900x700', '1280x860'])
  .map((s) => s.split('x').map(Number));
const dir = join(SCREENSHOT_DIR, 'a11y');
mkdirSync(dir, { recursive: true });
await ensureBuilt();
const browser = await launch();
for (const theme of ['dark', 'light']) {
  for (const [width, height] of SIZES) {
    const context = await browser.newContext({ viewport: { width, height } });
    const page = await context.newPage();
    await page.addInitScript((t) => localStorage.setItem('vl_theme', t), theme);
    await page.goto(pathToFileURL(DOCUMENT).href);
    await waitReady(page);
    await page.click('#tab-strip [data-tab="practice"]');
    await page.waitForTimeout(400);
    await page.screenshot({ path: join(dir, `practice-${theme}-${width}x${height}.png`) });
    await page.click('#settings-btn');
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(dir, `settings-${theme}-${width}x${height}.png`) });
    await context.close();
  }
}
await browser.close();
console.log(dir);
