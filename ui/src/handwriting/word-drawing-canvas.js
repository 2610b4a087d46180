// Word drawing practice: trace an English or French word over a faint guide
// on a lined sheet; the guide is the word's letter strokes, and a check
// judges the tracing against them stroke by stroke like the kana practice
// and records it under the word's vocabulary key.
import { state } from '../state/state.js';
import { svgIcon } from '../widgets/icons.js';
import { faDigits, faPercent } from '../widgets/text.js';
import { onClick, keptCanvas } from './dom.js';
import { wordLayout, WORD_LOGICAL } from './references.js';
import { wordCells } from './letter-strokes.js';
import { createTracingSurface, checkTracing, starSvg, faultListHtml, breakdownText } from './tracing.js';

export const LOGICAL = WORD_LOGICAL;
export const BRUSH = 12;
export const GUIDE_ALPHA = 0.22;
export const DILATE_RADIUS = 14;
export const WARNING_COLOR = '#b91c1c';
const SHEET_COLOR = 'rgba(180, 160, 120, 0.20)';

// Lined sheet: two guide lines and a frame, logical units. With the word's
// layout the lines are its letters' x-height and base line, else the lines
// 0.18 of the sheet above and below its middle.
export function drawSheet(ctx, layout) {
  ctx.save();
  ctx.strokeStyle = SHEET_COLOR;
  ctx.lineWidth = 1;
  ctx.beginPath();
  const a = layout ? layout.lines.xHeight : 190 - 0.18 * LOGICAL;
  const b = layout ? layout.lines.baseline : 190 + 0.18 * LOGICAL;
  ctx.moveTo(20, a); ctx.lineTo(360, a);
  ctx.moveTo(20, b); ctx.lineTo(360, b);
  ctx.stroke();
  ctx.strokeStyle = 'rgba(180, 160, 120, 0.40)';
  ctx.lineWidth = 1.5;
  ctx.strokeRect(4, 4, 372, 372);
  ctx.restore();
}

// Width of the guide's letter lines in logical units.
function guideLineWidth(cell) {
  return Math.max(6, cell * 0.09);
}

// `chars` (optional): the word's characters, one per letter cell, so the
// faults name the letters.
export function wordResultHtml(r, chars = null) {
  let stars = '';
  for (let i = 0; i < 3; i++) {
    const on = i < r.stars;
    stars += starSvg(26, on
      ? 'fill="#f59e0b" stroke="#f59e0b" stroke-width="1.5"'
      : 'fill="rgba(0,0,0,0.15)" stroke="rgba(0,0,0,0.25)" stroke-width="1.5"');
  }
  let msg;
  if (r.stars >= 2) msg = `<div style="font-size:13px;color:var(--success, #2f7d4a)">${svgIcon('check', 14)} عالی! این کلمه را یاد گرفتی.</div>`;
  else if (r.stars === 1) msg = '<div style="font-size:13px;color:var(--muted, #8a8175)">یک ستاره — ادامه بده!</div>';
  else msg = '<div style="font-size:13px;color:var(--muted, #8a8175)">دوباره تمرین کن تا بهتر شوی.</div>';
  return `<div class="word-practice-result" style="display:flex;flex-direction:column;align-items:center;gap:6px;padding:12px;` +
      `border:1px solid var(--border, #d8cfc0);border-radius:10px;background:var(--card, #fff)">` +
    `<div style="display:flex;gap:4px">${stars}</div>` +
    `<div style="font-size:22px;font-weight:700">${faPercent(r.score)}</div>` +
    `<div class="stats" style="font-size:11px;color:var(--muted, #8a8175)">${breakdownText(r)}</div>${msg}${faultListHtml(r, chars)}</div>`;
}

// Refreshes the star markers of the practice word list in place.
export function refreshWordListStars() {
  const list = document.getElementById('practice-group-list');
  if (!list) return;
  for (const btn of list.querySelectorAll('.vl-word-row')) {
    const key = btn.getAttribute('data-key');
    const entry = key != null ? (state.progress || {})[key] : null;
    const stars = (entry && Number(entry.stars)) || 0;
    for (const old of btn.querySelectorAll('.vl-practice-stars')) old.remove();
    if (stars > 0) {
      const mark = document.createElement('span');
      mark.className = 'vl-practice-stars';
      mark.style.cssText = 'position:absolute;top:3px;left:3px;font-size:10px;font-weight:700;color:#f59e0b';
      mark.textContent = '★'.repeat(stars);
      btn.appendChild(mark);
    }
  }
}

// `lang` is the learning language of the word; the guide is drawn from the
// letter strokes whatever it is.
export function setupWordDrawingCanvas(wordObj, progressKey, lang) {
  const container = document.getElementById('dc-container');
  const freshGuide = document.getElementById('dc-guide');
  const freshDraw = document.getElementById('dc-draw');
  const result = document.getElementById('dc-result');
  if (!freshGuide || !freshDraw) return;
  // The canvases of the last word go on to this one (see keptCanvas).
  const guide = keptCanvas(freshGuide, 'word-desk-guide');
  const draw = keptCanvas(freshDraw, 'word-desk-draw');
  const word = String((wordObj && wordObj.word) || '');
  const badge = container ? container.querySelector('.off-path-badge') : null;
  const counterCur = container ? container.querySelector('.stroke-counter .cur') : null;
  const layout = wordLayout(word);
  const lineWidth = guideLineWidth(layout.cell);

  function warn(on) {
    if (container) container.style.borderColor = on ? WARNING_COLOR : '';
    if (badge) badge.style.display = on ? 'block' : 'none';
  }

  const surface = createTracingSurface({
    guide, draw, container,
    logical: LOGICAL,
    brush: BRUSH,
    reference: { strokes: layout.strokes.map((s) => s.median), size: layout.cell, letters: layout.strokes.map((s) => s.letter), lines: layout.lines },
    tolerance: lineWidth / 2 + DILATE_RADIUS,
    guideAlpha: GUIDE_ALPHA,
    drawBackground: (ctx) => drawSheet(ctx, layout),
    drawGuide(ctx) {
      ctx.translate(layout.ox, layout.oy);
      ctx.scale(layout.k, layout.k);
      ctx.lineWidth = lineWidth / layout.k;
      ctx.lineCap = 'round';
      ctx.lineJoin = 'round';
      for (const s of layout.strokes) {
        ctx.save();
        ctx.translate(s.offsetX, 0);
        ctx.stroke(new Path2D(s.d));
        ctx.restore();
      }
    },
    onWarn: warn,
    onStrokeEnd(count) { if (counterCur) counterCur.textContent = faDigits(count); },
  });

  onClick('dc-clear', () => {
    surface.clear();
    if (counterCur) counterCur.textContent = faDigits(0);
    if (result) result.innerHTML = '';
  });
  onClick('dc-toggle-guide', () => surface.toggleGuide());
  onClick('dc-check', () => {
    const chars = wordCells(word);
    if (checkTracing(surface, progressKey, 'ابتدا کلمه را روی بوم رسم کن.', result, (r) => wordResultHtml(r, chars))) refreshWordListStars();
  });
}
