// The handwriting layer (handwriting/), above state/, widgets/ and content/:
// the handwriting widgets and the algorithms behind them.
export * from './timeline.js';
export * from './scoring.js';
export * from './matcher.js';
export { drawPenTip } from './dom.js';
export { KANA_BOX, getKanaStrokes } from './kana-strokes.js';
export { mountStrokeAnimator, buildStrokeOrderList, STROKE_DURATION, PAUSE_BETWEEN, SA_INK_COLOR, SA_DONE_COLOR, GLYPH_SCALE } from './stroke-animator.js';
export { kanaReference, wordReference, wordLayout } from './references.js';
export { setupDrawingCanvas, drawGrid, DC_LOGICAL, DC_BRUSH, DC_GUIDE_ALPHA, DC_DILATE } from './drawing-canvas.js';
export { setupWritingGuide, WG_LOGICAL, WG_STROKE_DURATION, WG_PAUSE_BETWEEN, WG_INK_COLOR } from './writing-guide.js';
export { LETTER_STROKES, getLetterStrokes, buildWordStrokes, drawPartialPath, pointOnPath } from './letter-strokes.js';
export { mountWordStrokeAnimator } from './word-animator.js';
export { setupWordDrawingCanvas, refreshWordListStars } from './word-drawing-canvas.js';
