// The page shell in real Chromium over the built document.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { launch, openApp, ensureBuilt, standInHost, documentSize, SCREENSHOT_DIR, holdClock } from './browser.mjs';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const open = (opts = {}) => openApp({ ...opts, browser });

const text = (page, sel) => page.locator(sel).first().textContent();
const toasts = (page) => page.locator('#toast-container .toast').evaluateAll((els) =>
  els.map((e) => ({ cls: e.className, msg: e.querySelector('.toast-msg')?.textContent, desc: e.querySelector('.toast-desc')?.textContent || null })));
// The toasts a test's own actions brought: without the start-up check's
// "no Japanese voice" toast, which a slow load may let fire first (Chromium
// here has no Japanese voice).
const actionToasts = async (page) => (await toasts(page)).filter((t) => t.msg !== 'صدای ژاپنی یافت نشد');
const shellState = (page) => page.evaluate(() => ({
  theme: document.body.dataset.theme,
  rootTheme: document.documentElement.dataset.theme,
  audio: document.getElementById('audio-quality-toggle').className,
  brand: document.getElementById('brand-icon').textContent,
  lang: document.querySelector('#lang-btn .text')?.textContent,
  activeTab: document.querySelector('.tab-btn.active')?.dataset.tab,
  activeView: [...document.querySelectorAll('.view.active')].map((v) => v.id),
}));

async function chooseFromMenu(page, btn, itemText) {
  if (!(await page.locator('#settings-modal').isVisible())) await page.click('#settings-btn');
  await page.click(btn);
  await page.locator('.fixed-dropdown-menu .dd-item', { hasText: itemText }).first().click();
}

