// Text on filled surfaces (buttons, the active tab and tile, chips, toasts)
// keeps its contrast in every theme: 4.5:1, or 3:1 for large text, measured
// from the colours Chromium computes. A gradient is measured against each of
// its stops; a translucent background is laid over what lies behind it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { openApp, standInHost, SCREENSHOT_DIR } from './browser.mjs';

const THEMES = ['velmora', 'dark', 'light', 'purple', 'pink', 'black', 'claude', 'ocean', 'forest'];

// Elements the views build only in some states, laid into the page with the
// page's own classes so the style sheet's rules for them apply.
const FIXTURE = `
  <div id="contrast-fixture" style="position:fixed;left:0;top:0;opacity:1">
    <button type="button" id="cx-primary">ذخیره</button>
    <button type="button" id="cx-danger" class="danger">بله، پاک کن</button>
    <button type="button" id="cx-tea" class="tea">شروع</button>
    <ul class="stroke-order-list"><li class="active"><span class="num" id="cx-num-active">۱</span></li><li class="done"><span class="num" id="cx-num-done">۲</span></li></ul>
    <div class="vl-speed"><button type="button" class="vl-speed-btn active" id="cx-speed">۱×</button></div>
    <button type="button" class="vl-mode-btn active" id="cx-mode">یادگیری</button>
    <div class="vl-dc-controls"><button type="button" class="vl-check-btn" id="cx-check">بررسی</button></div>
    <div class="audio-playing-indicator" id="cx-playing"><span id="cx-playing-label">در حال پخش</span><button type="button" class="sm" id="cx-stop">توقف</button></div>
    <div class="stroke-svg-wrap" style="position:relative;width:80px;height:80px"><div class="stroke-counter" id="cx-counter">۱ / ۴</div></div>
  </div>`;
const TOASTS = `
  <div class="toast" id="cx-toast"><div class="toast-msg">ذخیره شد</div><div class="toast-desc" id="cx-toast-desc">Saved.</div></div>
  <div class="toast success" id="cx-toast-success"><div class="toast-msg">آفرین! ۳ ستاره</div><div class="toast-desc" id="cx-toast-success-desc">امتیاز: ۹۰٪</div></div>
  <div class="toast error" id="cx-toast-error"><div class="toast-msg">دانلود ناموفق</div><div class="toast-desc" id="cx-toast-error-desc">HTTP 503</div></div>
  <div class="toast info" id="cx-toast-info"><div class="toast-msg">در حال آزمایش صدا…</div><div class="toast-desc" id="cx-toast-info-desc">Testing Japanese voice…</div></div>`;

const CHECKED = [
  '.tab-btn.active', '#brand-icon', '#btn-update', '#download-pdf-btn', '#confirm-yes', '.kana-tile.active',
  '#cx-primary', '#cx-danger', '#cx-tea', '#cx-num-active', '#cx-num-done', '#cx-speed', '#cx-mode', '#cx-check',
  '#cx-playing-label', '#cx-stop', '#cx-counter',
  '#cx-toast', '#cx-toast-desc', '#cx-toast-success', '#cx-toast-success-desc', '#cx-toast-error', '#cx-toast-error-desc',
  '#cx-toast-info', '#cx-toast-info-desc',
];

