// Where the practice canvases place their characters, and the reference
// medians the tracing is judged against, in the canvases' logical units.
// Pure.
import { getKanaStrokes, KANA_BOX } from './kana-strokes.js';
import { LETTER_CELL, LETTER_LINES, wordCells, buildWordStrokes } from './letter-strokes.js';
import { flattenPath } from './geometry.js';
import { pickFontSize } from './scoring.js';

export const KANA_LOGICAL = 400;                          // the kana canvas's side
export const KANA_GUIDE_BOX = 312;                        // the character's box: 0.78 of it
export const KANA_GUIDE_ORIGIN = (KANA_LOGICAL - KANA_GUIDE_BOX) / 2; // centred
export const WORD_LOGICAL = 380;                          // the word canvas's side
export const WORD_SHEET_WIDTH = 340;                      // the width a word is fitted into

// The kana's medians on the kana canvas, and its box size.
export function kanaReference(ch) {
  const k = KANA_GUIDE_BOX / KANA_BOX;
  return {
    strokes: getKanaStrokes(ch).map((s) => s.median.map(([x, y]) => [KANA_GUIDE_ORIGIN + x * k, KANA_GUIDE_ORIGIN + y * k])),
    size: KANA_GUIDE_BOX,
  };
}

// The word laid out on the word canvas: one letter cell per character, as
// large as its length allows and never wider than the sheet, centred.
// Returns the cell size, the placement of letter units (x = ox + u * k,
// y = oy + v * k), the strokes with their medians and the guide lines
// (ascender, xHeight, baseline, descender: their y), in logical units.
export function wordLayout(word) {
  const n = Math.max(1, wordCells(word).length);
  const cell = Math.min(pickFontSize(n, WORD_LOGICAL), WORD_SHEET_WIDTH / n);
  const k = cell / LETTER_CELL;
  const ox = WORD_LOGICAL / 2 - (n * cell) / 2, oy = WORD_LOGICAL / 2 - cell / 2;
  const strokes = buildWordStrokes(word).map((e) => ({
    d: e.stroke.d,
    offsetX: e.offsetX,
    letter: e.letterIndex,
    median: flattenPath(e.stroke.d).flat().map(([x, y]) => [ox + (e.offsetX + x) * k, oy + y * k]),
  }));
  const lines = Object.fromEntries(Object.entries(LETTER_LINES).map(([name, y]) => [name, oy + y * k]));
  return { cell, k, ox, oy, strokes, lines };
}

// The word's medians on the word canvas, its letter size, the letter
// (cell index) of each stroke, its guide lines and its characters.
export function wordReference(word) {
  const layout = wordLayout(word);
  return {
    strokes: layout.strokes.map((s) => s.median),
    size: layout.cell,
    letters: layout.strokes.map((s) => s.letter),
    lines: layout.lines,
    chars: wordCells(word),
  };
}
