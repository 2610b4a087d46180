// Mixed Persian and English lines laid out as a reader expects, checked by
// where Chromium draws the characters: English glosses stay whole and in
// order, counters read with the current number on the right, an English
// toast detail runs left to right.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openApp, standInHost } from './browser.mjs';

let app;
before(async () => { app = await openApp({ host: standInHost }); });
after(async () => { await app?.close(); });

// Runs in the page: the x of the centre of each character of `text` inside
// element `sel` (first occurrence), and the number of lines the element's
// text takes.
function charXs([sel, text]) {
  const el = document.querySelector(sel);
  const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
  let full = '';
  const nodes = [];
  for (let n = walker.nextNode(); n; n = walker.nextNode()) { nodes.push([n, full.length]); full += n.data; }
  const at = full.indexOf(text);
  if (at < 0) return null;
  const xs = [];
  for (let i = at; i < at + text.length; i++) {
    const [node, start] = nodes.filter(([, s]) => s <= i).pop();
    const r = document.createRange();
    r.setStart(node, i - start);
    r.setEnd(node, i - start + 1);
    const b = r.getBoundingClientRect();
    xs.push({ ch: full[i], x: b.left + b.width / 2, y: Math.round(b.top + b.height / 2) });
  }
  return xs;
}

test('English glosses in the settings stay whole and in order beside their Persian', async () => {
  const { page } = app;
  await page.click('#settings-btn');
  const gloss = await page.evaluate(charXs, ['#voice-download-btn', '(Download Voice Pack)']);
  assert.ok(gloss, 'the voice button carries its gloss');
  assert.equal(new Set(gloss.map((c) => c.y)).size, 1, 'on one line');
  for (let i = 1; i < gloss.length; i++) assert.ok(gloss[i].x > gloss[i - 1].x, `"${gloss[i].ch}" after "${gloss[i - 1].ch}"`);
  const persian = await page.evaluate(charXs, ['#voice-download-btn', 'دانلود']);
  assert.ok(persian[0].x > gloss[gloss.length - 1].x, 'the Persian label stands right of its gloss');

  const hint = await page.evaluate(charXs, ['#download-pdf-hint', '(Downloads the vocabulary book for Japanese.)']);
  assert.ok(hint && hint[0].ch === '(' && hint[hint.length - 1].ch === ')');
  const sameLine = hint.filter((c) => c.y === hint[0].y);
  for (let i = 1; i < sameLine.length; i++) assert.ok(sameLine[i].x > sameLine[i - 1].x);
});

test('counters read current first from the right, toast details take their own direction', async () => {
  const { page } = app;
  await page.keyboard.press('Escape');
  await page.evaluate(() => document.getElementById('settings-close').click());
  await page.click('.tab-btn[data-tab="learn"]');
  await page.waitForSelector('#learn-stroke-animator .stroke-counter');
  const counter = await page.evaluate(() => document.querySelector('#learn-stroke-animator .stroke-counter').textContent);
  assert.match(counter, /^۱ \/ [۰-۹]+$/);
  const xs = await page.evaluate(charXs, ['#learn-stroke-animator .stroke-counter', counter]);
  assert.ok(xs[0].x > xs[xs.length - 1].x, `current (${xs[0].ch}) right of total (${xs[xs.length - 1].ch})`);

  // A real toast with an English detail: its full stop (here "…") ends it on the right.
  await page.evaluate(() => document.getElementById('btn-update').click());
  const desc = await page.evaluate(charXs, ['#toast-container .toast:last-child .toast-desc', 'Opening the download page…']);
  assert.ok(desc[desc.length - 1].x > desc[0].x, 'left to right');
});
