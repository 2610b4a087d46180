// The kana glyph mask behind the stroke animator and the writing guide.
import { inkMaskFromRGBA, buildStrokeRegions } from './regions.js';
import { KANA_FONT_FAMILY, makeCanvas } from './dom.js';

export const GLYPH_SCALE = 0.86;
export const GLYPH_INK_ALPHA = 80;

export function glyphFont(px) {
  return `700 ${px}px ${KANA_FONT_FAMILY}`;
}

// Renders the character's glyph on a grid x grid offscreen canvas (black,
// weight 700, 0.86 of the grid, middle 2 x ratio below the centre), takes
// alpha above 80 as ink and splits the ink into stroke regions.
export function buildGlyphRegions(character, grid, ratio) {
  const c = makeCanvas(grid, grid);
  const ctx = c.getContext('2d', { willReadFrequently: true });
  ctx.fillStyle = '#000';
  ctx.font = glyphFont(Math.round(grid * GLYPH_SCALE));
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(character.char, grid / 2, grid / 2 + Math.round(2 * ratio));
  const data = ctx.getImageData(0, 0, grid, grid).data;
  const { mask, bbox } = inkMaskFromRGBA(data, grid, GLYPH_INK_ALPHA);
  const regions = buildStrokeRegions(character, mask, bbox, grid);
  return { mask, bbox, regions };
}
