// The drawing surface shared by the kana and the word practice canvases: a
// guide canvas with a faint guide and its masks, a drawing canvas taking
// mouse, pen and touch through pointer events, the off-path warning, scoring
// and recording a check.
import { getProgress, setProgress } from '../shell/state.js';
import { svgIcon } from '../widgets/icons.js';
import { showToast } from '../widgets/toast.js';
import { deviceRatio, bodyVar, makeCanvas, whenFontsReady, textInkBox } from './dom.js';
import {
  GUIDE_MASK_ALPHA, HIDDEN_GUIDE_OPACITY, alphaMaskRect, deviceRect, dilate, isOnGuide,
  computeScore, checkPatch, samplePoints, offPathStep,
} from './scoring.js';

export const DEFAULT_INK = '#e10a17';

// opts: guide, draw (canvases), logical (side in logical units), brush (width),
//   dilateUnits, guideAlpha() -> opacity of the guide glyph,
//   drawBackground(ctx), drawGuideContent(ctx) (both in logical units; the
//   latter may return the logical box {x0, y0, x1, y1} its ink lies in, so
//   only that part of the canvas is read back),
//   onWarn(on), onStrokeEnd(finishedCount), fontProbes.
export function createTracingSurface(opts) {
  const { guide, draw, logical, brush } = opts;
  const ratio = deviceRatio();
  const size = Math.floor(logical * ratio);
  for (const c of [guide, draw]) { c.width = size; c.height = size; }
  const gctx = guide.getContext('2d');
  const dctx = draw.getContext('2d', { willReadFrequently: true });
  gctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  dctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  draw.style.touchAction = 'none';

  const st = {
    drawing: false, currentStroke: [], strokes: [],
    guideMask: null, dilatedMask: null, guideTotal: 0, offPathCount: 0, showGuide: true, size,
  };
  // Logical box of everything drawn since the last clear, so a check reads
  // back only the part of the canvas that can hold ink.
  let inkBox = null;
  const growInk = (p) => {
    const r = brush / 2;
    if (!inkBox) inkBox = { x0: p.x - r, y0: p.y - r, x1: p.x + r, y1: p.y + r };
    else {
      inkBox.x0 = Math.min(inkBox.x0, p.x - r); inkBox.y0 = Math.min(inkBox.y0, p.y - r);
      inkBox.x1 = Math.max(inkBox.x1, p.x + r); inkBox.y1 = Math.max(inkBox.y1, p.y + r);
    }
  };
  const READ_MARGIN = 4; // device pixels around a box, for antialiased edges

  // The guide content is drawn alone on an offscreen canvas kept for the
  // surface's lifetime; the masks come from it, never from the faint copy.
  const off = makeCanvas(size, size);
  const octx = off.getContext('2d', { willReadFrequently: true });
  octx.setTransform(ratio, 0, 0, ratio, 0, 0);

  function renderGuide() {
    gctx.clearRect(0, 0, logical, logical);
    opts.drawBackground(gctx);
    octx.clearRect(0, 0, logical, logical);
    const box = opts.drawGuideContent(octx);
    const mask = new Uint8Array(size * size);
    const rect = box ? deviceRect(box, ratio, size, READ_MARGIN) : { x: 0, y: 0, w: size, h: size };
    st.guideTotal = rect ? alphaMaskRect(mask, size, octx.getImageData(rect.x, rect.y, rect.w, rect.h).data, rect, GUIDE_MASK_ALPHA) : 0;
    st.guideMask = mask;
    st.dilatedMask = dilate(st.guideMask, size, size, Math.round(opts.dilateUnits * ratio));
    gctx.save();
    gctx.setTransform(1, 0, 0, 1, 0, 0);
    gctx.globalAlpha = opts.guideAlpha();
    gctx.drawImage(off, 0, 0);
    gctx.restore();
  }

  function toLogical(e) {
    const r = draw.getBoundingClientRect();
    return {
      x: ((e.clientX - r.left) / (r.width || 1)) * logical,
      y: ((e.clientY - r.top) / (r.height || 1)) * logical,
    };
  }

  function checkPoint(p) {
    const on = isOnGuide(st.dilatedMask, size, size, p.x, p.y, logical);
    const step = offPathStep(st.offPathCount, on);
    st.offPathCount = step.count;
    if (on) opts.onWarn(false);
    else if (step.warn) opts.onWarn(true);
  }

  const ink = () => bodyVar('--primary', DEFAULT_INK);

  draw.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    try { draw.setPointerCapture(e.pointerId); } catch { /* synthetic or gone pointer */ }
    st.drawing = true;
    const p = toLogical(e);
    st.currentStroke = [p];
    growInk(p);
    dctx.fillStyle = ink();
    dctx.beginPath();
    dctx.arc(p.x, p.y, brush / 2, 0, Math.PI * 2);
    dctx.fill();
    checkPoint(p);
  });

  draw.addEventListener('pointermove', (e) => {
    if (!st.drawing) return;
    e.preventDefault();
    const p = toLogical(e);
    const last = st.currentStroke[st.currentStroke.length - 1];
    growInk(p);
    for (const s of samplePoints(last, p)) {
      st.currentStroke.push(s);
      checkPoint(s);
    }
    dctx.strokeStyle = ink();
    dctx.lineWidth = brush;
    dctx.lineCap = 'round';
    dctx.lineJoin = 'round';
    dctx.beginPath();
    dctx.moveTo(last.x, last.y);
    dctx.lineTo(p.x, p.y);
    dctx.stroke();
  });

  const end = (e) => {
    if (!st.drawing) return;
    st.drawing = false;
    try {
      if (draw.hasPointerCapture(e.pointerId)) draw.releasePointerCapture(e.pointerId);
    } catch { /* already released */ }
    if (st.currentStroke.length > 1) st.strokes.push(st.currentStroke);
    st.currentStroke = [];
    st.offPathCount = 0;
    opts.onWarn(false);
    if (opts.onStrokeEnd) opts.onStrokeEnd(st.strokes.length);
  };
  draw.addEventListener('pointerup', end);
  draw.addEventListener('pointercancel', end);
  draw.addEventListener('pointerleave', end);

  function clear() {
    dctx.save();
    dctx.setTransform(1, 0, 0, 1, 0, 0);
    dctx.clearRect(0, 0, size, size);
    dctx.restore();
    st.drawing = false;
    st.strokes = [];
    st.currentStroke = [];
    st.offPathCount = 0;
    inkBox = null;
    opts.onWarn(false);
  }

  function toggleGuide() {
    st.showGuide = !st.showGuide;
    guide.style.opacity = st.showGuide ? '1' : String(HIDDEN_GUIDE_OPACITY);
  }

  function score() {
    if (!st.guideMask || !st.dilatedMask) return null;
    const rect = deviceRect(inkBox, ratio, size, READ_MARGIN);
    if (!rect) return null; // nothing drawn
    const data = dctx.getImageData(rect.x, rect.y, rect.w, rect.h).data;
    return computeScore(data, st.guideMask, st.dilatedMask, { ...rect, width: size, guideTotal: st.guideTotal });
  }

  whenFontsReady(renderGuide, opts.fontProbes || []);
  const api = { state: st, renderGuide, clear, toggleGuide, score };
  // Handles for tests and benchmarks; the widget itself needs none.
  draw.__tracing = st;
  draw.__surface = api;
  return api;
}

