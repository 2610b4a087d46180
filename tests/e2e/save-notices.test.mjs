// What the learner is told about the stored files, in Chromium with a
// stand-in host: a failed save stays on screen until a save succeeds; a
// damaged file names where its copy is. Screenshots in dark and light.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { mkdirSync } from 'node:fs';
import { launch, openApp, ensureBuilt, standInHost, SCREENSHOT_DIR } from './browser.mjs';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const notices = (page) => page.locator('#notice-container .notice').evaluateAll((els) =>
  els.map((e) => ({
    title: e.querySelector('.notice-title')?.textContent,
    detail: e.querySelector('.notice-detail')?.textContent,
    closable: Boolean(e.querySelector('.notice-close')),
  })));

const FULL = 'cannot write /home/u/.velmora_language_progress.json: No space left on device';
const COPY = '/home/u/.velmora_language_progress.json.damaged-20261218-061500';

for (const theme of ['dark', 'light']) {
  test(`a failed save and a damaged file are told until mended (${theme})`, { timeout: 90000 }, async () => {
    const { page, close, errors } = await openApp({
      browser,
      host: standInHost,
      hostArg: {
        init: {
          theme,
          damaged: [{ copy: COPY, file: 'progress', path: '/home/u/.velmora_language_progress.json', reason: 'not a readable progress document' }],
        },
        progressReplies: [JSON.stringify({ error: FULL }), JSON.stringify({ error: FULL })],
      },
    });
    try {
      let shown = await notices(page);
      assert.equal(shown.length, 1);
      assert.equal(shown[0].title, 'فایل پیشرفت خوانده نشد: not a readable progress document');
      assert.equal(shown[0].detail, `نسخه‌ای بی‌کم‌وکاست از آن در این مسیر نگه داشته شد:${COPY}`);
      assert.ok(shown[0].closable);

      await page.click('#tab-strip [data-tab="learn"]');
      await page.click('#view-learn .learned-btn');
      await page.waitForFunction(() => document.querySelectorAll('#notice-container .notice').length === 2);
      shown = await notices(page);
      assert.equal(shown[1].title, `پیشرفت ذخیره نشد: ${FULL}`);
      assert.match(shown[1].detail, /با تغییر بعدی دوباره ذخیره می‌شود/);
      assert.equal(shown[1].closable, false, 'stays until a save succeeds');
      mkdirSync(SCREENSHOT_DIR, { recursive: true });
      await page.screenshot({ path: join(SCREENSHOT_DIR, `save-notices-${theme}.png`) });

      // The next change retries; the second failure leaves one message, the
      // success after it clears it. The learner's marks stay in the page.
      await page.click('#view-learn .fav-btn');
      await page.waitForFunction(() => window.__hostCalls.filter((c) => c[0] === 'vlSaveProgress').length === 2);
      assert.equal((await notices(page)).length, 2);
      await page.click('#view-learn .fav-btn');
      await page.waitForFunction(() => document.querySelectorAll('#notice-container .notice').length === 1);
      const sent = await page.evaluate(() => JSON.parse(window.__hostCalls.filter((c) => c[0] === 'vlSaveProgress').at(-1)[1]));
      assert.equal(Object.values(sent.entries)[0].learned, true, 'the failed change was kept and sent again');

      // The damaged-file message closes with its button.
      await page.click('#notice-container .notice-close');
      assert.equal((await notices(page)).length, 0);
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
}
