// The kana glyph mask behind the stroke animator and the writing guide.
import { inkMaskFromRGBA, buildStrokeRegions } from './regions.js';
import { KANA_FONT_FAMILY, makeCanvas, whenFontsReady, drawPenTip, textInkBox } from './dom.js';
import { paintStrokeFrame } from './frame.js';

export const GLYPH_SCALE = 0.86;
export const GLYPH_INK_ALPHA = 80;

export function glyphFont(px) {
  return `700 ${px}px ${KANA_FONT_FAMILY}`;
}

// The glyph's ink box in whole pixels, clipped to the grid.
function glyphRect(ctx, text, x, y, grid) {
  const box = textInkBox(ctx, text, x, y);
  if (!box) return null;
  const x0 = Math.max(0, Math.floor(box.x0)), y0 = Math.max(0, Math.floor(box.y0));
  const x1 = Math.min(grid, Math.ceil(box.x1)), y1 = Math.min(grid, Math.ceil(box.y1));
  return x1 > x0 && y1 > y0 ? { x: x0, y: y0, w: x1 - x0, h: y1 - y0 } : null;
}

// Renders the character's glyph on a grid x grid offscreen canvas (black,
// weight 700, 0.86 of the grid, middle 2 x ratio below the centre), takes
// alpha above 80 as ink and splits the ink into stroke regions.
export function buildGlyphRegions(character, grid, ratio) {
  const ctx = glyphContext(grid);
  ctx.clearRect(0, 0, grid, grid);
  ctx.fillStyle = '#000';
  ctx.font = glyphFont(Math.round(grid * GLYPH_SCALE));
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  const x = grid / 2, y = grid / 2 + Math.round(2 * ratio);
  ctx.fillText(character.char, x, y);
  // Read back only the glyph's bounds (with slack); everything else is empty.
  const rect = glyphRect(ctx, character.char, x, y, grid);
  let mask, bbox;
  if (rect) {
    const data = ctx.getImageData(rect.x, rect.y, rect.w, rect.h).data;
    ({ mask, bbox } = inkMaskFromRGBA(data, grid, GLYPH_INK_ALPHA, rect));
  } else {
    ({ mask, bbox } = inkMaskFromRGBA(ctx.getImageData(0, 0, grid, grid).data, grid, GLYPH_INK_ALPHA));
  }
  const regions = buildStrokeRegions(character, mask, bbox, grid);
  return { mask, bbox, regions };
}

// One offscreen canvas per grid size, cleared before each glyph: a fresh
// canvas and context per build cost more than the glyph's own rendering.
const glyphContexts = new Map();
function glyphContext(grid) {
  let ctx = glyphContexts.get(grid);
  if (!ctx) {
    if (glyphContexts.size >= 4) glyphContexts.clear();
    ctx = makeCanvas(grid, grid).getContext('2d', { willReadFrequently: true });
    glyphContexts.set(grid, ctx);
  }
  return ctx;
}

// Builds the character's regions on a grid x grid canvas into st.mask,
// st.bbox and st.regions once the kana font has loaded, then calls `then`.
export function loadGlyphRegions(st, character, grid, ratio, then) {
  whenFontsReady(() => {
    const built = buildGlyphRegions(character, grid, ratio);
    st.mask = built.mask;
    st.bbox = built.bbox;
    st.regions = built.regions;
    then();
  }, [[glyphFont(Math.round(grid * GLYPH_SCALE)), character.char]]);
}

// One frame of the glyph's strokes on a grid x grid canvas (see
// paintStrokeFrame), reusing the ImageData kept in st.image, and the pen tip
// ([glow, tip, centre] radii in device pixels) at the frontier. Paints
// nothing until the regions are built.
export function drawGlyphFrame(ctx, st, grid, stroke, progress, doneColor, activeColor, pen) {
  if (!st.mask || !st.regions) return;
  if (!st.image) st.image = ctx.createImageData(grid, grid);
  const data = st.image.data;
  data.fill(0);
  const frontier = paintStrokeFrame(data, st.regions, stroke, progress, doneColor, activeColor);
  ctx.putImageData(st.image, 0, 0);
  if (frontier >= 0) drawPenTip(ctx, frontier % grid, Math.floor(frontier / grid), pen[0], pen[1], pen[2]);
}