test('first start with nothing saved', async () => {
  const { page, errors, close } = await open();
  try {
    assert.deepEqual(await shellState(page), {
      theme: 'velmora', rootTheme: 'velmora', audio: 'audio-quality-toggle is-server', brand: '学',
      lang: '日本語 / Japanese', activeTab: 'home', activeView: ['view-home'],
    });
    assert.equal(await page.title(), 'زبان ولمورا — Velmora Language');
    assert.equal(await page.locator('#loading-overlay').isVisible(), false);
    assert.equal(await page.locator('#btn-update').isVisible(), false);
    assert.equal(await text(page, '.aq-label'), 'با کیفیت');
    assert.match(await page.innerHTML('.aq-icon'), /<svg width="14"/);
    const tabs = await page.locator('.tab-btn').evaluateAll((b) => b.map((x) => x.textContent.trim()));
    assert.deepEqual(tabs, ['家 خانه', '案内 راهنما', '学 یادگیری', '練 تمرین', '語 درس‌ها', '音 صوت', '復 مرور']);
    await page.click('#settings-btn');
    await page.click('#download-pdf-btn');
    assert.deepEqual(await toasts(page), [{ cls: 'toast info', msg: 'دانلود PDF فقط در نسخه‌ی دسکتاپ فعال است.', desc: null }]);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('the document carries its fonts and stays under 3 MB', async () => {
  assert.ok(documentSize() < 3 * 1024 * 1024, `document is ${documentSize()} bytes`);
  const { page, close } = await open();
  try {
    const loaded = await page.evaluate(async () => {
      await document.fonts.ready;
      const probe = async (font, text) => { await document.fonts.load(font, text); return document.fonts.check(font, text); };
      const faces = [...document.fonts].filter((f) => f.status === 'loaded').map((f) => `${f.family} ${f.weight}`);
      return {
        serif: await probe('900 22px "Noto Serif JP"', '学あア'),
        serifBold: await probe('700 13px "Noto Serif JP"', '案内練語音'),
        vazir: await probe('400 14px Vazirmatn', 'زبان ولمورا ۱۲۳'),
        sans: await probe('400 11px "Noto Sans JP"', 'Learn Hiragana'),
        faces: [...new Set(faces)],
      };
    });
    assert.ok(loaded.serif && loaded.serifBold && loaded.vazir && loaded.sans, JSON.stringify(loaded));
    for (const f of ['Noto Serif JP 900', 'Noto Serif JP 700', 'Vazirmatn 400', 'Noto Sans JP 400']) {
      assert.ok(loaded.faces.includes(f), `${f} loaded: ${loaded.faces}`);
    }
  } finally { await close(); }
});

test('stored preferences come back after a reload; invalid ones fall back', async () => {
  const { page, close } = await open();
  try {
    await chooseFromMenu(page, '#theme-btn', 'Ocean');
    await chooseFromMenu(page, '#lang-btn', 'Français');
    await page.click('#settings-close');
    await page.click('#audio-quality-toggle');
    assert.equal(await page.evaluate(() => localStorage.getItem('vl_theme')), 'ocean');
    await page.reload();
    await page.waitForFunction(() => document.getElementById('loading-overlay').classList.contains('hidden'));
    const s = await shellState(page);
    assert.equal(s.theme, 'ocean');
    assert.equal(s.rootTheme, 'ocean');
    assert.equal(s.brand, 'F');
    assert.equal(s.audio, 'audio-quality-toggle is-web');
    assert.equal(s.lang, 'Français / فرانسوی');
  } finally { await close(); }

  const bad = await open({ storage: { vl_theme: 'Velmora', vl_learning_lang: 'de', vl_audio_mode: 'Server' } });
  try {
    const s = await shellState(bad.page);
    assert.equal(s.theme, 'velmora');
    assert.equal(s.brand, '学');
    assert.equal(s.audio, 'audio-quality-toggle is-server');
    assert.deepEqual(bad.errors, []);
  } finally { await bad.close(); }
});

test('language switch relabels brand, tabs and menu; the same language again does nothing', async () => {
  const { page, close } = await open({ host: standInHost });
  try {
    // Hold the page's timers so the toast checked below cannot expire on a busy machine.
    await page.clock.install();
    await holdClock(page);
    await page.click('#tab-strip [data-tab="guide"]');
    await chooseFromMenu(page, '#lang-btn', 'English');
    const s = await shellState(page);
    assert.equal(s.brand, 'A');
    assert.equal(s.lang, 'English / انگلیسی');
    assert.equal(s.activeTab, 'guide', 'the active tab stays');
    assert.equal(await text(page, '#brand-sub'), 'زبان ولمورا — Learn English Vocabulary');
    const tabs = await page.locator('.tab-btn').evaluateAll((b) => b.map((x) => [x.querySelector('.jp').textContent, x.textContent.trim()]));
    assert.deepEqual(tabs, [['H', 'H Home'], ['G', 'G Guide'], ['L', 'L Learn'], ['P', 'P Practice'], ['V', 'V Lessons'], ['A', 'A Audio'], ['R', 'R Review']]);
    assert.equal(await page.locator('.tab-btn:visible').count(), 7);
    await page.click('#lang-btn');
    const active = await page.locator('#lang-menu .dd-item.active').evaluateAll((e) => e.map((x) => x.dataset.lang));
    assert.deepEqual(active, ['en']);
    assert.deepEqual(await toasts(page), [{ cls: 'toast info', msg: 'زبان یادگیری: انگلیسی', desc: 'Lessons, TTS pronunciation and example sentences now use this language.' }]);
    const saves = await page.evaluate(() => window.__hostCalls.filter((c) => c[0] === 'vlSaveSettings'));
    assert.deepEqual(saves, [['vlSaveSettings', '{"learning_lang":"en"}']]);

    await page.locator('#lang-menu .dd-item', { hasText: 'English' }).click();
    assert.equal(await page.locator('#lang-menu').isVisible(), false);
    assert.equal((await toasts(page)).length, 1, 'no second toast');
    assert.equal(await page.evaluate(() => window.__hostCalls.filter((c) => c[0] === 'vlSaveSettings').length), 1, 'no second save');

    await chooseFromMenu(page, '#lang-btn', 'Français');
    assert.deepEqual(await page.locator('.tab-btn .jp').allTextContents(), ['A', 'G', 'A', 'P', 'L', 'S', 'R']);
    await page.click('#settings-close');
    await page.click('#settings-btn');
    assert.match(await text(page, '#download-pdf-btn'), /دانلود کتاب PDF · Français \/ فرانسوی$/);
  } finally { await close(); }
});

test('host record fills the page; theme choice saves only the theme', async () => {
  const { page, close } = await open({
    host: standInHost,
    hostArg: { init: { theme: 'purple', audio_mode: 'web', learning_lang: 'fr', progress: { 'あ': { learned: true, stars: 2, last_score: 74, favorite: false } } } },
    clock: true,
  });
  try {
    await holdClock(page); // the book toast below must not fade before it is read
    const s = await shellState(page);
    assert.equal(s.theme, 'purple');
    assert.equal(s.audio, 'audio-quality-toggle is-web');
    assert.equal(s.brand, 'F');
    await chooseFromMenu(page, '#theme-btn', 'Purple');
    await chooseFromMenu(page, '#theme-btn', 'Claude');
    const calls = await page.evaluate(() => window.__hostCalls.filter((c) => c[0] === 'vlSaveSettings').map((c) => c[1]));
    assert.deepEqual(calls, ['{"theme":"purple"}', '{"theme":"claude"}']);
    assert.deepEqual(await actionToasts(page), [], 'choosing a theme shows no toast');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'claude');
    await page.click('#download-pdf-btn');
    await page.waitForFunction(() => document.querySelector('.toast.success'));
    assert.deepEqual(await actionToasts(page), [{ cls: 'toast success', msg: 'کتاب در مسیر زیر ذخیره شد:', desc: '/home/u/Downloads/kana-tovari-book-fr.pdf' }]);
    assert.deepEqual(await page.evaluate(() => window.__hostCalls.find((c) => c[0] === 'vlDownloadPDFFor')), ['vlDownloadPDFFor', 'fr']);
  } finally { await close(); }
});

test('kana workbook: offered in the kana learn and practice views and, for Japanese, in the settings dialog, with its own toast', async () => {
  const { page, close } = await open({ host: standInHost, hostArg: { init: { learning_lang: 'ja' } } });
  try {
    const workbookToast = [{ cls: 'toast success', msg: 'کتاب کار کانا در مسیر زیر ذخیره شد:', desc: '/home/u/Downloads/kana-tovari-book.pdf' }];
    const clickAndRead = async (sel) => {
      await page.evaluate(() => document.getElementById('toast-container').replaceChildren());
      await page.click(sel);
      await page.waitForFunction(() => document.querySelector('#toast-container .toast'));
      return toasts(page);
    };
    for (const tab of ['learn', 'practice']) {
      await page.click(`#tab-strip [data-tab="${tab}"]`);
      const btn = `#${tab}-group-list .kana-workbook-btn`;
      assert.match(await text(page, btn), /کتاب کار کانا/, tab);
      assert.deepEqual(await clickAndRead(btn), workbookToast, tab);
    }
    await page.click('#settings-btn');
    assert.equal(await page.isVisible('#download-workbook-btn'), true);
    assert.deepEqual(await clickAndRead('#download-workbook-btn'), workbookToast);
    // The vocabulary button still saves the Japanese vocabulary book.
    assert.deepEqual(await clickAndRead('#download-pdf-btn'),
      [{ cls: 'toast success', msg: 'کتاب در مسیر زیر ذخیره شد:', desc: '/home/u/Downloads/kana-tovari-book-ja.pdf' }]);
    const calls = await page.evaluate(() => window.__hostCalls.filter((c) => c[0].startsWith('vlDownloadPDF')));
    assert.deepEqual(calls, [['vlDownloadPDF'], ['vlDownloadPDF'], ['vlDownloadPDF'], ['vlDownloadPDFFor', 'ja']]);
    // A failed save says so.
    await page.evaluate(() => { window.vlDownloadPDF = () => Promise.resolve('{"error":"disk full"}'); });
    assert.deepEqual(await clickAndRead('#download-workbook-btn'), [{ cls: 'toast error', msg: 'دانلود ناموفق: \u2066disk full\u2069', desc: null }]);
  } finally { await close(); }
});

test('kana workbook: not offered while English is learned', async () => {
  const { page, close } = await open({ host: standInHost, hostArg: { init: { learning_lang: 'en' } } });
  try {
    await page.click('#tab-strip [data-tab="learn"]');
    assert.equal(await page.locator('.kana-workbook-btn').count(), 0);
    await page.click('#settings-btn');
    assert.equal(await page.isVisible('#download-workbook-btn'), false);
  } finally { await close(); }
});

test('book button: the three reply shapes, failures and the kana-book fallback', async () => {
  const { page, close } = await open({ host: standInHost, hostArg: { init: { learning_lang: 'en' } } });
  try {
    await page.click('#settings-btn');
    assert.equal(await text(page, '#download-pdf-hint'), 'کتاب PDF برای زبان «English / انگلیسی» دانلود می‌شود. (Downloads the vocabulary book for English.)');
    // "PDF", each part of the name and the English sentence are isolated runs inside the Persian line.
    assert.deepEqual(await page.locator('#download-pdf-hint bdi').allTextContents(), ['PDF', 'English', 'انگلیسی', '(Downloads the vocabulary book for English.)']);
    assert.deepEqual(await page.locator('#download-pdf-btn bdi').allTextContents(), ['PDF', 'English', 'انگلیسی']);
    // Each case replaces the host functions, clicks, and reads the toast it shows.
    const cases = [
      ['{"error":"cannot write /home/u/Downloads/kana-tovari-book-en.pdf: Read-only file system"}',
        { cls: 'toast error', msg: 'دانلود ناموفق: \u2066cannot write /home/u/Downloads/kana-tovari-book-en.pdf: Read-only file system\u2069', desc: null }],
      ['{"path":"/home/u/Téléchargements/kana-tovari-book-en.pdf","status":"ok"}',
        { cls: 'toast success', msg: 'کتاب در مسیر زیر ذخیره شد:', desc: '/home/u/Téléchargements/kana-tovari-book-en.pdf' }],
      ['{"status":"ok"}', { cls: 'toast success', msg: 'کتاب PDF ذخیره شد.', desc: null }],
      ['reject', { cls: 'toast error', msg: 'دانلود ناموفق.', desc: null }],
      ['throw', { cls: 'toast error', msg: 'دانلود ناموفق.', desc: null }],
      ['no promise', { cls: 'toast success', msg: 'کتاب PDF ذخیره شد.', desc: null }],
    ];
    for (const [reply, want] of cases) {
      await page.evaluate((r) => {
        document.getElementById('toast-container').replaceChildren();
        window.vlDownloadPDFFor = (lang) => {
          window.__bookLang = lang;
          if (r === 'throw') throw new Error('host gone');
          if (r === 'no promise') return undefined;
          return r === 'reject' ? Promise.reject('function arguments mismatch') : Promise.resolve(r);
        };
      }, reply);
      await page.click('#download-pdf-btn');
      await page.waitForFunction(() => document.querySelector('#toast-container .toast'));
      assert.deepEqual(await toasts(page), [want], reply);
      if (want.desc) assert.equal(await page.getAttribute('.toast-desc', 'dir'), 'auto', 'a path keeps its own direction');
      assert.equal(await page.evaluate(() => window.__bookLang), 'en');
    }
    // Without vlDownloadPDFFor the kana book is asked for.
    await page.evaluate(() => { document.getElementById('toast-container').replaceChildren(); delete window.vlDownloadPDFFor; });
    await page.click('#download-pdf-btn');
    await page.waitForFunction(() => document.querySelector('#toast-container .toast'));
    assert.deepEqual(await toasts(page), [{ cls: 'toast success', msg: 'کتاب در مسیر زیر ذخیره شد:', desc: '/home/u/Downloads/kana-tovari-book.pdf' }]);
    assert.deepEqual(await page.evaluate(() => window.__hostCalls.filter((c) => c[0] === 'vlDownloadPDF')), [['vlDownloadPDF']]);
  } finally { await close(); }
});

test('the voice button fits the host\'s platform: on Linux it turns on the high-quality voice', async () => {
  for (const [platform, label, note] of [
    ['linux', 'صدای با کیفیت — \u2066High-quality Voice\u2069', /^The system voices on Linux have no Japanese/],
    [null, 'دانلود صدای ژاپنی (Download Voice Pack)', /^The app uses the Web Speech API and needs a Japanese voice installed on Windows/],
  ]) {
    const { page, errors, close } = await open({ host: standInHost, hostArg: { platform, init: { audio_mode: 'web' } } });
    try {
      assert.equal((await text(page, '#voice-download-btn')).trim(), label);
      assert.match(await page.locator('#voice-download-btn').evaluate((b) => b.closest('.setting-row').querySelector('.en-text').textContent), note);
      if (platform === 'linux') {
        await page.click('#settings-btn');
        await page.click('#voice-download-btn');
        assert.equal((await shellState(page)).audio, 'audio-quality-toggle is-server');
        const saves = await page.evaluate(() => window.__hostCalls.filter((c) => c[0] === 'vlSaveSettings').map((c) => c[1]));
        assert.deepEqual(saves, ['{"audio_mode":"server"}']);
        assert.deepEqual((await toasts(page)).map((t) => t.msg), ['صدای با کیفیت فعال شد']);
      }
      assert.deepEqual(errors, []);
    } finally { await close(); }
  }
});

test('window chrome: caption buttons and the top-bar drag rule', async () => {
  const { page, close } = await open({ host: standInHost });
  try {
    const calls = () => page.evaluate(() => window.__hostCalls.map((c) => c[0]).filter((n) => n.startsWith('vlWin')));
    await page.click('#tb-max');
    await page.waitForFunction(() => document.getElementById('tb-max').textContent === '\uE923');
    await page.click('#tb-max');
    await page.waitForFunction(() => document.getElementById('tb-max').textContent === '\uE922');
    await page.click('#tb-min');
    await page.click('#tb-close');
    assert.deepEqual(await calls(), ['vlWinMaximize', 'vlWinMaximize', 'vlWinMinimize', 'vlWinClose']);
    await page.evaluate(() => { window.__hostCalls.length = 0; });

    await page.mouse.move(10, 10);           // top-left corner: the drag strip
    await page.mouse.down(); await page.mouse.up();
    const bar = await page.locator('.topbar').boundingBox();
    const tabs = await page.locator('.tab-strip').boundingBox();
    const brand = await page.locator('.brand').boundingBox();
    // An empty part of the top bar: between the brand and the tab strip.
    const gapX = (brand.x + tabs.x + tabs.width) / 2;
    await page.mouse.move(gapX, bar.y + 4);
    await page.mouse.down(); await page.mouse.up();
    assert.deepEqual(await calls(), ['vlWinDrag', 'vlWinDrag']);
    await page.evaluate(() => { window.__hostCalls.length = 0; });
    for (const sel of ['.tab-btn[data-tab="learn"]', '#brand-icon', '#settings-btn']) {
      const b = await page.locator(sel).boundingBox();
      await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
      await page.mouse.down(); await page.mouse.up();
      if (await page.locator('#settings-modal').isVisible()) await page.click('#settings-close');
    }
    assert.deepEqual(await calls(), [], 'tabs, brand and actions do not drag');

    await page.dblclick('#drag-strip', { position: { x: 20, y: 10 } });
    assert.ok((await calls()).includes('vlWinMaximize'));
    assert.equal(await page.textContent('#tb-max'), '\uE922', 'a strip double click leaves the glyph');
  } finally { await close(); }
});

test('caption glyphs: the host says whether the icon font is installed; a plain browser measures', async () => {
  // This machine has neither Windows icon font, so the measure finds none.
  for (const [hostArg, drawn] of [[{ captionFont: true }, false], [{ captionFont: false }, true], [{}, true]]) {
    const { page, close } = await open({ host: standInHost, hostArg });
    try {
      const classed = await page.evaluate(() => document.documentElement.classList.contains('no-caption-font'));
      assert.equal(classed, drawn, JSON.stringify(hostArg));
      const asked = await page.evaluate(() => window.__hostCalls.some((c) => c[0] === 'vlCaptionFont'));
      assert.equal(asked, 'captionFont' in hostArg);
    } finally { await close(); }
  }
});

test('font stacks: a system family the host reports absent gives way to the stand-in; a plain browser keeps them', async () => {
  for (const hostArg of [{ fontFamilies: ['Inter', 'Yu Mincho'] }, {}]) {
    const { page, close } = await open({ host: standInHost, hostArg });
    try {
      const got = await page.evaluate(() => {
        const root = getComputedStyle(document.documentElement);
        const names = ['segoe-ui', 'inter', 'tahoma', 'yu-mincho', 'hiragino-mincho'];
        return {
          props: Object.fromEntries(names.map((n) => [n, root.getPropertyValue(`--sys-${n}`).trim()])),
          en: getComputedStyle(document.querySelector('.hero-card .en-text')).fontFamily,
        };
      });
      if (hostArg.fontFamilies) {
        assert.deepEqual(got.props, {
          'segoe-ui': '"Vazirmatn"', inter: '"Inter"', tahoma: '"Vazirmatn"', 'yu-mincho': '"Yu Mincho"', 'hiragino-mincho': '"Vazirmatn"',
        });
        assert.match(got.en, /^"?Vazirmatn"?, "?Inter"?, "?Vazirmatn"?, "?Noto Sans JP"?/);
      } else {
        assert.equal(got.props['segoe-ui'], '"Segoe UI"');
        assert.match(got.en, /^"Segoe UI", "?Inter"?, "?Vazirmatn"?/);
      }
    } finally { await close(); }
  }
});

test('the seven tabs keep one row, none cut off, from the 760 × 560 minimum up, in every learning language', async () => {
  for (const [width, height] of [[760, 560], [900, 700], [960, 700], [1180, 800], [1280, 860]]) {
    for (const lang of ['ja', 'en', 'fr']) {
      const { page, close } = await open({ viewport: { width, height }, storage: { vl_learning_lang: lang } });
      try {
        const r = await page.evaluate(() => {
          const strip = document.getElementById('tab-strip');
          const box = strip.getBoundingClientRect();
          const tabs = [...strip.querySelectorAll('.tab-btn')].map((b) => b.getBoundingClientRect());
          return {
            count: tabs.length,
            rows: new Set(tabs.map((t) => Math.round(t.top))).size,
            cut: tabs.filter((t) => t.left < box.left - 0.5 || t.right > box.right + 0.5).length,
          };
        });
        assert.deepEqual(r, { count: 7, rows: 1, cut: 0 }, `${width}×${height} ${lang}`);
      } finally { await close(); }
    }
  }
});

test('progress reset: cancel keeps everything, confirm clears and reports', async () => {
  const progress = JSON.stringify({ entries: { 'あ': { learned: true, stars: 3, lastScore: 90, favorite: true } } });
  const { page, close } = await open({ storage: { vl_progress: progress, vl_lesson_progress: '{"lesson:ja:animals:ねこ":true}' } });
  try {
    await page.click('#settings-btn');
    for (const how of ['#confirm-no', '#confirm-close', 'overlay']) {
      await page.click('#reset-progress-btn');
      assert.equal(await text(page, '#confirm-title'), 'بازنشانی پیشرفت');
      assert.match(await page.getAttribute('#confirm-yes', 'class'), /danger/);
      if (how === 'overlay') await page.mouse.click(5, 845);
      else await page.click(how);
      assert.equal(await page.locator('#confirm-modal').isVisible(), false);
    }
    assert.equal(await page.evaluate(() => localStorage.getItem('vl_progress')), progress);
    assert.deepEqual(await toasts(page), []);

    await page.click('#reset-progress-btn');
    await page.click('#confirm-yes');
    await page.waitForFunction(() => document.querySelector('#toast-container .toast.success'));
    assert.deepEqual(await toasts(page), [{ cls: 'toast success', msg: 'پیشرفت بازنشانی شد.', desc: null }]);
    assert.equal(await page.evaluate(() => localStorage.getItem('vl_progress')), null);
    assert.equal(await page.evaluate(() => localStorage.getItem('vl_lesson_progress')), null);
    assert.equal(await page.locator('#settings-modal').isVisible(), true, 'the settings dialog stays open');
  } finally { await close(); }
});

test('confirm dialog answers', async () => {
  const { page, close } = await open();
  try {
    const ask = (opts) => page.evaluate((o) => { window.__answer = 'pending'; window.showConfirmModal(o).then((v) => { window.__answer = v; }); }, opts);
    const answer = () => page.waitForFunction(() => window.__answer !== 'pending').then(() => page.evaluate(() => window.__answer));

    await ask({});
    assert.equal(await text(page, '#confirm-title'), 'تأیید');
    assert.equal(await text(page, '#confirm-yes'), 'بله، پاک کن');
    assert.equal(await text(page, '#confirm-no'), 'لغو');
    assert.equal(await page.getAttribute('#confirm-yes', 'class'), '');
    await page.click('.confirm-shell .modal-body'); // inside the shell: no answer
    assert.equal(await page.evaluate(() => window.__answer), 'pending');
    await page.click('#confirm-yes');
    assert.equal(await answer(), true);

    await ask({ title: '<b>x</b>', message: "l'élève", yesLabel: 'OK', noLabel: 'Non', danger: true });
    assert.equal(await text(page, '#confirm-title'), '<b>x</b>', 'set as text, not markup');
    assert.equal(await text(page, '#confirm-message'), "l'élève");
    assert.equal(await page.getAttribute('#confirm-yes', 'class'), 'danger');
    await page.click('#confirm-no');
    assert.equal(await answer(), false);

    await ask({});
    await page.click('#confirm-close');
    assert.equal(await answer(), false);
    await ask({});
    await page.mouse.click(5, 5 + 40);
    assert.equal(await answer(), false);
  } finally { await close(); }
});

test('dropdown menus open one at a time and close on outside clicks and entries', async () => {
  const { page, close } = await open();
  try {
    const shown = () => page.locator('.fixed-dropdown-menu').evaluateAll((m) => m.filter((x) => x.style.display === 'block').map((x) => x.id));
    await page.click('#settings-btn');
    await page.click('#theme-btn');
    assert.deepEqual(await shown(), ['theme-menu']);
    const btn = await page.locator('#theme-btn').boundingBox();
    const menu = await page.locator('#theme-menu').boundingBox();
    assert.ok(Math.abs(menu.y - (btn.y + btn.height + 6)) < 1.5, 'placed 6 px under its button');
    assert.ok(Math.abs(menu.x - btn.x) < 1.5 && menu.width >= btn.width - 1);
    await page.click('#lang-btn');
    assert.deepEqual(await shown(), ['lang-menu']);
    await page.click('#lang-btn');
    assert.deepEqual(await shown(), [], 'the button closes its own menu');
    await page.click('#theme-btn');
    await page.click('.modal-header h2');
    assert.deepEqual(await shown(), [], 'a click outside closes it');
    await page.click('#theme-btn');
    await page.click('#settings-close');
    assert.deepEqual(await shown(), [], 'the close button click closes it too');
    assert.equal(await page.locator('#settings-modal').isVisible(), false);
    await page.click('#settings-btn');
    await page.click('#theme-btn');
    await page.locator('#theme-menu .dd-item', { hasText: 'Forest' }).click();
    assert.deepEqual(await shown(), []);
    assert.match(await text(page, '#theme-btn .text'), /Forest/);
  } finally { await close(); }
});

test('toasts stack bottom-up and each leaves 2920 ms after it appeared', async () => {
  const { page, close } = await open();
  try {
    await page.clock.install();
    await holdClock(page);
    const msgs = async () => (await toasts(page)).map((t) => t.msg);
    await page.click('#audio-quality-toggle');        // t = 0: fast speech
    await page.clock.runFor(500);
    await page.click('#audio-quality-toggle');        // t = 500: high quality
    await page.clock.runFor(500);
    await page.click('#audio-quality-toggle');        // t = 1000: fast again
    assert.deepEqual(await msgs(), ['صدای سریع فعال شد', 'صدای با کیفیت فعال شد', 'صدای سریع فعال شد']);
    const ys = await page.locator('#toast-container .toast').evaluateAll((e) => e.map((x) => x.getBoundingClientRect().top));
    assert.ok(ys[0] < ys[1] && ys[1] < ys[2], 'newest lowest');
    await page.clock.runFor(1599);                    // t = 2599
    assert.equal(await page.locator('.toast').first().evaluate((e) => e.style.opacity), '');
    await page.clock.runFor(1);                       // t = 2600: first starts fading
    assert.equal(await page.locator('.toast').first().evaluate((e) => e.style.opacity), '0');
    await page.clock.runFor(319);                     // t = 2919
    assert.equal((await msgs()).length, 3);
    await page.clock.runFor(1);                       // t = 2920
    assert.equal((await msgs()).length, 2);
    await page.clock.runFor(500);                     // t = 3420
    assert.equal((await msgs()).length, 1);
    await page.clock.runFor(500);                     // t = 3920
    assert.equal((await msgs()).length, 0);
  } finally { await close(); }
});

// A speech engine that has a voice list but never starts or reports anything.
function silentSpeech(voices) {
  const synth = { getVoices: () => voices, speak() {}, cancel() {}, resume() {}, addEventListener() {} };
  Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
  window.SpeechSynthesisUtterance = class { constructor(text) { this.text = text; } };
}

test('voice test with a silent speech engine ends in the watchdog toast', async () => {
  const { page, errors, close } = await open({ storage: { vl_learning_lang: 'fr' }, host: silentSpeech, hostArg: [{ lang: 'fr-FR', name: 'F' }] });
  try {
    await page.clock.install();
    await holdClock(page);
    await page.click('#settings-btn');
    await page.click('#voice-test-btn');
    await page.clock.runFor(2000);
    assert.deepEqual(await actionToasts(page), [
      { cls: 'toast info', msg: 'در حال آزمایش صدا…', desc: 'Testing French voice…' },
      { cls: 'toast error', msg: 'صدای \u2066French\u2069 یافت نشد', desc: 'No French voice found. Please download one using the button above.' },
    ]);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('voice test speaks through speakChar and reports its start', async () => {
  const { page, close } = await open({
    host: () => {
      const synth = {
        getVoices: () => [{ lang: 'ja-JP', name: 'J' }], cancel() {}, resume() {}, addEventListener() {},
        speak(u) { window.__spoken = [u.text, u.lang, u.rate]; setTimeout(() => u.onstart(), 10); },
      };
      Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
      window.SpeechSynthesisUtterance = class { constructor(text) { this.text = text; } };
    },
  });
  try {
    // On the page clock: the toasts checked below live 2920 ms, which a busy
    // machine could let pass in real time.
    await page.clock.install();
    await holdClock(page);
    await page.click('#settings-btn');
    await page.click('#voice-test-btn');
    await page.clock.runFor(300);
    assert.ok(await page.evaluate(() => document.querySelector('.toast.success')), 'the start is reported');
    assert.deepEqual(await page.evaluate(() => window.__spoken), ['あ', 'ja-JP', 0.85]);
    await page.clock.runFor(1800);
    const t = await toasts(page);
    assert.deepEqual(t.map((x) => x.msg), ['در حال آزمایش صدا…', 'صدا پخش شد!'], 'no watchdog toast after a start');
  } finally { await close(); }
});

test('screenshots of the shell in every theme', async () => {
  await mkdir(SCREENSHOT_DIR, { recursive: true });
  const themes = ['velmora', 'dark', 'light', 'purple', 'pink', 'black', 'claude', 'ocean', 'forest'];
  const { page, close } = await open();
  try {
    for (const t of themes) {
      await chooseFromMenu(page, '#theme-btn', t[0].toUpperCase() + t.slice(1));
      await page.click('#settings-close');
      await page.screenshot({ path: join(SCREENSHOT_DIR, `shell-${t}.png`) });
    }
    await page.click('#settings-btn');
    await page.screenshot({ path: join(SCREENSHOT_DIR, 'shell-forest-settings.png') });
    await chooseFromMenu(page, '#theme-btn', 'Light');
    await page.click('#lang-btn');
    await page.screenshot({ path: join(SCREENSHOT_DIR, 'shell-light-settings-menu.png') });
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).color), 'rgb(16, 24, 40)');
  } finally { await close(); }
});
