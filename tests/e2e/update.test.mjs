// The update prompt in real Chromium: the automatic check after start-up,
// the manual check in the settings dialog, the 20 s watchdog, and the page
// without a host. Time runs on Playwright's page clock.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openApp, ensureBuilt, standInHost, waitReady, holdClock } from './browser.mjs';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const STORE = 'https://shop.example.test/app?id=velmora-language';
const info = (o) => ({ updateNeeded: false, currentVersion: '1.6', latestVersion: '1.6', url: STORE, ...o });

// The stand-in host, whose vlCheckUpdate replies "" at once and then, like
// the real host, calls window.__vlUpdateResult(result) `delay` ms later
// (never, without a result).
function updateHost(o) {
  const init = window.vlInit;
  window.vlInit = (...args) => { window.__initAt = Date.now(); return init(...args); };
  window.vlCheckUpdate = (...args) => {
    window.__hostCalls.push(['vlCheckUpdate', ...args]);
    window.__checkAt = Date.now();
    if (o.result !== undefined) setTimeout(() => window.__vlUpdateResult(o.result), o.delay);
    return Promise.resolve('');
  };
}
const withHost = (arg) => `(${standInHost})(${JSON.stringify(arg)});(${updateHost})(${JSON.stringify(arg)});`;

// Opens the app with the page clock paused from the start, so the automatic
// check waits for the test.
async function openPaused(host) {
  const app = await openApp({ browser, host, clock: true, waitReady: false });
  await holdClock(app.page);
  await waitReady(app.page);
  return app;
}

const toasts = (page) => page.locator('#toast-container .toast').evaluateAll((els) =>
  els.map((e) => [e.className, e.querySelector('.toast-msg')?.textContent, e.querySelector('.toast-desc')?.textContent || null]));
const calls = (page, name) => page.evaluate((n) => (window.__hostCalls || []).filter((c) => c[0] === n), name);
const ui = (page) => page.evaluate(() => {
  const b = document.getElementById('btn-update');
  const c = document.getElementById('check-update-btn');
  return {
    button: !b.classList.contains('hidden'),
    title: b.title,
    status: document.getElementById('update-status').textContent,
    label: document.getElementById('check-update-label').textContent,
    disabled: c.disabled,
  };
});
const IDLE = 'بررسی به‌روزرسانی — Check for Updates';

