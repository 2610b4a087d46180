// Contact sheets of the 92 kana, rendered in Chromium by the page's own
// stroke animator (for looking at, not for tests):
//   build/kana-sheet-{mid,end}-{light,ocean}.png  each kana mid-animation
//                                   (half-way through its last stroke, pen
//                                   tip showing) and finished, in the light
//                                   and a dark theme
//   build/kana-sheet-strokes-{1..4}.png  each kana's outline with its medians
//                                   numbered, a dot at each start and an
//                                   arrow at each end, next to its stroke
//                                   texts from the course table
//   node tools/kana-sheet.mjs
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { withPages } from '../tests/e2e/pages/handwriting/harness.mjs';

const out = join(dirname(fileURLToPath(import.meta.url)), '..', 'build');
mkdirSync(out, { recursive: true });

const files = [];
await withPages([1], async (page) => {
  await page.setViewportSize({ width: 1680, height: 1000 });

  // Mid-animation and finished, in the light theme and a dark one.
  for (const theme of ['light', 'ocean']) {
    for (const state of ['mid', 'end']) {
      await page.setViewportSize({ width: 1680, height: 1000 });
      const height = await page.evaluate(({ theme, state }) => {
        HW.manualFrames();
        HW.setTheme(theme);
        const host = document.getElementById('host');
        host.innerHTML = '<style>.sheet{display:grid;grid-template-columns:repeat(12,128px);gap:6px;padding:8px;direction:ltr;background:var(--bg)}' +
          '.sheet .stroke-direction,.sheet .stroke-controls,.sheet .stroke-order-list{display:none}</style><div class="sheet"></div>';
        const sheet = host.querySelector('.sheet');
        for (const rec of HW.KANA) {
          const cell = document.createElement('div');
          sheet.appendChild(cell);
          HW.mountStrokeAnimator(cell, rec, 128);
          const n = cell.__strokeAnimator.strokes;
          if (state === 'mid') {
            // half-way through the last stroke, then paused on that frame
            cell.querySelector('.sa-play').click();
            HW.step(0);
            HW.step((n - 1) * (1300 + 400) + 650);
            cell.querySelector('.sa-play').click();
          } else {
            for (let i = 0; i < n; i++) cell.querySelector('.sa-fwd').click();
          }
        }
        return document.documentElement.scrollHeight;
      }, { theme, state });
      await page.setViewportSize({ width: 1680, height: Math.min(height + 20, 4000) });
      const file = join(out, `kana-sheet-${state}-${theme}.png`);
      await page.screenshot({ path: file, fullPage: true });
      files.push(file);
    }
  }

  // Medians numbered over the outlines, with the table's texts, 24 a page.
  for (let first = 0, part = 1; first < 92; first += 24, part++) {
  await page.setViewportSize({ width: 1680, height: 1000 });
  const h2 = await page.evaluate(({ first }) => {
    HW.setTheme('light');
    const host = document.getElementById('host');
    host.innerHTML = '';
    const grid = document.createElement('div');
    grid.style.cssText = 'display:grid;grid-template-columns:repeat(4,412px);gap:6px;padding:8px;background:#fff;direction:ltr';
    host.appendChild(grid);
    const COLORS = ['#d00', '#080', '#00c', '#b0b', '#c60'];
    for (const rec of HW.KANA.slice(first, first + 24)) {
      const cell = document.createElement('div');
      cell.style.cssText = 'display:flex;gap:6px;border:1px solid #ccc;border-radius:6px;padding:4px;color:#111';
      const c = document.createElement('canvas');
      c.width = 150; c.height = 150;
      cell.appendChild(c);
      const texts = document.createElement('div');
      texts.style.cssText = 'font:12px/1.35 Vazirmatn, sans-serif;flex:1';
      texts.innerHTML = `<b style="font:700 15px 'Noto Serif JP', serif">${rec.char}</b> <b> ${rec.romaji} (${rec.strokeCount})</b>` +
        rec.strokes.map((s) => `<div style="color:${COLORS[(s.order - 1) % 5]}">${s.order} [${s.type[0].toUpperCase()}] ${s.direction_en}<br><span dir="rtl">${s.direction_fa}</span></div>`).join('');
      cell.appendChild(texts);
      grid.appendChild(cell);
      const ctx = c.getContext('2d');
      const k = 150 / 1024;
      ctx.scale(k, k);
      const strokes = HW.getKanaStrokes(rec.char);
      ctx.fillStyle = '#ddd';
      for (const s of strokes) for (const p of s.pieces) ctx.fill(new Path2D(p.d));
      strokes.forEach((s, i) => {
        const col = COLORS[i % 5];
        ctx.strokeStyle = col; ctx.fillStyle = col; ctx.lineWidth = 14; ctx.lineJoin = 'round';
        ctx.beginPath();
        s.median.forEach(([x, y], j) => (j ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
        ctx.stroke();
        const [x0, y0] = s.median[0];
        ctx.beginPath(); ctx.arc(x0, y0, 30, 0, 7); ctx.fill();
        const [ex, ey] = s.median[s.median.length - 1];
        const [bx, by] = s.median[s.median.length - 2];
        const a = Math.atan2(ey - by, ex - bx);
        ctx.beginPath(); ctx.moveTo(ex, ey);
        ctx.lineTo(ex - 70 * Math.cos(a - 0.5), ey - 70 * Math.sin(a - 0.5));
        ctx.lineTo(ex - 70 * Math.cos(a + 0.5), ey - 70 * Math.sin(a + 0.5));
        ctx.fill();
        ctx.fillStyle = '#fff'; ctx.font = 'bold 44px sans-serif'; ctx.textAlign = 'center'; ctx.textBaseline = 'middle';
        ctx.fillText(String(i + 1), x0, y0 + 2);
      });
    }
    return document.documentElement.scrollHeight;
  }, { first });
  await page.setViewportSize({ width: 1680, height: Math.min(h2 + 20, 6000) });
  const file = join(out, `kana-sheet-strokes-${part}.png`);
  await page.screenshot({ path: file, fullPage: true });
  files.push(file);
  }
});
console.log(`wrote ${files.join(', ')}`);
