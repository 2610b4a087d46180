// The themed select and the toast markup, bundled on their own into a blank
// page (no view uses the select yet).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as esbuild from 'esbuild';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';

let browser, page, bundle;
before(async () => {
  const out = await esbuild.build({
    stdin: {
      contents: `
        import { buildCustomSelect, installMenuCloser } from './ui/src/widgets/select.js';
        import { showToast } from './ui/src/widgets/toast.js';
        window.W = { buildCustomSelect, installMenuCloser, showToast };`,
      resolveDir: fileURLToPath(new URL('../..', import.meta.url)),
    },
    bundle: true, format: 'iife', write: false,
  });
  bundle = out.outputFiles[0].text;
  browser = await launch();
  page = await browser.newPage();
});
after(async () => { await browser?.close(); });

async function fresh() {
  await page.setContent('<style>.fixed-dropdown-menu{display:none;position:fixed;background:#fff} #host2{margin-top:200px}</style><body dir="rtl"><div id="host1" class="custom-select-host"></div><div id="host2"></div><p id="outside">x</p><div id="toast-container"></div></body>');
  await page.addScriptTag({ content: bundle });
  await page.evaluate(() => { window.W.installMenuCloser(); window.changes = []; });
}

test('themed select: labels, active entry, choosing, strict values', async () => {
  await fresh();
  await page.evaluate(() => {
    window.W.buildCustomSelect(document.getElementById('host1'), {
      id: 'speed', value: '1', // text "1" matches no option: values are numbers
      options: [{ value: 0.75, label: 'کند' }, { value: 1, label: '<b>normal</b>' }],
      onchange: (v) => window.changes.push(v),
    });
    window.W.buildCustomSelect(document.getElementById('host2'), { id: 'empty', value: 'x', options: [] });
    window.W.buildCustomSelect(null, { id: 'none' });
  });
  assert.equal(await page.textContent('#speed-btn .text'), 'کند', 'no match: first label');
  assert.equal(await page.locator('#speed-menu .dd-item.active').count(), 0);
  assert.equal(await page.textContent('#empty-btn .text'), '');
  assert.equal(await page.getAttribute('#speed-btn', 'class'), 'ghost custom-dropdown-btn');
  assert.equal(await page.getAttribute('#speed-btn', 'type'), 'button');
  assert.equal(await page.locator('#speed-menu .dd-item b').count(), 0, 'labels are escaped');

  await page.click('#speed-btn');
  assert.equal(await page.locator('#speed-menu').isVisible(), true);
  await page.click('#empty-btn');
  assert.equal(await page.locator('#speed-menu').isVisible(), false, 'opening one menu closes the other');
  const shown = () => page.evaluate(() => document.getElementById('empty-menu').style.display);
  assert.equal(await shown(), 'block');
  await page.click('#outside');
  assert.equal(await shown(), 'none');

  await page.click('#speed-btn');
  await page.locator('#speed-menu .dd-item').nth(1).click();
  assert.equal(await page.locator('#speed-menu').isVisible(), false);
  assert.equal(await page.textContent('#speed-btn .text'), '<b>normal</b>');
  assert.deepEqual(await page.locator('#speed-menu .dd-item.active').allTextContents(), ['<b>normal</b>']);
  await page.click('#speed-btn');
  await page.locator('#speed-menu .dd-item').nth(1).click();
  assert.deepEqual(await page.evaluate(() => window.changes), [1, 1], 'the current entry again still reports');
});

test('toast markup: escaped message and optional detail line', async () => {
  await fresh();
  await page.evaluate(() => {
    window.W.showToast('<i>a</i>', 'error', "it's <b>b</b>");
    window.W.showToast('plain');
  });
  const html = await page.locator('#toast-container').innerHTML();
  assert.equal(html,
    '<div class="toast error"><div class="toast-msg">&lt;i&gt;a&lt;/i&gt;</div><div class="toast-desc" dir="auto">it\'s &lt;b&gt;b&lt;/b&gt;</div></div>' +
    '<div class="toast"><div class="toast-msg">plain</div></div>');
});
