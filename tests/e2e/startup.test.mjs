// Start-up in real Chromium over the built document: what is on screen when
// the loading overlay goes, and which course data has been read by then.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openApp, ensureBuilt, standInHost } from './browser.mjs';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

// Installed before the page's scripts: at the moment the overlay is hidden
// (before that frame is drawn) records every shown text whose font still
// has a face to load and whether the host has been told the first view is
// painted.
function watchReveal() {
  const observer = new MutationObserver(() => {
    const overlay = document.getElementById('loading-overlay');
    if (!overlay || !overlay.classList.contains('hidden')) return;
    observer.disconnect();
    const unloaded = [];
    const walker = document.createTreeWalker(document.getElementById('app'), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.data.trim();
      if (!text || node.parentElement.closest('.view:not(.active), .hidden')) continue;
      const cs = getComputedStyle(node.parentElement);
      const font = `${cs.fontStyle} ${cs.fontWeight} 16px ${cs.fontFamily}`;
      if (!document.fonts.check(font, text)) unloaded.push(`${font}: ${text}`);
    }
    window.__reveal = {
      unloaded,
      hostTold: window.__hostCalls.some(([name]) => name === 'vlPageShown'),
    };
  });
  observer.observe(document, { subtree: true, attributes: true, attributeFilter: ['class'] });
}

for (const lang of ['ja', 'en', 'fr']) {
  test(`home (${lang}) is first shown with its own fonts, then the host is told; the other languages' courses stay unread`, async () => {
    const { page, errors, close } = await openApp({
      browser, host: standInHost, hostArg: { init: { learning_lang: lang } }, scripts: [[watchReveal]],
    });
    try {
      const reveal = await page.evaluate(() => window.__reveal);
      assert.ok(reveal, 'the overlay was hidden');
      assert.deepEqual(reveal.unloaded, [], 'texts laid out before their faces were in');
      // The host draws the page once told; told before the reveal, it would
      // show the overlay's frame, and never told, only after a wait.
      assert.equal(reveal.hostTold, false, 'the host was told before home was shown');
      await page.waitForFunction(() => window.__hostCalls.some(([name]) => name === 'vlPageShown'));
      // A block read is taken out of the document; a Japanese start does not
      // wait for the end of the document, so the blocks are counted once it
      // has been read in.
      await page.waitForFunction(() => document.readyState !== 'loading');
      const blocks = await page.evaluate(() => [...document.querySelectorAll('script[type="application/json"]')].map((s) => s.id));
      for (const other of ['en', 'fr'].filter((l) => l !== lang)) {
        assert.ok(blocks.includes(`vl-data-${other}`), `the ${other} course was read at start-up`);
      }
      assert.ok(blocks.includes('vl-data-kana-extended'), 'the kana beyond the basic 92 were read at start-up');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
}

test('a start whose progress holds a former word key waits for the courses and saves the key moved', async () => {
  const former = 'vl:en:colors:light blue:lait bloo';
  const current = 'vl:en:colors:light blue:lait BLOO';
  const { page, errors, close } = await openApp({
    browser, host: standInHost, hostArg: { init: { learning_lang: 'ja', progress: { [former]: { learned: true } } } },
  });
  try {
    await page.waitForFunction(() => window.__hostCalls.some(([name]) => name === 'vlSaveProgress'));
    const saved = await page.evaluate(() => window.__hostCalls.filter(([name]) => name === 'vlSaveProgress').map(([, arg]) => arg));
    assert.equal(saved.length, 1);
    assert.deepEqual(Object.keys(JSON.parse(saved[0]).entries), [current]);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a page the host loaded again after its process ended says so in one toast, once painted; a first start says nothing', async () => {
  for (const restarted of [true, false]) {
    const { page, errors, close } = await openApp({ browser, host: standInHost, hostArg: { restarted } });
    try {
      await page.waitForFunction(() => window.__hostCalls.some(([name]) => name === 'vlPageRestarted'));
      await page.waitForTimeout(300);
      const toasts = await page.evaluate(() => [...document.querySelectorAll('#toast-container .toast')]
        .map((t) => [t.className, t.querySelector('.toast-msg').textContent, t.querySelector('.toast-desc')?.textContent]));
      assert.deepEqual(toasts, restarted
        ? [['toast info', 'صفحه دوباره راه\u200cاندازی شد', 'پیشرفت و تنظیمات شما سر جایش است — \u2066the page had stopped; nothing is lost\u2069']]
        : [], `restarted: ${restarted}`);
      assert.equal(await page.evaluate(() => window.__hostCalls.filter(([name]) => name === 'vlPageRestarted').length), 1);
      assert.deepEqual(errors, []);
    } finally { await close(); }
  }
});
