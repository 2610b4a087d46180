// Drawing kana strokes from their outlines on a 2D canvas: finished strokes
// filled, the active stroke revealed by a wide pen running along its median,
// and the pen tip at the pen's position. Also the character as an SVG
// (the faint ghost behind the animators).
import { getKanaStrokes, KANA_BOX } from './kana-strokes.js';
import { locate, lerpPoint, pointAtLength } from './geometry.js';
import { drawPenTip } from './dom.js';

// Width of the revealing pen in box units: wider than any stroke, so the
// pen's full run covers the whole outline.
export const PEN_WIDTH = 150;

const shapes = new Map();

// The strokes of a kana with their outlines as Path2D objects, built once
// per character.
export function kanaShape(ch) {
  let shape = shapes.get(ch);
  if (!shape) {
    shape = getKanaStrokes(ch).map((s) => ({
      ...s,
      paths: s.pieces.map((p) => new Path2D(p.d)),
      clipPath: s.clip ? polygonPath(s.clip) : null,
    }));
    shapes.set(ch, shape);
  }
  return shape;
}

function polygonPath(points) {
  const p = new Path2D();
  points.forEach(([x, y], i) => (i ? p.lineTo(x, y) : p.moveTo(x, y)));
  p.closePath();
  return p;
}

// Placement of the box on a square canvas of `side` pixels: the box takes
// `scale` of the side, centred.
export function boxPlacement(side, scale) {
  const k = (side * scale) / KANA_BOX;
  const o = (side - side * scale) / 2;
  return { k, ox: o, oy: o };
}

// Every stroke of the shape filled in the current fill colour, in box units.
export function fillKana(ctx, shape) {
  for (const s of shape) fillStroke(ctx, s);
}

function fillStroke(ctx, s) {
  ctx.save();
  if (s.clipPath) ctx.clip(s.clipPath);
  for (const path of s.paths) ctx.fill(path);
  ctx.restore();
}

// The stroke revealed up to length `upto` along its median.
function revealStroke(ctx, s, upto) {
  const { k, f } = locate(s.cum, upto);
  s.pieces.forEach((piece, i) => {
    ctx.save();
    ctx.clip(s.paths[i]);
    if (s.clipPath) ctx.clip(s.clipPath);
    const pen = piece.pen;
    ctx.beginPath();
    ctx.moveTo(pen[0][0], pen[0][1]);
    for (let j = 1; j <= k; j++) ctx.lineTo(pen[j][0], pen[j][1]);
    const end = pen.length > 1 ? lerpPoint(pen[k], pen[Math.min(k + 1, pen.length - 1)], f) : pen[0];
    ctx.lineTo(end[0], end[1]);
    ctx.stroke();
    ctx.restore();
  });
}

// One frame on a canvas of `side` device pixels: strokes before `stroke`
// whole in the finished ink, stroke `stroke` revealed to `progress` (0..1)
// in the active ink, and the pen tip (radii in device pixels) at the pen
// while the stroke is partly drawn. `place` is the box placement in device
// pixels; inks() gives { done, active } and is asked only when something is
// drawn (an empty frame reads no styles).
export function drawKanaFrame(ctx, shape, side, place, stroke, progress, inks, pen) {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, side, side);
  if (!shape.length || (stroke <= 0 && !(progress > 0))) return;
  const { done, active } = inks();
  ctx.setTransform(place.k, 0, 0, place.k, place.ox, place.oy);
  const last = Math.min(stroke, shape.length - 1);
  for (let i = 0; i <= last; i++) {
    const s = shape[i];
    const fraction = i < stroke ? 1 : progress;
    if (!(fraction > 0)) continue;
    ctx.fillStyle = i < stroke ? done : active;
    if (fraction >= 1) { fillStroke(ctx, s); continue; }
    ctx.strokeStyle = active;
    ctx.lineWidth = PEN_WIDTH;
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    revealStroke(ctx, s, fraction * s.cum[s.cum.length - 1]);
  }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  if (stroke >= 0 && stroke < shape.length && progress > 0 && progress < 1) {
    const s = shape[stroke];
    const [x, y] = pointAtLength(s.median, s.cum, progress * s.cum[s.cum.length - 1]);
    drawPenTip(ctx, place.ox + x * place.k, place.oy + y * place.k, pen[0], pen[1], pen[2]);
  }
}

// The whole character as SVG markup filling a square, its box at `scale` of
// the side (so it lies exactly under a canvas placed with boxPlacement).
export function kanaSvg(ch, scale, attrs = '') {
  const view = KANA_BOX / scale;
  const o = -(view - KANA_BOX) / 2;
  const paths = getKanaStrokes(ch).flatMap((s) => s.pieces.map((p) => `<path d="${p.d}"/>`)).join('');
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="${o} ${o} ${view} ${view}" fill="currentColor" ${attrs}>${paths}</svg>`;
}
