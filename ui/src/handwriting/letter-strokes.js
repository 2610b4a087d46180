// Latin letter stroke paths, the word layout over them, and drawing a path
// partly by its length.
import LETTERS from '../../content/letter_strokes.json' with { type: 'json' };

export const LETTER_STROKES = LETTERS;
export const LETTER_CELL = 100;
export const LETTER_LINE_WIDTH = 7;

export function getLetterStrokes(ch) {
  return Object.prototype.hasOwnProperty.call(LETTER_STROKES, ch) ? LETTER_STROKES[ch] : [];
}

// The characters of a word, one cell each (code points, so a letter outside
// the basic plane keeps one cell).
export function wordCells(word) {
  return Array.from(String(word));
}

// Every stroke of a word, letter by letter: { letterIndex, strokeIndex,
// stroke, offsetX }. Characters without an entry add nothing but keep their cell.
export function buildWordStrokes(word) {
  const out = [];
  wordCells(word).forEach((ch, letterIndex) => {
    getLetterStrokes(ch).forEach((stroke, strokeIndex) => {
      out.push({ letterIndex, strokeIndex, stroke, offsetX: LETTER_CELL * letterIndex, ch });
    });
  });
  return out;
}

const SVG_NS = 'http://www.w3.org/2000/svg';
let surface = null;

// Hidden SVG surface used to measure paths; attached on first use and kept.
function measuringSurface() {
  if (!surface || !surface.isConnected) {
    surface = document.createElementNS(SVG_NS, 'svg');
    surface.setAttribute('width', '0');
    surface.setAttribute('height', '0');
    surface.setAttribute('aria-hidden', 'true');
    surface.style.cssText = 'position:absolute;width:0;height:0;overflow:hidden;visibility:hidden;pointer-events:none';
    document.body.appendChild(surface);
  }
  return surface;
}

// Runs fn(pathElement) with a path of the data on the surface; the element
// is removed again in every case.
export function withMeasuredPath(d, fn) {
  const path = document.createElementNS(SVG_NS, 'path');
  path.setAttribute('d', d);
  measuringSurface().appendChild(path);
  try {
    return fn(path);
  } finally {
    path.remove();
  }
}

function strokeWhole(ctx, stroke) {
  ctx.stroke(new Path2D(stroke.d));
}

// Draws the stroke revealed to `fraction` of its length, offset by (ox, oy),
// in letter units.
export function drawPartialPath(ctx, stroke, ox, oy, fraction, color, opacity) {
  let saved = false;
  try {
    withMeasuredPath(stroke.d, (path) => {
      const L = path.getTotalLength();
      if (!(L > 0)) return;
      ctx.save();
      saved = true;
      ctx.translate(ox, oy);
      ctx.strokeStyle = color;
      ctx.fillStyle = color;
      ctx.lineWidth = LETTER_LINE_WIDTH;
      ctx.lineCap = 'round';
      ctx.lineJoin = 'round';
      ctx.globalAlpha = opacity;
      if (fraction >= 1) {
        if (typeof Path2D === 'function') {
          strokeWhole(ctx, stroke);
        } else {
          polyline(ctx, path, L, Math.max(20, Math.ceil(L / 2)));
        }
      } else {
        const upto = L * fraction;
        polyline(ctx, path, upto, Math.max(20, Math.ceil(upto / 2)));
      }
      ctx.restore();
      saved = false;
    });
  } catch {
    try {
      if (saved) ctx.restore();
      ctx.save();
      ctx.translate(ox, oy);
      ctx.strokeStyle = color;
      ctx.lineWidth = LETTER_LINE_WIDTH;
      ctx.lineCap = 'round';
      ctx.globalAlpha = opacity * 0.3;
      strokeWhole(ctx, stroke);
      ctx.restore();
    } catch { /* nothing more to draw */ }
  }
}

function polyline(ctx, path, length, n) {
  ctx.beginPath();
  for (let i = 0; i <= n; i++) {
    const p = path.getPointAtLength((length * i) / n);
    if (i === 0) ctx.moveTo(p.x, p.y); else ctx.lineTo(p.x, p.y);
  }
  ctx.stroke();
}

// The point at fraction t of the stroke's length plus the offset, or null.
export function pointOnPath(stroke, ox, oy, t) {
  try {
    return withMeasuredPath(stroke.d, (path) => {
      const L = path.getTotalLength();
      if (!(L > 0)) return null;
      const p = path.getPointAtLength(L * t);
      return { x: p.x + ox, y: p.y + oy };
    });
  } catch {
    return null;
  }
}
