// Ink colours that stand out on every theme: colour parsing, compositing,
// contrast ratios, and the inks of the stroke widgets chosen from a theme's
// custom properties. Pure.

export const MIN_CONTRAST = 3;
// Inks are chosen for a little more, since the real background (a gradient
// behind translucent surfaces) is only estimated.
const TARGET = MIN_CONTRAST + 0.3;

// '#rgb', '#rrggbb', 'rgb(...)' or 'rgba(...)' -> [r, g, b, a] (a 0..1), or
// null.
export function parseColor(text) {
  const s = String(text || '').trim().toLowerCase();
  let m = /^#([0-9a-f]{3})$/.exec(s);
  if (m) return [...m[1]].map((c) => parseInt(c + c, 16)).concat(1);
  m = /^#([0-9a-f]{6})$/.exec(s);
  if (m) return [0, 2, 4].map((i) => parseInt(m[1].slice(i, i + 2), 16)).concat(1);
  m = /^rgba?\(([^)]*)\)$/.exec(s);
  if (m) {
    const parts = m[1].split(/[\s,/]+/).filter(Boolean).map(Number);
    if (parts.length >= 3 && parts.slice(0, 3).every(Number.isFinite)) {
      return [parts[0], parts[1], parts[2], Number.isFinite(parts[3]) ? parts[3] : 1];
    }
  }
  return null;
}

// `top` (with its alpha) over an opaque `bottom`; returns an opaque colour.
export function over(top, bottom) {
  const a = top[3] === undefined ? 1 : top[3];
  return [0, 1, 2].map((i) => top[i] * a + bottom[i] * (1 - a)).concat(1);
}

function channel(c) {
  const v = c / 255;
  return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
}

export function luminance(c) {
  return 0.2126 * channel(c[0]) + 0.7152 * channel(c[1]) + 0.0722 * channel(c[2]);
}

export function contrast(a, b) {
  const la = luminance(a), lb = luminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

function mix(a, b, t) {
  return [0, 1, 2].map((i) => a[i] + (b[i] - a[i]) * t).concat(1);
}

// The colour itself when it reaches `min` against the opaque background,
// else the colour mixed toward white or black (whichever the background
// leaves more room for) just far enough.
export function ensureContrast(color, bg, min = MIN_CONTRAST) {
  const base = over(color, bg);
  if (contrast(base, bg) >= min) return base;
  const target = luminance(bg) < 0.18 ? [255, 255, 255, 1] : [0, 0, 0, 1];
  let lo = 0, hi = 1;
  for (let k = 0; k < 20; k++) {
    const t = (lo + hi) / 2;
    if (contrast(mix(base, target, t), bg) >= min) hi = t; else lo = t;
  }
  // whole channel values, still at least `min` after rounding
  const whole = (t) => mix(base, target, t).map((v, i) => (i < 3 ? Math.round(v) : 1));
  let t = hi;
  while (t < 1 && contrast(whole(t), bg) < min) t = Math.min(1, t + 0.005);
  return whole(t);
}

// The smallest opacity (not below `start`) at which `color` over `bg`
// reaches `min`; 1 when even full opacity does not.
export function alphaForContrast(color, bg, min = MIN_CONTRAST, start = 0) {
  if (contrast(over([...color.slice(0, 3), 1], bg), bg) < min) return 1;
  if (contrast(over([...color.slice(0, 3), start], bg), bg) >= min) return start;
  let lo = start, hi = 1;
  for (let k = 0; k < 20; k++) {
    const t = (lo + hi) / 2;
    if (contrast(over([...color.slice(0, 3), t], bg), bg) >= min) hi = t; else lo = t;
  }
  return Math.ceil(hi * 100) / 100;
}

export const css = (c) => `rgb(${Math.round(c[0])}, ${Math.round(c[1])}, ${Math.round(c[2])})`;

// The background a stroke canvas sits on: its own opaque sheet where it has
// one (`paper`), otherwise the inner surface (--panel-2) over a card
// (--panel) over the page (--bg).
export function canvasBackground(vars) {
  const paper = vars.paper && parseColor(vars.paper);
  if (paper && paper[3] >= 1) return paper;
  const bg = parseColor(vars.bg) || [18, 4, 6, 1];
  const panel = parseColor(vars.panel) || [0, 0, 0, 0];
  const panel2 = parseColor(vars.panel2) || [0, 0, 0, 0];
  return over(panel2, over(panel, [...bg.slice(0, 3), 1]));
}

// Inks of the stroke widgets for a theme's custom properties
// { bg, panel, panel2, text, paper?, ink? }: `done` (finished strokes, the theme's text
// colour), `active` (the stroke being drawn: the given ink, lightened or
// darkened where the theme needs it; null without one), `guide` (the
// tracing guide's colour
// and the opacity at which it still stands out), all at least 3:1 against
// the canvas background.
export function strokeInks(vars, activeInk, guideStart = 0) {
  const bg = canvasBackground(vars);
  const text = (vars.paper && vars.ink && parseColor(vars.ink)) || parseColor(vars.text) || [31, 27, 22, 1];
  const done = ensureContrast(text, bg, TARGET);
  const active = activeInk ? ensureContrast(activeInk, bg, TARGET) : null;
  return {
    background: bg,
    done,
    active,
    guide: { color: done, alpha: alphaForContrast(done, bg, TARGET, guideStart) },
  };
}
