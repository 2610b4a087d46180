// Small DOM helpers shared by the handwriting widgets.

export const KANA_FONT_FAMILY = '"Noto Serif JP", "Noto Sans JP", serif';
export const LATIN_FONT_FAMILY = 'Inter, "Noto Sans JP", system-ui, sans-serif';

export function deviceRatio() {
  const r = typeof window !== 'undefined' ? Number(window.devicePixelRatio) : 0;
  return r > 0 ? r : 1;
}

// Runs fn once the document's fonts are ready, at once where the page cannot
// wait for fonts, and also when waiting fails. `probes` are [font, text]
// pairs loaded first, so a glyph drawn only on a canvas (never laid out in
// the document) still comes from its web font.
export function whenFontsReady(fn, probes = []) {
  const fonts = typeof document !== 'undefined' ? document.fonts : null;
  if (!fonts || !fonts.ready || typeof fonts.ready.then !== 'function') { fn(); return; }
  let done = false;
  const run = () => { if (!done) { done = true; fn(); } };
  const loads = probes.map(([font, text]) => {
    try { return Promise.resolve(fonts.load(font, text)).catch(() => null); } catch { return null; }
  });
  Promise.all(loads).then(() => fonts.ready).then(run, run);
}

// A custom property of the document body, trimmed, or the fallback when empty.
export function bodyVar(name, fallback) {
  const v = getComputedStyle(document.body).getPropertyValue(name).trim();
  return v || fallback;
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

// Box of the ink of text drawn centred (middle baseline) at (x, y), in the
// context's units, from the font's glyph bounds with 4 units of slack; null
// when the bounds are unavailable, so the caller reads the whole canvas.
export function textInkBox(ctx, text, x, y) {
  const m = ctx.measureText(text);
  const l = m.actualBoundingBoxLeft, r = m.actualBoundingBoxRight;
  const a = m.actualBoundingBoxAscent, d = m.actualBoundingBoxDescent;
  if (![l, r, a, d].every(Number.isFinite)) return null;
  const slack = 4;
  return { x0: x - l - slack, y0: y - a - slack, x1: x + r + slack, y1: y + d + slack };
}

// Calls fn on clicks of the element with this id, where there is one;
// returns the element (or null).
export function onClick(id, fn) {
  const el = document.getElementById(id);
  if (el) el.addEventListener('click', fn);
  return el;
}

export function makeCanvas(w, h) {
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  return c;
}
