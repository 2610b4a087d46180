import { openApp, standInHost, launch } from './browser.mjs';
const theme = process.argv[2] || 'velmora';
const { page, close, browser } = await openApp({ host: standInHost, hostArg: { init: { theme } } });
await page.evaluate(() => document.fonts.ready);
const out = [];
for (const tab of ['home', 'guide', 'learn', 'lessons']) {
  const r = await page.evaluate((tab) => {
    const b = document.querySelector(`.tab-btn[data-tab="${tab}"]`);
    const jp = b.querySelector('.jp').getBoundingClientRect();
    const range = document.createRange();
    const t = [...b.childNodes].find(n => n.nodeType === 3 && n.textContent.trim());
    range.selectNode(t);
    return { btn: b.getBoundingClientRect().toJSON(), jp: jp.toJSON(), text: range.getBoundingClientRect().toJSON() };
  }, tab);
  const shot = await page.screenshot({ clip: { x: r.btn.x, y: r.btn.y, width: r.btn.width, height: r.btn.height } });
  const p2 = await browser.newPage();
  const ink = await p2.evaluate(async ({ src, r }) => {
    const img = new Image(); img.src = src; await img.decode();
    const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
    const g = c.getContext('2d'); g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const bg = [d[4 * (2 * c.width + 2)], d[4 * (2 * c.width + 2) + 1], d[4 * (2 * c.width + 2) + 2]];
    const rows = (x0, x1) => { let top = -1, bot = -1, sum = 0, n = 0;
      for (let y = 0; y < c.height; y++) for (let x = Math.round(x0); x < Math.round(x1); x++) {
        const i = 4 * (y * c.width + x); const diff = Math.abs(d[i] - bg[0]) + Math.abs(d[i + 1] - bg[1]) + Math.abs(d[i + 2] - bg[2]);
        if (diff > 120) { if (top < 0) top = y; bot = y; sum += y; n++; } }
      return { top, bot, mid: (top + bot) / 2, mass: +(sum / n).toFixed(1) }; };
    return { jp: rows(r.jp.x - r.btn.x, r.jp.right - r.btn.x), text: rows(r.text.x - r.btn.x, r.text.right - r.btn.x) };
  }, { src: 'data:image/png;base64,' + shot.toString('base64'), r });
  await p2.close();
  out.push([tab, ink]);
}
console.log(JSON.stringify(out));
await close();
