// Test page for the handwriting widgets: publishes the widgets, the page
// state and a manual display-frame driver on window.HW.
import { state } from '../../../../ui/src/state/state.js';
import * as hw from '../../../../ui/src/handwriting/index.js';
import { themeInks } from '../../../../ui/src/handwriting/dom.js';
import { boxPlacement } from '../../../../ui/src/handwriting/kana-render.js';
import { KANA } from '../../../../ui/src/content/kana.js';

const frames = { manual: false, queue: new Map(), next: 1 };

// Replaces the display-frame callbacks with a queue that step(ts) runs.
function manualFrames() {
  frames.manual = true;
  window.requestAnimationFrame = (cb) => { const id = frames.next++; frames.queue.set(id, cb); return id; };
  window.cancelAnimationFrame = (id) => { frames.queue.delete(id); };
}
function step(ts) {
  const due = [...frames.queue.values()];
  frames.queue.clear();
  for (const cb of due) cb(ts);
  return frames.queue.size;
}

function pendingFrames() { return frames.queue.size; }

const PRACTICE_MARKUP = `
  <div id="dc-container" class="canvas-container" style="position:relative;width:360px;height:360px;border:2px solid rgb(10, 20, 30)">
    <canvas id="dc-guide" style="position:absolute;inset:0;width:100%;height:100%"></canvas>
    <canvas id="dc-draw" style="position:absolute;inset:0;width:100%;height:100%"></canvas>
    <div class="off-path-badge" style="display:none">خط خارج از مسیر است — دوباره امتحان کن</div>
    <div class="stroke-counter"><span class="cur">0</span></div>
  </div>
  <button id="dc-toggle-guide">guide</button><button id="dc-hint">hint</button>
  <button id="dc-clear">clear</button><button id="dc-check">check</button>
  <div id="dc-result"></div>
  <div class="wg-canvas-wrap" style="width:280px;height:280px"><canvas id="wg-canvas"></canvas>
    <div class="wg-progress"><div id="wg-bar" class="wg-progress-bar"></div></div></div>
  <button id="wg-play">play</button><button id="wg-replay">replay</button>`;

function mountPractice(kind, arg, into) {
  const host = into || document.getElementById('host');
  host.innerHTML = PRACTICE_MARKUP;
  if (kind === 'kana') {
    const rec = kanaRecord(arg);
    hw.setupDrawingCanvas(rec, () => { window.__gridRebuilt = (window.__gridRebuilt || 0) + 1; });
    hw.setupWritingGuide(rec);
  } else {
    hw.setupWordDrawingCanvas({ word: arg.word }, arg.key, arg.lang || 'en');
  }
}

// Dispatches pointer events (mouse, pen or touch) along a polyline given in
// logical units of the drawing canvas.
function pointerStroke(points, logical, pointerType = 'pen', opts = {}) {
  const c = document.getElementById('dc-draw');
  const r = c.getBoundingClientRect();
  const at = ([x, y]) => ({ clientX: r.left + (x / logical) * r.width, clientY: r.top + (y / logical) * r.height });
  const base = { pointerId: 7, pointerType, isPrimary: true, bubbles: true, cancelable: true };
  c.dispatchEvent(new PointerEvent('pointerdown', { ...base, ...at(points[0]), buttons: 1 }));
  for (const p of points.slice(1)) c.dispatchEvent(new PointerEvent('pointermove', { ...base, ...at(p), buttons: 1 }));
  if (!opts.keepDown) c.dispatchEvent(new PointerEvent(opts.endWith || 'pointerup', { ...base, ...at(points[points.length - 1]) }));
}

const kanaRecord = (ch) => KANA.find((r) => r.char === ch);

// Switches the page's theme as the app does (root element and body).
function setTheme(name) {
  document.documentElement.setAttribute('data-theme', name);
  document.body.setAttribute('data-theme', name);
}

// The point at fraction t of stroke k's median of a kana, in device pixels
// of a square canvas of `side` device pixels placed as the animators place it.
function medianPoint(ch, k, t, side, scale = hw.GLYPH_SCALE) {
  const s = hw.getKanaStrokes(ch)[k];
  const place = boxPlacement(side, scale);
  const pts = s.median;
  const total = s.cum[s.cum.length - 1];
  let i = 1;
  while (i < pts.length - 1 && s.cum[i] < t * total) i++;
  const seg = s.cum[i] - s.cum[i - 1] || 1;
  const f = Math.min(1, Math.max(0, (t * total - s.cum[i - 1]) / seg));
  const x = pts[i - 1][0] + (pts[i][0] - pts[i - 1][0]) * f, y = pts[i - 1][1] + (pts[i][1] - pts[i - 1][1]) * f;
  return [Math.round(place.ox + x * place.k), Math.round(place.oy + y * place.k)];
}

// RGBA of a canvas pixel.
function pixel(canvas, x, y) {
  return [...canvas.getContext('2d').getImageData(x, y, 1, 1).data];
}

window.HW = {
  ...hw, state, KANA, kanaRecord, manualFrames, step, pendingFrames, mountPractice, pointerStroke, setTheme,
  themeInks, medianPoint, pixel,
};
window.__hwReady = true;
