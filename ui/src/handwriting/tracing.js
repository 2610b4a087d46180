// The drawing surface shared by the kana and the word practice canvases: a
// guide canvas with the practice sheet and a guide drawn from the stroke
// data, a drawing canvas taking mouse, pen and touch through pointer events,
// the off-path warning, judging the strokes against the reference medians,
// marking the strokes that went wrong, and recording a check.
import { recordReview } from '../state/review.js';
import { gradeFromStars } from '../state/scheduler.js';
import { getProgress, setProgress } from '../state/state.js';
import { svgIcon } from '../widgets/icons.js';
import { showToast } from '../widgets/toast.js';
import { faDigits, faPercent } from '../widgets/text.js';
import { deviceRatio, bodyVar, themeInks, claimSignal, sizeCanvas, paintContext } from './dom.js';
import { prepareReference, judgeTrace, distanceToReference, partialPlacement, placePoint } from './matcher.js';
import { checkPatch, samplePoints, offPathStep, judgeOptions, HIDDEN_GUIDE_OPACITY } from './scoring.js';

export const DEFAULT_INK = '#e10a17';
const DEFAULT_DANGER = '#ff5f6d';

// opts: guide, draw (canvases), container (holds them; the strokes that went
//   wrong are marked on a canvas added to it), logical (side in logical
//   units), brush (width),
//   reference: { strokes: medians as point lists in logical units, size:
//     the character's (or letter's) size in logical units; a word's also
//     letters: the letter of each stroke, lines: its guide lines' y },
//   tolerance: how far from a median a point may lie before it is off the
//     path, in logical units (the drawing placed on the character first),
//   guideAlpha: the guide's least opacity (raised where the theme needs
//     more to stand out), guideBoost() -> opacity added to it (the hint),
//   drawBackground(ctx), drawGuide(ctx) (both in logical units; drawGuide
//     draws the character in the current fill and stroke colour),
//   onWarn(on), onStrokeEnd(finishedCount).
export function createTracingSurface(opts) {
  const { guide, draw, logical, brush } = opts;
  const ratio = deviceRatio();
  const size = Math.floor(logical * ratio);
  for (const c of [guide, draw]) sizeCanvas(c, size);
  const gctx = paintContext(guide);
  // Canvases kept across renders (see keptCanvas) carry a claim: the
  // listeners and the theme watch end when another widget takes them.
  const signal = claimSignal(draw);
  const guideClaim = claimSignal(guide);
  draw.style.touchAction = 'none';
  const reference = prepareReference(opts.reference.strokes, opts.reference.size, opts.reference.letters, opts.reference.lines);

  // The drawing canvas gets its pixels at the first stroke: a backing store
  // costs about as much as the rest of the desk together, and a learner who
  // only looks at a character never needs it.
  let dctx = null;
  function drawContext() {
    if (!dctx) {
      dctx = paintContext(draw);
      dctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    }
    return dctx;
  }

  const st = {
    drawing: false, currentStroke: [], strokes: [], offPathCount: 0, showGuide: true, size, reference,
    // the placement of the drawing so far (see partialPlacement), or null
    live: null,
    // every finished pointer path in drawing order, taps included (a tap
    // can stand for the dot of an i)
    drawn: [],
  };

  // The guide is drawn opaque, faded as a whole to its opacity, and the
  // sheet is put behind it, so crossing strokes do not show darker.
  function renderGuide() {
    const inks = themeInks(null, opts.guideAlpha, draw);
    gctx.setTransform(1, 0, 0, 1, 0, 0);
    gctx.clearRect(0, 0, size, size);
    gctx.save();
    gctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    gctx.fillStyle = inks.guide;
    gctx.strokeStyle = inks.guide;
    opts.drawGuide(gctx);
    gctx.restore();
    gctx.save();
    gctx.globalCompositeOperation = 'destination-in';
    gctx.globalAlpha = Math.min(1, inks.guideAlpha + (opts.guideBoost ? opts.guideBoost() : 0));
    gctx.fillRect(0, 0, size, size);
    gctx.restore();
    gctx.save();
    gctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    gctx.globalCompositeOperation = 'destination-over';
    opts.drawBackground(gctx);
    gctx.restore();
  }

  function toLogical(e) {
    const r = draw.getBoundingClientRect();
    return {
      x: ((e.clientX - r.left) / (r.width || 1)) * logical,
      y: ((e.clientY - r.top) / (r.height || 1)) * logical,
    };
  }

  // The off-path warning judges the shape, as the check does: a point is off
  // the path when, with the drawing placed on the character by its
  // finished strokes, it lies farther than the tolerance from every median.
  // Until those strokes tell where and how large the learner writes (and
  // while they do not fit their medians) nothing is off the path.
  function checkPoint(p) {
    if (!st.live) {
      st.offPathCount = 0;
      return;
    }
    const on = distanceToReference(reference, placePoint(st.live, p)) <= opts.tolerance;
    const step = offPathStep(st.offPathCount, on);
    st.offPathCount = step.count;
    if (on) opts.onWarn(false);
    else if (step.warn) opts.onWarn(true);
  }

  const ink = () => bodyVar('--primary', DEFAULT_INK);

  // The strokes that went wrong, marked over the drawing after a check.
  let marks = null;
  function marksContext() {
    if (!opts.container) return null;
    if (!marks || !marks.isConnected) {
      marks = document.createElement('canvas');
      marks.className = 'dc-marks';
      marks.setAttribute('aria-hidden', 'true');
      marks.width = size;
      marks.height = size;
      opts.container.appendChild(marks);
    }
    marks.style.cssText = `position:absolute;left:${draw.offsetLeft}px;top:${draw.offsetTop}px;` +
      `width:${draw.offsetWidth}px;height:${draw.offsetHeight}px;pointer-events:none;z-index:2`;
    const ctx = marks.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, size, size);
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    return ctx;
  }
  function clearMarks() {
    if (marks) marks.getContext('2d').clearRect(0, 0, size, size);
  }

  function showMarks(result) {
    const ctx = marksContext();
    if (!ctx) return;
    drawFaultMarks(ctx, result, reference.strokes.map((s) => s.points), st.drawn, {
      color: bodyVar('--danger', DEFAULT_DANGER), width: Math.max(3, brush * 0.35), font: Math.max(11, brush * 0.9),
    });
  }

  draw.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    try { draw.setPointerCapture(e.pointerId); } catch { /* synthetic or gone pointer */ }
    st.drawing = true;
    clearMarks();
    const p = toLogical(e);
    st.currentStroke = [p];
    const dctx = drawContext();
    dctx.fillStyle = ink();
    dctx.beginPath();
    dctx.arc(p.x, p.y, brush / 2, 0, Math.PI * 2);
    dctx.fill();
    checkPoint(p);
  }, { signal });

  // A fast pen moves far between two pointermove events; the positions
  // the engine gathered in between (coalesced events) keep its curve.
  draw.addEventListener('pointermove', (e) => {
    if (!st.drawing) return;
    e.preventDefault();
    const coalesced = typeof e.getCoalescedEvents === 'function' ? e.getCoalescedEvents() : null;
    const moves = coalesced && coalesced.length ? coalesced : [e];
    const first = st.currentStroke[st.currentStroke.length - 1];
    const dctx = drawContext();
    dctx.strokeStyle = ink();
    dctx.lineWidth = brush;
    dctx.lineCap = 'round';
    dctx.lineJoin = 'round';
    dctx.beginPath();
    dctx.moveTo(first.x, first.y);
    for (const m of moves) {
      const p = toLogical(m);
      const last = st.currentStroke[st.currentStroke.length - 1];
      for (const s of samplePoints(last, p)) {
        st.currentStroke.push(s);
        checkPoint(s);
      }
      dctx.lineTo(p.x, p.y);
    }
    dctx.stroke();
  }, { signal });

  const end = (e) => {
    if (!st.drawing) return;
    st.drawing = false;
    try {
      if (draw.hasPointerCapture(e.pointerId)) draw.releasePointerCapture(e.pointerId);
    } catch { /* already released */ }
    if (st.currentStroke.length > 1) st.strokes.push(st.currentStroke);
    if (st.currentStroke.length) st.drawn.push(st.currentStroke);
    st.live = partialPlacement(reference, st.drawn);
    st.currentStroke = [];
    st.offPathCount = 0;
    opts.onWarn(false);
    if (opts.onStrokeEnd) opts.onStrokeEnd(st.strokes.length);
  };
  draw.addEventListener('pointerup', end, { signal });
  draw.addEventListener('pointercancel', end, { signal });
  draw.addEventListener('pointerleave', end, { signal });

  function clear() {
    if (dctx) {
      dctx.save();
      dctx.setTransform(1, 0, 0, 1, 0, 0);
      dctx.clearRect(0, 0, size, size);
      dctx.restore();
    }
    clearMarks();
    st.drawing = false;
    st.strokes = [];
    st.drawn = [];
    st.live = null;
    st.currentStroke = [];
    st.offPathCount = 0;
    opts.onWarn(false);
  }

  function toggleGuide() {
    st.showGuide = !st.showGuide;
    guide.style.opacity = st.showGuide ? '1' : String(HIDDEN_GUIDE_OPACITY);
  }

  // The judgement of the strokes drawn so far, or null when nothing was drawn.
  function score() {
    return judgeTrace(reference, st.drawn, judgeOptions(brush, logical, size));
  }

  // A theme change repaints the guide in the new theme's ink.
  if (typeof MutationObserver === 'function') {
    const watch = new MutationObserver(() => {
      if (!guide.isConnected || (guideClaim && guideClaim.aborted)) { watch.disconnect(); return; }
      renderGuide();
    });
    watch.observe(document.body, { attributes: true, attributeFilter: ['data-theme', 'style', 'class'] });
  }

  renderGuide();
  const api = { state: st, renderGuide, clear, toggleGuide, score, showMarks };
  // Handles for tests and benchmarks; the widget itself needs none.
  draw.__tracing = st;
  draw.__surface = api;
  return api;
}

