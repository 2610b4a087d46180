// The handwriting widgets and the algorithms behind them.
export * from './regions.js';
export * from './timeline.js';
export * from './frame.js';
export * from './scoring.js';
export { drawPenTip } from './dom.js';
export { buildGlyphRegions } from './glyph.js';
export { mountStrokeAnimator, buildStrokeOrderList, STROKE_DURATION, PAUSE_BETWEEN, SA_INK_COLOR, SA_DONE_COLOR } from './stroke-animator.js';
export { setupDrawingCanvas, drawGrid, DC_LOGICAL, DC_BRUSH, DC_GUIDE_ALPHA, DC_DILATE } from './drawing-canvas.js';
export { setupWritingGuide, WG_LOGICAL, WG_STROKE_DURATION, WG_PAUSE_BETWEEN, WG_INK_COLOR } from './writing-guide.js';
export { LETTER_STROKES, getLetterStrokes, buildWordStrokes, drawPartialPath, pointOnPath } from './letter-strokes.js';
export { mountWordStrokeAnimator } from './word-animator.js';
export { setupWordDrawingCanvas, refreshWordListStars } from './word-drawing-canvas.js';
