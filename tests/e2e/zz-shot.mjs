import { openApp, standInHost } from './browser.mjs';
const theme = process.argv[2] || 'velmora';
const { page, close } = await openApp({ host: standInHost, hostArg: { init: { theme } }, viewport: { width: 1280, height: 860 } });
await page.evaluate(() => document.fonts.ready);
const box = await page.locator('.topbar').boundingBox();
await page.screenshot({ path: `/tmp/top-${theme}.png`, clip: box });
const tab = await page.locator('.tab-btn[data-tab="guide"]').boundingBox();
await page.screenshot({ path: `/tmp/tab-${theme}.png`, clip: { x: tab.x - 2, y: tab.y - 2, width: tab.width * 2 + 4, height: tab.height + 4 }, scale: 'device' });
// ink rows of the glyph and of the label, from a canvas over the tab
const r = await page.evaluate(() => {
  const b = document.querySelector('.tab-btn[data-tab="guide"]');
  const jp = b.querySelector('.jp').getBoundingClientRect();
  const range = document.createRange(); range.selectNodeContents(b); 
  const t = [...b.childNodes].find(n => n.nodeType === 3 && n.textContent.trim());
  range.selectNode(t); const tr = range.getBoundingClientRect();
  return { btn: b.getBoundingClientRect().toJSON(), jp: jp.toJSON(), text: tr.toJSON() };
});
console.log(JSON.stringify(r));
await close();