// Marks the strokes that went wrong: each faulty reference stroke as its
// median with its number at the start and an arrow at the end (dashed when
// it was not drawn at all), and each extra drawn stroke dashed. Logical units.
export function drawFaultMarks(ctx, result, medians, drawn, style) {
  ctx.save();
  ctx.strokeStyle = style.color;
  ctx.fillStyle = style.color;
  ctx.lineWidth = style.width;
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  for (const r of result.strokes) {
    if (!r.faults.length) continue;
    const pts = medians[r.index];
    ctx.globalAlpha = 0.85;
    ctx.setLineDash(r.faults.includes('missing') ? [style.width * 2, style.width * 1.6] : []);
    polyline(ctx, pts);
    ctx.setLineDash([]);
    arrowHead(ctx, pts, style.width * 3.2);
    ctx.globalAlpha = 1;
    badge(ctx, pts[0], faDigits(r.index + 1), style);
  }
  ctx.globalAlpha = 0.7;
  ctx.lineWidth = Math.max(2, style.width * 0.6);
  ctx.setLineDash([style.width * 1.5, style.width * 1.5]);
  for (const i of result.extra) if (drawn[i]) polyline(ctx, drawn[i].map((p) => [p.x, p.y]));
  ctx.restore();
}

function polyline(ctx, pts) {
  ctx.beginPath();
  pts.forEach(([x, y], i) => (i ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
  ctx.stroke();
}

function arrowHead(ctx, pts, len) {
  const [ex, ey] = pts[pts.length - 1];
  // direction from a point a little before the end
  let k = pts.length - 2;
  while (k > 0 && Math.hypot(ex - pts[k][0], ey - pts[k][1]) < len) k--;
  const [bx, by] = pts[Math.max(0, k)];
  const a = Math.atan2(ey - by, ex - bx);
  ctx.beginPath();
  ctx.moveTo(ex, ey);
  ctx.lineTo(ex - len * Math.cos(a - 0.45), ey - len * Math.sin(a - 0.45));
  ctx.lineTo(ex - len * Math.cos(a + 0.45), ey - len * Math.sin(a + 0.45));
  ctx.closePath();
  ctx.fill();
}

function badge(ctx, [x, y], text, style) {
  const r = style.font * 0.8;
  ctx.beginPath();
  ctx.arc(x, y, r, 0, Math.PI * 2);
  ctx.fill();
  ctx.fillStyle = '#fff';
  ctx.font = `700 ${style.font}px Vazirmatn, system-ui, sans-serif`;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(text, x, y + 0.5);
  ctx.fillStyle = style.color;
}

// Records a scored check under `key`; returns the patch. The check is also a
// review of writing the item, graded by its stars unless `grade` says
// otherwise (saved with the progress).
export function recordCheck(key, result, grade = gradeFromStars(result.stars)) {
  const patch = checkPatch(getProgress(key), result);
  recordReview(key, 'write', grade, { save: false });
  setProgress(key, patch);
  return patch;
}

export const NOTHING_DRAWN = 'هنوز چیزی نکشیدی!';

const FAULT_TEXT = {
  missing: 'کشیده نشد',
  shape: 'شکلش درست نیست',
  direction: 'جهت اشتباه',
  order: 'ترتیب اشتباه',
};

// Two strokes drawn as one pen path: "strokes 1 and 2 were drawn in one go".
const joinedText = (a, b) => `خط ${faDigits(a)} و ${faDigits(b)} یکسره کشیده شد؛ جدا بنویس`;
const extraText = (n) => (n === 1 ? 'یک خط اضافه' : `${faDigits(n)} خط اضافه`);

// Short Persian lines naming what went wrong: per stroke ("خط ۲: جهت
// اشتباه"), joined strokes as one line, and a line for extra strokes. With
// a word's characters (`chars`, one per letter cell) the lines name the
// letters instead ("حرف «b»: شکلش درست نیست").
export function faultLines(result, chars = null) {
  if (chars && result.letters) return letterLines(result, chars);
  const lines = [];
  for (const r of result.strokes) {
    if (!r.faults.length) continue;
    if (r.faults.includes('joined')) {
      const next = result.strokes[r.index + 1];
      if (next && next.faults.includes('joined') && next.drawn === r.drawn) lines.push(joinedText(r.index + 1, r.index + 2));
      continue;
    }
    lines.push(`خط ${faDigits(r.index + 1)}: ${r.faults.map((f) => FAULT_TEXT[f]).join('، ')}`);
  }
  if (result.extra.length) lines.push(extraText(result.extra.length));
  return lines;
}

function letterLines(result, chars) {
  const byLetter = new Map();
  for (const r of result.strokes) {
    const set = byLetter.get(r.letter) || new Set();
    for (const f of r.faults) set.add(f);
    byLetter.set(r.letter, set);
  }
  const lines = [];
  for (const { index, faulty } of result.letters) {
    if (!faulty) continue;
    const faults = [...(byLetter.get(index) || [])];
    const text = faults.length
      ? faults.map((f) => (f === 'joined' ? 'خط‌ها یکسره کشیده شد؛ جدا بنویس' : FAULT_TEXT[f])).join('، ')
      : 'خط اضافه';
    lines.push(`حرف «${chars[index] ?? ''}»: ${text}`);
  }
  return lines;
}

export function faultListHtml(result, chars = null) {
  const lines = faultLines(result, chars);
  if (!lines.length) return '';
  return `<ul class="stroke-faults" style="margin:4px 0 0;padding:0;list-style:none;font-size:12px;line-height:1.7;color:var(--danger, ${DEFAULT_DANGER});text-align:center">` +
    lines.map((l) => `<li>${escapeText(l)}</li>`).join('') + '</ul>';
}

const escapeText = (s) => String(s).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' }[c]));

// What the judge measured, in the place of a single figure: the shape (the
// strokes' mean mark), the strokes drawn of all, and the strokes drawn in
// turn and in their direction. Parts: [label, value] pairs.
export function breakdownParts(result) {
  const m = result.measures;
  return [
    ['شکل', faPercent(m.shape)],
    ['خط‌ها', `${faDigits(m.strokes)} از ${faDigits(m.total)}`],
    ['ترتیب و جهت', `${faDigits(m.inTurn)} از ${faDigits(m.total)}`],
  ];
}

export function breakdownText(result) {
  return breakdownParts(result).map(([k, v]) => `${k}: ${v}`).join(' · ');
}

// The check button of a practice canvas: judges the tracing; with nothing
// drawn it says so (`emptyHint` tells what to draw) and records nothing,
// else it records the result under `key`, marks the strokes that went
// wrong, shows resultHtml(result) in `resultEl` and announces the score.
// Returns the result, or null.
export function checkTracing(surface, key, emptyHint, resultEl, resultHtml) {
  const r = surface.score();
  if (!r) {
    showToast(NOTHING_DRAWN, 'error', emptyHint);
    return null;
  }
  recordCheck(key, r);
  surface.showMarks(r);
  if (resultEl) resultEl.innerHTML = resultHtml(r);
  announceScore(r);
  return r;
}

export function announceScore(result) {
  const { score, stars } = result;
  if (stars >= 2) {
    showToast(`آفرین! ${faDigits(stars)} ستاره`, 'success', `امتیاز: ${faPercent(score)} · ${breakdownText(result)}`);
  } else if (stars === 1) {
    showToast('یک ستاره — ادامه بده!', 'info', `امتیاز: ${faPercent(score)} · دوباره تمرین کن.`);
  } else {
    showToast('باز هم تمرین کن', 'error', `امتیاز: ${faPercent(score)} · سعی کن دقیق‌تر روی خطوط راهنما بکشی.`);
  }
}

const FALLBACK_STAR = 'M12 2L14.94 7.95L21.51 8.91L16.76 13.54L17.88 20.09L12 17L6.12 20.09L7.24 13.54L2.49 8.91L9.06 7.95z';

// A five-pointed star of the result row, in the shape of the `star` icon.
export function starSvg(size, attrs) {
  const m = /<path d="([^"]+)"/.exec(svgIcon('star', size) || '');
  const d = m ? m[1] : FALLBACK_STAR;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="${size}" height="${size}" ${attrs}><path d="${d}"/></svg>`;
}