// drawGuideContent for a text guide: `text` in near-black in `font`, centred
// (middle baseline) at (x, y), bounded by its ink box.
export function textGuide(text, font, x, y) {
  return (ctx) => {
    ctx.fillStyle = 'rgb(31, 27, 22)';
    ctx.font = font;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(text, x, y);
    return textInkBox(ctx, text, x, y);
  };
}

// Records a scored check under `key` and announces it; returns the patch.
export function recordCheck(key, result) {
  const patch = checkPatch(getProgress(key), result);
  setProgress(key, patch);
  return patch;
}

export const NOTHING_DRAWN = 'هنوز چیزی نکشیدی!';

// The check button of a practice canvas: scores the tracing; with nothing
// drawn it says so (`emptyHint` tells what to draw) and records nothing,
// else it records the result under `key`, shows resultHtml(result) in
// `resultEl` and announces the score. Returns the result, or null.
export function checkTracing(surface, key, emptyHint, resultEl, resultHtml) {
  const r = surface.score();
  if (!r) {
    showToast(NOTHING_DRAWN, 'error', emptyHint);
    return null;
  }
  recordCheck(key, r);
  if (resultEl) resultEl.innerHTML = resultHtml(r);
  announceScore(r);
  return r;
}

export function announceScore(result) {
  const { score, stars, coverage, accuracy } = result;
  if (stars >= 2) {
    showToast(`آفرین! ${stars} ستاره`, 'success', `امتیاز: ${score}٪ · پوشش: ${coverage}٪ · دقت: ${accuracy}٪`);
  } else if (stars === 1) {
    showToast('یک ستاره — ادامه بده!', 'info', `امتیاز: ${score}٪ · دوباره تمرین کن.`);
  } else {
    showToast('بازم تمرین کن', 'error', `امتیاز: ${score}٪ · سعی کن دقیقتر روی خطوط راهنما بکشی.`);
  }
}

const FALLBACK_STAR = 'M12 2L14.94 7.95L21.51 8.91L16.76 13.54L17.88 20.09L12 17L6.12 20.09L7.24 13.54L2.49 8.91L9.06 7.95z';

// A five-pointed star of the result row, in the shape of the `star` icon.
export function starSvg(size, attrs) {
  const m = /<path d="([^"]+)"/.exec(svgIcon('star', size) || '');
  const d = m ? m[1] : FALLBACK_STAR;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="${size}" height="${size}" ${attrs}><path d="${d}"/></svg>`;
}
