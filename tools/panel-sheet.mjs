// The tracing panel's worst cases drawn through the real practice canvas
// (for looking at, not for tests): for each case the items nearest to its
// limit are traced with dispatched pointer events, checked, and their
// guide, ink and fault marks copied onto one sheet with the verdict.
//   node tools/panel-sheet.mjs      writes build/panel-worst.png
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { withPages } from '../tests/e2e/pages/handwriting/harness.mjs';
import { panelItems, handTrace, rng, surfaceStroke } from '../tests/unit/handwriting-panel.mjs';
import { prepareReference, judgeTrace } from '../ui/src/handwriting/matcher.js';
import { judgeOptions } from '../ui/src/handwriting/scoring.js';

const out = join(dirname(fileURLToPath(import.meta.url)), '..', 'build');
mkdirSync(out, { recursive: true });

// Traces per case, built like the panel's (one fixed seed per sheet).
const rand = rng(7);
const CASES = {
  faithful: (ref) => ref.strokes.map((m) => handTrace(m, ref.size, rand)),
  backwards: (ref, k) => ref.strokes.map((m, i) => (i === k ? handTrace(m, ref.size, rand).reverse() : handTrace(m, ref.size, rand))),
  offset: (ref, k) => ref.strokes.map((m) => handTrace(m, ref.size, rand).map(([x, y]) => [x + [1, 0, -1, 0][k] * 0.1 * ref.size, y + [0, 1, 0, -1][k] * 0.1 * ref.size])),
  scribble: (ref) => [Array.from({ length: 40 }, () => {
    const xs = ref.strokes.flat().map((p) => p[0]), ys = ref.strokes.flat().map((p) => p[1]);
    return [Math.min(...xs) + rand() * (Math.max(...xs) - Math.min(...xs)), Math.min(...ys) + rand() * (Math.max(...ys) - Math.min(...ys))];
  })],
};

// Score each item under each case in node, keep the ones nearest the limits.
const items = panelItems();
const judged = [];
for (const item of items) {
  const ref = prepareReference(item.ref.strokes, item.ref.size);
  const opts = judgeOptions(item.brush, item.logical, item.logical * 2);
  const judge = (t) => judgeTrace(ref, t.map(surfaceStroke), opts);
  const f = CASES.faithful(item.ref);
  judged.push({ item, kase: 'faithful', trace: f, r: judge(f) });
  const b = CASES.backwards(item.ref, item.ref.strokes.length - 1);
  judged.push({ item, kase: 'backwards', trace: b, r: judge(b) });
  const o = CASES.offset(item.ref, 1);
  judged.push({ item, kase: 'offset', trace: o, r: judge(o) });
  const s = CASES.scribble(item.ref);
  judged.push({ item, kase: 'scribble', trace: s, r: judge(s) });
}
const pick = (kase, dir) => judged.filter((j) => j.kase === kase).sort((a, b) => dir * (a.r.score - b.r.score)).slice(0, 4);
const chosen = [...pick('faithful', 1), ...pick('backwards', -1), ...pick('offset', -1), ...pick('offset', 1), ...pick('scribble', -1)];

await withPages([1], async (page) => {
  await page.setViewportSize({ width: 1500, height: 900 });
  const cases = chosen.map((j) => ({
    kind: j.item.kind, name: j.item.name, kase: j.kase, logical: j.item.logical, trace: j.trace,
  }));
  const height = await page.evaluate(async (cases) => {
    const grid = document.createElement('div');
    grid.style.cssText = 'display:grid;grid-template-columns:repeat(4,350px);gap:10px;padding:10px;background:#fff;color:#111';
    const work = document.createElement('div');
    document.body.appendChild(work);
    for (const c of cases) {
      if (c.kind === 'kana') HW.mountPractice('kana', c.name, work);
      else HW.mountPractice('word', { word: c.name, key: `sheet:${c.name}`, lang: 'en' }, work);
      for (const s of c.trace) HW.pointerStroke(s, c.logical, 'pen');
      document.getElementById('dc-check').click();
      const img = document.createElement('canvas');
      img.width = 340; img.height = 340;
      const ix = img.getContext('2d');
      ix.fillStyle = '#fff';
      ix.fillRect(0, 0, 340, 340);
      for (const el of [document.getElementById('dc-guide'), document.getElementById('dc-draw'), work.querySelector('.dc-marks')]) {
        if (el) ix.drawImage(el, 0, 0, 340, 340);
      }
      const cell = document.createElement('div');
      cell.appendChild(img);
      const label = document.createElement('div');
      label.style.cssText = "font:12px/1.5 Vazirmatn, 'Noto Serif JP', sans-serif";
      label.innerHTML = `<div dir="ltr"><b>${c.kase}</b>: ${c.name}</div><div dir="rtl">${document.getElementById('dc-result').innerHTML}</div>`;
      cell.appendChild(label);
      grid.appendChild(cell);
    }
    work.remove();
    const host = document.getElementById('host');
    host.innerHTML = '';
    host.appendChild(grid);
    return Math.ceil(grid.getBoundingClientRect().height);
  }, cases);
  await page.setViewportSize({ width: 1500, height: height + 60 });
  await page.locator('#host > div').screenshot({ path: join(out, 'panel-worst.png') });
});
console.log(`wrote ${join(out, 'panel-worst.png')}`);
