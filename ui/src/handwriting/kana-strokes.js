// Stroke data of the kana: per stroke its median (centre line, in writing
// order and direction) and its outline, in a box of KANA_BOX units, y down.
// Converted from the kana-svg-data package by tools/kana-strokes.mjs.
// A record made of more than one kana (きゃ, おう) or a small kana alone (っ)
// is stored as its parts, each another entry's strokes scaled and moved into
// the box; they are placed here when first asked for.
import { DEFERRED_FILES } from '../content/deferred-files.js';
import { pairs, cumulative } from './geometry.js';

export const KANA_BOX = 1024;

const cache = new Map();
const hasOwn = (o, k) => Object.prototype.hasOwnProperty.call(o, k);

// Relative path data (as the converter writes it: a first absolute-looking
// "m x y", then relative commands) scaled by k and moved by (dx, dy): every
// number scales, and only the first point moves.
export function placePath(d, k, dx, dy) {
  let n = 0;
  return d.replace(/-?(?:\d+\.?\d*|\.\d+)/g, (v) => {
    const i = n++;
    let x = Number(v) * k;
    if (i === 0) x += dx;
    else if (i === 1) x += dy;
    return String(Math.round(x * 100) / 100);
  }).replace(/(\d)-/g, '$1 -');
}

function placeFlat(f, k, dx, dy) {
  return f.map((v, i) => v * k + (i % 2 ? dy : dx));
}

// The raw strokes of an entry of `data` (the stroke file's shape), parts
// placed; the book generator reads them the same way.
export function rawStrokes(data, ch) {
  const raw = hasOwn(data, ch) ? data[ch] : [];
  if (Array.isArray(raw)) return raw;
  const out = [];
  for (const [part, k, dx, dy] of raw.parts || []) {
    for (const s of rawStrokes(data, part)) {
      out.push({
        m: placeFlat(s.m, k, dx, dy),
        o: s.o.map((d) => placePath(d, k, dx, dy)),
        ...(s.p ? { p: s.p.map((f) => placeFlat(f, k, dx, dy)) } : {}),
        ...(s.k ? { k: placeFlat(s.k, k, dx, dy) } : {}),
      });
    }
  }
  return out;
}

// The strokes of a kana, or an empty list for a character without data:
// [{ median: [[x, y], ...], cum (lengths along the median), pieces: [{ d
// (outline path data), pen (points revealing the piece, in step with the
// median point for point) }], clip (polygon points, or null) }].
export function getKanaStrokes(ch) {
  if (cache.has(ch)) return cache.get(ch);
  const data = DEFERRED_FILES['kana-strokes']();
  const strokes = rawStrokes(data, ch).map((s) => {
    const median = pairs(s.m);
    return {
      median,
      cum: cumulative(median),
      pieces: s.o.map((d, i) => ({ d, pen: i === 0 ? median : pairs(s.p[i - 1]) })),
      clip: s.k ? pairs(s.k) : null,
    };
  });
  cache.set(ch, strokes);
  return strokes;
}