test('the automatic check finds 1.7: the top-bar button appears, silently, and opens the store page', async () => {
  const { page, errors, close } = await openPaused(withHost({ result: info({ updateNeeded: true, latestVersion: '1.7' }), delay: 300 }));
  try {
    if ((await calls(page, 'vlCheckUpdate')).length === 0) assert.equal((await ui(page)).button, false);
    await page.clock.runFor(4000);
    assert.equal((await calls(page, 'vlCheckUpdate')).length, 1);
    const [initAt, checkAt] = await page.evaluate(() => [window.__initAt, window.__checkAt]);
    assert.ok(checkAt - initAt >= 3000 && checkAt - initAt < 3100, `checked ${checkAt - initAt} ms after start-up`);
    assert.deepEqual(await ui(page), {
      button: true,
      title: 'Version 1.7 is available — you have 1.6. Click to download.',
      status: 'نسخه‌ی ۱٫۷ موجود است. روی «\u2066Update Needed\u2069» کلیک کن.',
      label: IDLE,
      disabled: false,
    });
    assert.ok(await page.locator('#btn-update').isVisible());
    assert.deepEqual(await toasts(page), [], 'the automatic check shows no toast');
    assert.deepEqual(await calls(page, 'vlOpenURL'), [], 'nothing opens by itself');

    await page.click('#btn-update');
    assert.deepEqual(await calls(page, 'vlOpenURL'), [['vlOpenURL', STORE]]);
    assert.deepEqual(await toasts(page), [['toast info', 'در حال باز کردن صفحه‌ی دانلود', 'Opening the download page…']]);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('manual checks: up to date, newer version, and a failed check with the host\'s message', async () => {
  const cases = [
    {
      result: info({}),
      toasts: [['toast success', 'نرم‌افزار به‌روز است', 'آخرین نسخه را داری.']],
      status: 'نرم‌افزار به‌روز است (نسخه‌ی ۱٫۶).',
      button: false,
      opened: [],
    },
    {
      result: info({ updateNeeded: true, latestVersion: '1.7' }),
      toasts: [['toast info', 'به‌روزرسانی موجود است', 'نسخه‌ی ۱٫۷ منتشر شده است. در حال باز کردن صفحه‌ی دانلود…']],
      status: 'نسخه‌ی ۱٫۷ موجود است. صفحه‌ی دانلود باز شد.',
      button: true,
      opened: [['vlOpenURL', STORE]],
    },
    {
      result: info({ latestVersion: '', error: 'update check: GET https://shop.example.test/api/content: HTTP 503' }),
      toasts: [['toast error', 'بررسی به‌روزرسانی ناموفق بود', 'Could not check for updates. Check your internet connection.']],
      status: 'خطا: \u2066update check: GET https://shop.example.test/api/content: HTTP 503\u2069',
      button: false,
      opened: [],
    },
  ];
  for (const c of cases) {
    const { page, errors, close } = await openPaused(withHost({ result: c.result, delay: 400 }));
    try {
      await page.clock.runFor(4000); // the automatic check has come and gone
      const afterAuto = await toasts(page);
      assert.deepEqual(afterAuto, [], 'the automatic check never shows a toast');
      await page.clock.runFor(5000); // any toast of the automatic check would be gone
      await page.click('#settings-btn');
      await page.click('#check-update-btn');
      const during = await ui(page);
      assert.equal(during.label, 'در حال بررسی… — Checking…');
      assert.equal(during.status, 'در حال بررسی به‌روزرسانی…');
      assert.equal(during.disabled, true);
      assert.match(await page.innerHTML('#check-update-icon'), /<svg width="14"/);
      await page.clock.runFor(400);
      const done = await ui(page);
      assert.equal(done.status, c.status);
      assert.equal(done.label, IDLE);
      assert.equal(done.disabled, false);
      assert.equal(done.button, c.button);
      assert.deepEqual(await toasts(page), c.toasts);
      assert.deepEqual(await calls(page, 'vlOpenURL'), c.opened);
      assert.equal((await calls(page, 'vlCheckUpdate')).length, 2);
      assert.deepEqual(errors, []);
    } finally { await close(); }
  }
});

test('a host that never answers: a manual check gives up after 20 s', async () => {
  const { page, errors, close } = await openPaused(withHost({}));
  try {
    await page.clock.runFor(24000); // the automatic check waits 20 s and ends silently
    assert.deepEqual(await toasts(page), []);
    await page.click('#settings-btn');
    await page.click('#check-update-btn');
    await page.clock.runFor(19999);
    assert.equal((await ui(page)).disabled, true, 'still waiting just before 20 s');
    assert.deepEqual(await toasts(page), []);
    await page.clock.runFor(1);
    assert.deepEqual(await ui(page), {
      button: false, title: 'A new version is available', status: 'بررسی ناموفق بود. بعداً دوباره امتحان کن.', label: IDLE, disabled: false,
    });
    assert.deepEqual(await toasts(page), [['toast error', 'بررسی به‌روزرسانی ناموفق بود', 'Could not check for updates. Please try again later.']]);
    // A result arriving after the watchdog finds no waiting check and is ignored.
    await page.evaluate(() => window.__vlUpdateResult({ updateNeeded: true, latestVersion: '9.9', currentVersion: '1.6' }));
    assert.equal((await ui(page)).button, false);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('without the host: no automatic check, and a manual check only says it is desktop-only', async () => {
  const { page, errors, close } = await openPaused(undefined);
  try {
    await page.clock.runFor(30000);
    assert.equal(await page.evaluate(() => typeof window.__vlUpdatePromiseResolve), 'undefined', 'no check was started');
    await page.click('#settings-btn');
    await page.click('#check-update-btn');
    assert.deepEqual(await ui(page), {
      button: false,
      title: 'A new version is available',
      status: 'به‌روزرسانی فقط در نسخه‌ی دسکتاپ فعال است. (Update check is desktop-only.)',
      label: IDLE,
      disabled: false,
    });
    assert.deepEqual(await toasts(page), []);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});
