// Latin letter stroke paths, the word layout over them, and drawing a path
// partly by its length.
import LETTERS from '../../content/letter_strokes.json' with { type: 'json' };

export const LETTER_STROKES = LETTERS;
export const LETTER_CELL = 100;
export const LETTER_LINE_WIDTH = 7;
// The guide lines of the letter box (y down): small letters sit between the
// x-height and the base line, ascenders (and capitals) reach the ascender
// line, descenders the descender line.
export const LETTER_LINES = Object.freeze({ ascender: 15, xHeight: 25, baseline: 75, descender: 90 });

const hasEntry = (ch) => Object.prototype.hasOwnProperty.call(LETTER_STROKES, ch);

// The strokes of a character: its own entry, else the composition of an
// accented letter or a ligature (below), else an empty list.
export function getLetterStrokes(ch) {
  if (hasEntry(ch)) return LETTER_STROKES[ch];
  return composedStrokes(ch);
}

// Accented letters (é, è, ê, ë, à, ç, ô, ï ...) have no entry of their own.
// They are written as the base letter followed by the accent, which sits
// above the x-height of a small letter or above the cap height of a capital
// and is centred on the base letter; on i and j the accent takes the place
// of the dot. The cedilla hangs under the bottom of the letter.
const SMALL_ZONE = [9, 20];   // top and bottom of an accent over a small letter
const CAPITAL_ZONE = [4, 11]; // over a capital
const DOT_STROKE = { i: 0, j: 0 };
const r1 = (n) => Math.round(n * 10) / 10;

const MARKS = {
  '\u0301': (cx, [t, b]) => [
    { d: `M ${r1(cx - 5)} ${b} L ${r1(cx + 6)} ${t}`, direction: 'Accent: a short stroke up to the right' },
  ],
  '\u0300': (cx, [t, b]) => [
    { d: `M ${r1(cx - 6)} ${t} L ${r1(cx + 5)} ${b}`, direction: 'Accent: a short stroke down to the right' },
  ],
  '\u0302': (cx, [t, b]) => [
    { d: `M ${r1(cx - 10)} ${b} L ${r1(cx)} ${t} L ${r1(cx + 10)} ${b}`, direction: 'Accent: up to a point, then down to the right' },
  ],
  '\u0308': (cx, [t, b]) => {
    const y = r1((t + b) / 2 - 1.5);
    return [
      { d: `M ${r1(cx - 9)} ${y} L ${r1(cx - 9)} ${r1(y + 3)}`, direction: 'Left dot above' },
      { d: `M ${r1(cx + 9)} ${y} L ${r1(cx + 9)} ${r1(y + 3)}`, direction: 'Right dot above' },
    ];
  },
  '\u0327': (cx) => [
    { d: `M ${r1(cx)} 76 L ${r1(cx - 1)} 81 Q ${r1(cx + 8)} 82 ${r1(cx + 6)} 87 Q ${r1(cx + 3)} 92 ${r1(cx - 6)} 90`, direction: 'Cedilla: a small hook under the letter' },
  ],
};

// Ligatures: the two letters side by side, each narrowed into its half.
const LIGATURES = { 'œ': ['o', 'e'], 'Œ': ['O', 'E'], 'æ': ['a', 'e'], 'Æ': ['A', 'E'] };
const LIGATURE_SLOTS = [[12, 48], [46, 84]];

// Every "x y" pair of the path data, in order (the data holds only absolute
// M, L and Q commands, so numbers come in pairs).
const PAIR = /(-?\d+(?:\.\d+)?)\s+(-?\d+(?:\.\d+)?)/g;

function xRange(strokes) {
  let lo = Infinity, hi = -Infinity;
  for (const s of strokes) {
    for (const m of s.d.matchAll(PAIR)) {
      const x = Number(m[1]);
      if (x < lo) lo = x;
      if (x > hi) hi = x;
    }
  }
  return [lo, hi];
}

function squeeze(strokes, [a, b]) {
  const [lo, hi] = xRange(strokes);
  const k = hi > lo ? (b - a) / (hi - lo) : 1;
  return strokes.map((s) => ({
    d: s.d.replace(PAIR, (_, x, y) => `${r1(a + (Number(x) - lo) * k)} ${y}`),
    direction: s.direction,
  }));
}

const composed = new Map();

function composedStrokes(ch) {
  if (typeof ch !== 'string' || Array.from(ch).length !== 1) return [];
  if (composed.has(ch)) return composed.get(ch);
  let out = [];
  if (LIGATURES[ch]) {
    out = LIGATURES[ch].flatMap((base, i) => squeeze(getLetterStrokes(base), LIGATURE_SLOTS[i]));
  } else {
    const [base, ...marks] = Array.from(ch.normalize('NFD'));
    if (marks.length && hasEntry(base) && marks.every((m) => MARKS[m])) {
      const dot = DOT_STROKE[base];
      const own = LETTER_STROKES[base];
      const body = dot === undefined ? own : own.filter((_, i) => i !== dot);
      const [lo, hi] = dot === undefined ? xRange(body) : xRange([own[dot]]);
      const zone = base === base.toUpperCase() ? CAPITAL_ZONE : SMALL_ZONE;
      out = [...body, ...marks.flatMap((m) => MARKS[m]((lo + hi) / 2, zone))];
    }
  }
  composed.set(ch, out);
  return out;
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
