// The tracing panel's worst cases drawn through the real practice canvas
// (for looking at, not for tests): for each case (faithful, placed off-centre
// and smaller, a confusable kana instead, the last stroke missing, the first
// two strokes joined, a scribble per stroke) the items nearest to its limit
// are traced with dispatched pointer events, checked, and their guide, ink
// and fault marks copied onto one sheet with the verdict.
//   node tools/panel-sheet.mjs      writes build/panel-worst.png
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { withPages } from '../tests/e2e/pages/handwriting/harness.mjs';
import { panelItems, handTrace, rng, itemJudge, CONFUSABLE } from '../tests/unit/handwriting-panel.mjs';
import { kanaReference } from '../ui/src/handwriting/references.js';

const out = join(dirname(fileURLToPath(import.meta.url)), '..', 'build');
mkdirSync(out, { recursive: true });

// Traces per case, built like the panel's (one fixed seed per sheet).
const rand = rng(7);
const hand = (ref) => ref.strokes.map((m) => handTrace(m, ref.size, rand));
const partner = (ch) => { const p = CONFUSABLE.find((x) => x.includes(ch)); return p && (p[0] === ch ? p[1] : p[0]); };
const CASES = {
  faithful: (ref) => hand(ref),
  // the whole drawing 15 % down and right, at 80 % size
  placed: (ref) => hand(ref).map((s) => s.map(([x, y]) => [x * 0.8 + 0.15 * ref.size + 40, y * 0.8 + 0.15 * ref.size + 40])),
  // its confusable partner drawn instead
  other: (ref, item) => (item.kind === 'kana' && partner(item.name) ? hand(kanaReference(partner(item.name))) : null),
  missing: (ref) => (ref.strokes.length > 1 ? hand(ref).slice(0, -1) : null),
  joined: (ref) => (ref.strokes.length > 1 ? [[...handTrace([...ref.strokes[0], ...ref.strokes[1]], ref.size, rand)], ...hand(ref).slice(2)] : null),
  scribble: (ref) => ref.strokes.map((m) => {
    const xs = m.map((p) => p[0]), ys = m.map((p) => p[1]);
    return Array.from({ length: 4 }, () => [Math.min(...xs) + rand() * (Math.max(...xs) - Math.min(...xs) + 10) - 5, Math.min(...ys) + rand() * (Math.max(...ys) - Math.min(...ys) + 10) - 5]);
  }),
};

// Score each item under each case in node, keep the ones nearest the limits.
const items = panelItems();
const judged = [];
for (const item of items) {
  const judge = itemJudge(item);
  for (const [kase, make] of Object.entries(CASES)) {
    const trace = make(item.ref, item);
    if (trace) judged.push({ item, kase, trace, r: judge(trace) });
  }
}
const pick = (kase, dir) => judged.filter((j) => j.kase === kase && j.r).sort((a, b) => dir * (a.r.score - b.r.score)).slice(0, 4);
const chosen = [...pick('faithful', 1), ...pick('placed', 1), ...pick('other', -1), ...pick('missing', -1), ...pick('joined', -1), ...pick('scribble', -1)];

await withPages([1], async (page) => {
  await page.setViewportSize({ width: 1500, height: 900 });
  const cases = chosen.map((j) => ({
    kind: j.item.kind, name: j.item.name, kase: j.kase, logical: j.item.logical, trace: j.trace,
  }));
  const height = await page.evaluate(async (cases) => {
    document.getElementById('toast-container')?.style.setProperty('display', 'none');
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