// Runs in the page: for each selector, the text colour and every colour the
// text may sit on, all as [r, g, b] after alpha compositing.
function measure(selectors) {
  const parse = (s) => {
    const m = /rgba?\(([^)]+)\)/.exec(s);
    if (!m) return null;
    const p = m[1].split(/[ ,/]+/).filter(Boolean).map(Number);
    return { rgb: p.slice(0, 3), a: p.length > 3 ? p[3] : 1 };
  };
  const over = (top, under) => top.rgb.map((c, i) => c * top.a + under[i] * (1 - top.a));
  // The colours an element's box shows: the stops of its gradient or its
  // colour, each laid over what is behind (its parent's colours).
  const surfaces = (el) => {
    if (!el || el === document.documentElement) {
      const bg = parse(getComputedStyle(document.body).getPropertyValue('--bg').trim().replace(/^#(..)(..)(..)$/, (_, r, g, b) => `rgb(${parseInt(r, 16)}, ${parseInt(g, 16)}, ${parseInt(b, 16)})`));
      return [bg ? bg.rgb : [0, 0, 0]];
    }
    const cs = getComputedStyle(el);
    const behind = () => surfaces(el.parentElement);
    const img = cs.backgroundImage;
    if (img && img.startsWith('linear-gradient')) {
      const stops = [...img.matchAll(/rgba?\([^)]+\)/g)].map((m) => parse(m[0]));
      return behind().flatMap((u) => stops.map((s) => over(s, u)));
    }
    const col = parse(cs.backgroundColor);
    if (!col || col.a === 0) return behind();
    if (col.a === 1) return [col.rgb];
    return behind().map((u) => over(col, u));
  };
  const opacity = (el) => { let o = 1; for (let e = el; e; e = e.parentElement) o *= Number(getComputedStyle(e).opacity); return o; };
  return selectors.map((sel) => {
    const el = document.querySelector(sel);
    if (!el) return { sel, missing: true };
    const cs = getComputedStyle(el);
    const fg = parse(cs.color);
    const size = parseFloat(cs.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(cs.fontWeight) >= 700);
    // The fixture and the toasts fade in; their text is measured at rest.
    const own = opacity(el) / (el.closest('#contrast-fixture, .toast') ? opacity(el.closest('#contrast-fixture, .toast')) : 1);
    const bgs = surfaces(el);
    return { sel, bgs, fg: { rgb: fg.rgb, a: fg.a * own }, large };
  });
}

const lum = ([r, g, b]) => {
  const f = (c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
};
const ratio = (a, b) => { const x = lum(a), y = lum(b); return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05); };

let app;
before(async () => {
  app = await openApp({ host: standInHost, hostArg: { init: { theme: 'velmora' } } });
  const { page } = app;
  await page.click('.tab-btn[data-tab="learn"]');
  await page.waitForSelector('.kana-tile.active');
  await page.evaluate(([fixture, toasts]) => {
    // Colours are read at rest: no transition lags behind a theme change.
    document.head.insertAdjacentHTML('beforeend', '<style>*, *::before, *::after { transition: none !important; }</style>');
    document.body.insertAdjacentHTML('beforeend', fixture);
    const box = document.getElementById('toast-container');
    box.insertAdjacentHTML('beforeend', toasts);
    for (const t of box.querySelectorAll('.toast')) t.style.animation = 'none';
  }, [FIXTURE, TOASTS]);
});
after(async () => { await app?.close(); });

test('text on filled surfaces keeps 4.5:1 (large text 3:1) in all nine themes', async () => {
  const { page } = app;
  const failures = [];
  for (const theme of THEMES) {
    await page.evaluate((t) => { document.documentElement.dataset.theme = t; document.body.dataset.theme = t; }, theme);
    const rows = await page.evaluate(measure, CHECKED);
    for (const r of rows) {
      assert.ok(!r.missing, `${r.sel} is in the page`);
      const need = r.large ? 3 : 4.5;
      for (const bg of r.bgs) {
        const fg = r.fg.a >= 1 ? r.fg.rgb : r.fg.rgb.map((c, i) => c * r.fg.a + bg[i] * (1 - r.fg.a));
        const c = ratio(fg, bg);
        if (c < need) failures.push(`${theme} ${r.sel}: ${c.toFixed(2)} < ${need} (text ${fg.map(Math.round)} on ${bg.map(Math.round)})`);
      }
    }
    if (theme === 'forest' || theme === 'light') {
      await page.screenshot({ path: join(SCREENSHOT_DIR, `contrast-${theme}.png`) });
    }
  }
  assert.deepEqual(failures, []);
});

