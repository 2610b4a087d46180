// Stroke data of the 92 kana: per stroke its median (centre line, in writing
// order and direction) and its outline, in a box of KANA_BOX units, y down.
// Converted from the kana-svg-data package by tools/kana-strokes.mjs.
import { DEFERRED_FILES } from '../content/deferred-files.js';
import { pairs, cumulative } from './geometry.js';

export const KANA_BOX = 1024;

const cache = new Map();

// The strokes of a kana, or an empty list for a character without data:
// [{ median: [[x, y], ...], cum (lengths along the median), pieces: [{ d
// (outline path data), pen (points revealing the piece, in step with the
// median point for point) }], clip (polygon points, or null) }].
export function getKanaStrokes(ch) {
  if (cache.has(ch)) return cache.get(ch);
  const data = DEFERRED_FILES['kana-strokes']();
  const raw = Object.prototype.hasOwnProperty.call(data, ch) ? data[ch] : [];
  const strokes = raw.map((s) => {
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
