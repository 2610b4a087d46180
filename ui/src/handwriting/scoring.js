// Small rules shared by the kana and the word drawing canvases: sampling
// pointer moves, the off-path warning counter, the progress patch of a
// check, and the size of a word's letters. Pure.

export const MIN_DRAWING_PX = 50;     // less pen travel than this (device pixels) is nothing drawn
export const SAMPLE_SPACING = 6;      // logical units between tested points
export const OFF_PATH_TOLERANCE = 3;  // warn after more consecutive misses than this
export const HIDDEN_GUIDE_OPACITY = 0.15;
export const PEN_FLOOR = 0.2;         // full credit reaches at least this share of the pen's width

// Options of judgeTrace for a canvas of `logical` units drawn on `devicePx`
// device pixels with a pen `brush` units wide: less than MIN_DRAWING_PX device
// pixels of pen travel is nothing drawn, and for the smallest letters full
// credit reaches a fifth of the pen's width from a median.
export function judgeOptions(brush, logical, devicePx) {
  return { floor: brush * PEN_FLOOR, minLength: (MIN_DRAWING_PX * logical) / devicePx };
}

// Progress patch for a scored check: the new last score, never fewer stars
// than stored, and the learned mark set (never cleared) from 2 stars on.
export function checkPatch(entry, result) {
  const stored = (entry && entry.stars) || 0;
  const patch = { lastScore: result.score, stars: Math.max(stored, result.stars) };
  if (result.stars >= 2 && !(entry && entry.learned)) patch.learned = true;
  return patch;
}

// Points from `from` to `to` ({x, y}), at most `spacing` apart, the last
// being `to`: the samples a pointer move is tested at.
export function samplePoints(from, to, spacing = SAMPLE_SPACING) {
  const dist = Math.hypot(to.x - from.x, to.y - from.y);
  const n = Math.max(1, Math.ceil(dist / spacing));
  const out = [];
  for (let i = 1; i <= n; i++) {
    out.push({ x: from.x + ((to.x - from.x) * i) / n, y: from.y + ((to.y - from.y) * i) / n });
  }
  return out;
}

// Consecutive off-path samples: returns the new count and whether the
// warning shows.
export function offPathStep(count, onPath) {
  const next = onPath ? 0 : count + 1;
  return { count: next, warn: next > OFF_PATH_TOLERANCE };
}

// Size of a word's letters in logical units, by its number of characters.
export function pickFontSize(length, logical = 380) {
  if (length <= 4) return logical * 0.55;
  if (length <= 8) return logical * 0.4;
  if (length <= 14) return logical * 0.28;
  if (length <= 22) return logical * 0.2;
  return logical * 0.15;
}