// Text over a gradient, an image or a backdrop blur: the colours behind it
// are not in any style, so they are read from the rendered page. Each view is
// shot with every text made transparent; behind each run of text (its line
// boxes) the pixels are compared with the text's colour. The 10th percentile
// of the contrasts must pass, so the darkest (or lightest) stretch of a
// gradient counts, while a stray border or icon pixel inside a line box does
// not.

// Runs in the page: every visible run of text in the viewport, with its
// colour (alpha and opacity included), its size class and its line boxes.
function textRuns() {
  const parse = (s) => {
    const m = /rgba?\(([^)]+)\)/.exec(s);
    if (!m) return null;
    const p = m[1].split(/[ ,/]+/).filter(Boolean).map(Number);
    return { rgb: p.slice(0, 3), a: p.length > 3 ? p[3] : 1 };
  };
  const vw = innerWidth, vh = innerHeight;
  const out = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
    acceptNode: (n) => (n.data.trim() ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_REJECT),
  });
  const byEl = new Map();
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    const el = n.parentElement;
    if (!byEl.has(el)) byEl.set(el, []);
    byEl.get(el).push(n);
  }
  for (const [el, nodes] of byEl) {
    if (el.closest('script, style, noscript, svg, [hidden], #contrast-fixture, #toast-container')) continue;
    // Disabled controls are not held to a contrast.
    if (el.closest('button:disabled, [aria-disabled="true"], fieldset:disabled')) continue;
    if (!el.checkVisibility({ opacityProperty: true, visibilityProperty: true })) continue;
    const cs = getComputedStyle(el);
    const fg = parse(cs.webkitTextFillColor || cs.color) || parse(cs.color);
    if (!fg || fg.a === 0) continue;
    let op = 1;
    for (let e = el; e; e = e.parentElement) op *= Number(getComputedStyle(e).opacity);
    if (op < 0.05) continue;
    // The line boxes, cut to the viewport and to every clipping ancestor.
    let clip = { l: 0, t: 0, r: vw, b: vh };
    for (let e = el; e && e !== document.body; e = e.parentElement) {
      const s = getComputedStyle(e);
      if (s.overflowX !== 'visible' || s.overflowY !== 'visible') {
        const b = e.getBoundingClientRect();
        clip = { l: Math.max(clip.l, b.left), t: Math.max(clip.t, b.top), r: Math.min(clip.r, b.right), b: Math.min(clip.b, b.bottom) };
      }
    }
    const rects = [];
    for (const n of nodes) {
      const range = document.createRange();
      range.selectNodeContents(n);
      for (const r of range.getClientRects()) {
        const x0 = Math.max(Math.floor(r.left), Math.ceil(clip.l)), y0 = Math.max(Math.floor(r.top), Math.ceil(clip.t));
        const x1 = Math.min(Math.ceil(r.right), Math.floor(clip.r)), y1 = Math.min(Math.ceil(r.bottom), Math.floor(clip.b));
        // Only text on top counts: not what a dialog's backdrop covers.
        const hit = x1 - x0 >= 2 && y1 - y0 >= 2 && document.elementFromPoint((x0 + x1) / 2, (y0 + y1) / 2);
        if (hit && (el.contains(hit) || hit.contains(el))) rects.push([x0, y0, x1, y1]);
      }
    }
    if (!rects.length) continue;
    const size = parseFloat(cs.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(cs.fontWeight) >= 700);
    const id = el.id ? `#${el.id}` : `${el.tagName.toLowerCase()}${el.classList.length ? `.${[...el.classList].join('.')}` : ''}`;
    const within = el.parentElement && el.parentElement.closest('[id]');
    out.push({ sel: `${within ? `#${within.id} ` : ''}${id}`, text: nodes.map((n) => n.data.trim()).join(' ').slice(0, 24), fg: { rgb: fg.rgb, a: fg.a * op }, large, rects });
  }
  return out;
}

// Runs in the page: for each run, the contrast at the 10th percentile of the
// pixels behind it, and the background colour there.
async function sampleRuns([png, runs]) {
  const img = new Image();
  img.src = `data:image/png;base64,${png}`;
  await img.decode();
  const c = new OffscreenCanvas(img.width, img.height);
  const g = c.getContext('2d', { willReadFrequently: true });
  g.drawImage(img, 0, 0);
  const data = g.getImageData(0, 0, img.width, img.height).data;
  const lin = (v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
  const lum = (r, gr, b) => 0.2126 * lin(r) + 0.7152 * lin(gr) + 0.0722 * lin(b);
  return runs.map((run) => {
    const [fr, fgc, fb] = run.fg.rgb, a = Math.min(1, run.fg.a);
    const seen = [];
    for (const [x0, y0, x1, y1] of run.rects) {
      for (let y = y0; y < y1; y++) {
        for (let x = x0; x < x1; x++) {
          const i = (y * img.width + x) * 4;
          const r = data[i], gg = data[i + 1], b = data[i + 2];
          const tl = lum(fr * a + r * (1 - a), fgc * a + gg * (1 - a), fb * a + b * (1 - a));
          const bl = lum(r, gg, b);
          seen.push([(Math.max(tl, bl) + 0.05) / (Math.min(tl, bl) + 0.05), r, gg, b]);
        }
      }
    }
    seen.sort((p, q) => p[0] - q[0]);
    const at = seen[Math.floor(seen.length * 0.1)];
    return { sel: run.sel, text: run.text, large: run.large, fg: run.fg.rgb, contrast: at[0], bg: at.slice(1) };
  });
}

// The views' main states: [name, step that reaches it from the previous].
const VIEWS = [
  ['home', async () => {}],
  ['guide', (p) => p.click('#tab-strip [data-tab="guide"]')],
  ['learn', async (p) => { await p.click('#tab-strip [data-tab="learn"]'); await p.locator('#learn-group-list .kana-tile').first().click(); }],
  ['practice', async (p) => { await p.click('#tab-strip [data-tab="practice"]'); await p.locator('#practice-group-list .kana-tile').first().click(); }],
  ['listening', (p) => p.click('#tab-strip [data-tab="audio"]')],
  ['lessons', (p) => p.click('#tab-strip [data-tab="lessons"]')],
  ['lesson', (p) => p.locator('.lesson-card').first().click()],
  ['settings', (p) => p.click('#settings-btn')],
];

test('text over gradients, images and blurs keeps 4.5:1 (large text 3:1), measured from the rendered pixels, in all nine themes', async () => {
  const { page, close } = await openApp({ host: standInHost, hostArg: { init: { theme: 'velmora' } } });
  const failures = [];
  let counted = 0;
  try {
    await page.addStyleTag({ content: '*, *::before, *::after { transition: none !important; animation: none !important; }' });
    for (const [view, step] of VIEWS) {
      await step(page);
      await page.waitForTimeout(200);
      for (const theme of THEMES) {
        await page.evaluate((t) => { document.documentElement.dataset.theme = t; document.body.dataset.theme = t; }, theme);
        const runs = await page.evaluate(textRuns);
        await page.evaluate(() => {
          const s = document.createElement('style');
          s.id = 'cx-clear-text';
          s.textContent = '*, *::before, *::after { color: transparent !important; -webkit-text-fill-color: transparent !important; text-shadow: none !important; text-decoration-color: transparent !important; caret-color: transparent !important; }';
          document.head.append(s);
        });
        const png = (await page.screenshot()).toString('base64');
        await page.evaluate(() => document.getElementById('cx-clear-text').remove());
        const rows = await page.evaluate(sampleRuns, [png, runs]);
        counted += rows.length;
        for (const r of rows) {
          const need = r.large ? 3 : 4.5;
          if (r.contrast < need) failures.push(`${theme} ${view} ${r.sel} "${r.text}": ${r.contrast.toFixed(2)} < ${need} (text ${r.fg} on ${r.bg})`);
        }
      }
    }
  } finally { await close(); }
  assert.ok(counted > 1000, `text runs measured: ${counted}`);
  assert.deepEqual(failures, []);
});
