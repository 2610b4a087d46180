// Kana drawing practice: trace the character over a faint guide on a
// practice-paper grid; a check judges the strokes against the character's
// stroke data and records the result.
import { svgIcon } from '../widgets/icons.js';
import { faPercent } from '../widgets/text.js';
import { onClick, keptCanvas } from './dom.js';
import { createTracingSurface, checkTracing, starSvg, faultListHtml, breakdownParts } from './tracing.js';
import { kanaShape, fillKana } from './kana-render.js';
import { KANA_BOX } from './kana-strokes.js';
import { kanaReference, KANA_LOGICAL, KANA_GUIDE_BOX as GUIDE_BOX, KANA_GUIDE_ORIGIN as GUIDE_ORIGIN } from './references.js';

export const DC_LOGICAL = KANA_LOGICAL;
export const DC_BRUSH = 16;
export const DC_GUIDE_ALPHA = 0.22;
export const DC_DILATE = 18;
export const DC_HINT_BOOST = 0.14;
const STROKE_HALF_WIDTH = (48 / KANA_BOX) * GUIDE_BOX;
const GRID_COLOR = 'rgba(180, 160, 120, 0.25)';

// Practice grid: centre cross, dashed diagonals, frame; logical units.
export function drawGrid(ctx) {
  ctx.save();
  ctx.strokeStyle = GRID_COLOR;
  ctx.lineWidth = 1;
  ctx.beginPath();
  ctx.moveTo(200, 10); ctx.lineTo(200, 390);
  ctx.moveTo(10, 200); ctx.lineTo(390, 200);
  ctx.stroke();
  ctx.setLineDash([4, 4]);
  ctx.beginPath();
  ctx.moveTo(10, 10); ctx.lineTo(390, 390);
  ctx.moveTo(390, 10); ctx.lineTo(10, 390);
  ctx.stroke();
  ctx.setLineDash([]);
  ctx.strokeStyle = 'rgba(180, 160, 120, 0.45)';
  ctx.lineWidth = 2;
  ctx.strokeRect(4, 4, 392, 392);
  ctx.restore();
}

export function kanaResultHtml(r) {
  let stars = '';
  for (let i = 0; i < 3; i++) stars += starSvg(26, `class="star${i < r.stars ? ' filled' : ''}" fill="currentColor"`);
  let msg;
  if (r.stars >= 2) msg = `<div class="msg ok">${svgIcon('check', 14)} عالی! این کاراکتر را یاد گرفتی.</div>`;
  else if (r.stars === 1) msg = '<div class="msg">یک ستاره — ادامه بده!</div>';
  else msg = '<div class="msg nope">دوباره تمرین کن تا بهتر شوی.</div>';
  return `<div class="practice-result"><div class="stars">${stars}</div>` +
    `<div class="score">${faPercent(r.score)}</div>` +
    `<div class="stats">${breakdownParts(r).map(([k, v]) => `<span>${k}: ${v}</span>`).join(' · ')}</div>${msg}${faultListHtml(r)}</div>`;
}

// `character` is a kana record. `onChecked` (optional) runs after every scored
// check; the practice view passes its grid rebuild so the tile shows its new
// marks while the canvas and the result stay.
export function setupDrawingCanvas(character, onChecked) {
  const container = document.getElementById('dc-container');
  const freshGuide = document.getElementById('dc-guide');
  const freshDraw = document.getElementById('dc-draw');
  const result = document.getElementById('dc-result');
  if (!freshGuide || !freshDraw) return;
  const guide = keptCanvas(freshGuide, 'kana-desk-guide');
  const draw = keptCanvas(freshDraw, 'kana-desk-draw');
  let showHint = false;
  const shape = kanaShape(character.char);

  const surface = createTracingSurface({
    guide, draw, container,
    logical: DC_LOGICAL,
    brush: DC_BRUSH,
    reference: kanaReference(character.char),
    tolerance: STROKE_HALF_WIDTH + DC_DILATE,
    guideAlpha: DC_GUIDE_ALPHA,
    guideBoost: () => (showHint ? DC_HINT_BOOST : 0),
    drawBackground: drawGrid,
    drawGuide(ctx) {
      ctx.translate(GUIDE_ORIGIN, GUIDE_ORIGIN);
      ctx.scale(GUIDE_BOX / KANA_BOX, GUIDE_BOX / KANA_BOX);
      fillKana(ctx, shape);
    },
    onWarn(on) { if (container) container.classList.toggle('off-path', on); },
  });

  onClick('dc-clear', () => {
    surface.clear();
    if (result) result.innerHTML = '';
  });
  onClick('dc-toggle-guide', () => surface.toggleGuide());
  const hintBtn = onClick('dc-hint', () => {
    showHint = !showHint;
    hintBtn.classList.toggle('active', showHint);
    surface.renderGuide();
  });
  onClick('dc-check', () => {
    const r = checkTracing(surface, character.char, 'ابتدا کاراکتر را روی بوم رسم کن.', result, kanaResultHtml);
    if (r && typeof onChecked === 'function') onChecked(r);
  });
}
