// Renders every entry of ui/content/letter_strokes.json into one contact
// sheet, build/letter-sheet.png: strokes coloured in order (red, green, blue),
// a dot at each stroke's start and a tick at its end, and a few sample words
// on a common base line.
//   node tools/letter-sheet.mjs
import { chromium } from 'playwright-core';
import { readFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const letters = JSON.parse(readFileSync(join(root, 'ui', 'content', 'letter_strokes.json'), 'utf8'));
const WORDS = ['Monday', 'café', "I'm fine, thanks.", 'jumping quickly', 'T-shirt 2024?', 'HELLO world!', 'Sugar Bag 5678'];

const html = `<!doctype html><meta charset="utf-8"><body style="margin:0;background:#fff;font:11px sans-serif">
<canvas id="c"></canvas><script>
const L = ${JSON.stringify(letters)};
const WORDS = ${JSON.stringify(WORDS)};
const COLS = ['#d22', '#1a1', '#22d'];
const cell = 90, per = 12, scale = cell / 100;
const keys = Object.keys(L).sort((a, b) => a.codePointAt(0) - b.codePointAt(0));
const rows = Math.ceil(keys.length / per);
const wordH = 60;
const c = document.getElementById('c');
c.width = per * cell; c.height = rows * (cell + 14) + WORDS.length * wordH + 10;
const ctx = c.getContext('2d');
ctx.fillStyle = '#fff'; ctx.fillRect(0, 0, c.width, c.height);
function drawLetter(key, ox, oy, s, numbered) {
  ctx.save(); ctx.translate(ox, oy); ctx.scale(s, s);
  ctx.strokeStyle = '#eee'; ctx.lineWidth = 1 / s;
  for (const y of [15, 25, 75, 85, 90]) { ctx.beginPath(); ctx.moveTo(0, y); ctx.lineTo(100, y); ctx.stroke(); }
  (L[key] || []).forEach((st, i) => {
    const p = new Path2D(st.d);
    ctx.strokeStyle = numbered ? COLS[i % 3] : '#222'; ctx.lineWidth = 7; ctx.lineCap = 'round'; ctx.lineJoin = 'round';
    ctx.stroke(p);
    if (numbered) {
      const m = st.d.match(/-?[\\d.]+/g).map(Number);
      ctx.fillStyle = '#000'; ctx.beginPath(); ctx.arc(m[0], m[1], 3.5, 0, 7); ctx.fill();
      ctx.fillStyle = '#fff'; ctx.beginPath(); ctx.arc(m[m.length - 2], m[m.length - 1], 2, 0, 7); ctx.fill();
    }
  });
  ctx.restore();
}
keys.forEach((k, i) => {
  const x = (i % per) * cell, y = Math.floor(i / per) * (cell + 14);
  ctx.strokeStyle = '#ccc'; ctx.lineWidth = 1; ctx.strokeRect(x + 0.5, y + 0.5, cell - 1, cell - 1);
  drawLetter(k, x, y, scale, true);
  ctx.fillStyle = '#555'; ctx.fillText(JSON.stringify(k) + ' ' + L[k].length, x + 3, y + cell + 11);
});
let wy = rows * (cell + 14) + 5;
for (const w of WORDS) {
  const chars = Array.from(w), s = wordH / 100;
  chars.forEach((ch, i) => drawLetter(ch, 5 + i * 100 * s * 0.9, wy, s, false));
  wy += wordH;
}
window.done = true;
</script>`;

mkdirSync(join(root, 'build'), { recursive: true });
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1100, height: 1200 } });
  await page.setContent(html);
  await page.waitForFunction(() => window.done === true);
  const out = join(root, 'build', 'letter-sheet.png');
  await page.locator('#c').screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
}
