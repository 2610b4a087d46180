// Small DOM helpers shared by the handwriting widgets.
import { strokeInks, css } from './colors.js';

export function deviceRatio() {
  const r = typeof window !== 'undefined' ? Number(window.devicePixelRatio) : 0;
  return r > 0 ? r : 1;
}

// A custom property of the document body, trimmed, or the fallback when empty.
export function bodyVar(name, fallback) {
  const v = getComputedStyle(document.body).getPropertyValue(name).trim();
  return v || fallback;
}

// The stroke inks for the theme as seen at `el` (the document body by
// default; see strokeInks), as CSS colours. A surface that paints its own
// sheet under the canvas names it with --ink-paper (and the ink that reads
// on it with --ink-text), so the inks are judged against what is really
// behind them. Read afresh each call, so a theme change shows at the next
// frame, and computed again only when the values change. `activeInk` may be
// null where only the finished and guide inks are needed.
const inkCache = new Map();
export function themeInks(activeInk, guideStart = 0.22, el = null) {
  const cs = getComputedStyle(el && el.isConnected ? el : document.body);
  const vars = {
    bg: cs.getPropertyValue('--bg'), panel: cs.getPropertyValue('--panel'),
    panel2: cs.getPropertyValue('--panel-2'), text: cs.getPropertyValue('--text'),
    paper: cs.getPropertyValue('--ink-paper'), ink: cs.getPropertyValue('--ink-text'),
  };
  const key = `${vars.bg}|${vars.panel}|${vars.panel2}|${vars.text}|${vars.paper}|${vars.ink}|${activeInk}|${guideStart}`;
  let inks = inkCache.get(key);
  if (!inks) {
    const c = strokeInks(vars, activeInk, guideStart);
    inks = { done: css(c.done), active: c.active && css(c.active), guide: css(c.guide.color), guideAlpha: c.guide.alpha };
    if (inkCache.size >= 32) inkCache.clear();
    inkCache.set(key, inks);
  }
  return inks;
}

// Pen tip centred on (x, y) in the context's own units: a glowing disc, the
// tip and a light centre.
export function drawPenTip(ctx, x, y, glowR, tipR, centerR, midAlpha = 0.32) {
  ctx.save();
  const g = ctx.createRadialGradient(x, y, 0, x, y, glowR);
  g.addColorStop(0, 'rgba(255, 130, 110, 0.7)');
  g.addColorStop(0.4, `rgba(255, 90, 80, ${midAlpha})`);
  g.addColorStop(1, 'rgba(255, 90, 80, 0)');
  ctx.fillStyle = g;
  ctx.beginPath();
  ctx.arc(x, y, glowR, 0, Math.PI * 2);
  ctx.fill();
  ctx.fillStyle = 'rgba(255, 150, 130, 0.98)';
  ctx.beginPath();
  ctx.arc(x, y, tipR, 0, Math.PI * 2);
  ctx.fill();
  ctx.fillStyle = 'rgba(255, 245, 235, 0.95)';
  ctx.beginPath();
  ctx.arc(x, y, centerR, 0, Math.PI * 2);
  ctx.fill();
  ctx.restore();
}

// Calls fn on clicks of the element with this id, where there is one;
// returns the element (or null).
export function onClick(id, fn) {
  const el = document.getElementById(id);
  if (el) el.addEventListener('click', fn);
  return el;
}

// Canvases kept across renders. A canvas's pixels cost far more to allocate
// than to draw (about 10 ms for an 800 × 800 backing store), and the views
// rebuild their markup on every selection; so a widget hands the canvas of
// its fresh markup to keptCanvas, which puts the canvas last used under the
// same key in its place when that one has left the document (its pixels
// survive a size reset to the same size). The returned canvas carries a new
// claim (an AbortController, `canvas.__claim`): the widget binds its
// listeners with the claim's signal and stops drawing once it is aborted,
// which happens when the canvas is handed to its next widget.
const keptCanvases = new Map();
export function keptCanvas(fresh, key = fresh.id || fresh.className) {
  let canvas = fresh;
  const kept = keptCanvases.get(key);
  if (kept && kept !== fresh && !kept.isConnected && fresh.parentNode) {
    // Its own size stays (changing width or height drops the pixels).
    const own = (name) => name === 'width' || name === 'height';
    for (const name of kept.getAttributeNames()) if (!own(name)) kept.removeAttribute(name);
    for (const name of fresh.getAttributeNames()) if (!own(name)) kept.setAttribute(name, fresh.getAttribute(name));
    fresh.replaceWith(kept);
    canvas = kept;
  }
  keptCanvases.set(key, canvas);
  if (canvas.__claim) canvas.__claim.abort();
  canvas.__claim = new AbortController();
  return canvas;
}

// The signal of the canvas's current claim (undefined for a canvas that was
// never claimed); a widget keeps the one it got.
export function claimSignal(canvas) {
  return canvas.__claim ? canvas.__claim.signal : undefined;
}

// Gives a canvas a square backing store of `side` pixels, transparent, its
// context's state reset. A kept canvas already of that size is reset in
// place when it has been drawn on: setting its size would make the engine
// allocate the pixels anew.
export function sizeCanvas(canvas, side) {
  if (canvas.width !== side || canvas.height !== side) {
    canvas.width = side;
    canvas.height = side;
  } else if (canvas.__painted) {
    const ctx = canvas.getContext('2d');
    if (typeof ctx.reset === 'function') {
      ctx.reset();
    } else {
      ctx.restore(); // unwinds a save left open, if any
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.setLineDash([]);
      ctx.clearRect(0, 0, side, side);
    }
  }
}

// The canvas's 2D context, for drawing (see sizeCanvas).
export function paintContext(canvas) {
  canvas.__painted = true;
  return canvas.getContext('2d');
}
