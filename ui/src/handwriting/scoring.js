// Guide masks, tolerance dilation, the off-path test and drawing scores,
// shared by the kana and the word drawing canvases. Pure.

export const GUIDE_MASK_ALPHA = 60;   // guide pixels: alpha above this
export const INK_ALPHA = 40;          // learner ink: alpha above this
export const MIN_INK_PIXELS = 50;     // less ink than this is not scored
export const COVERAGE_WEIGHT = 0.55;
export const ACCURACY_WEIGHT = 0.45;
export const STAR_THRESHOLDS = [85, 68, 45]; // 3, 2 and 1 stars
export const SAMPLE_SPACING = 6;      // logical units between tested points
export const OFF_PATH_TOLERANCE = 3;  // warn after more consecutive misses than this
export const HIDDEN_GUIDE_OPACITY = 0.15;

// 1 where the alpha of RGBA data exceeds the threshold.
export function alphaMask(data, threshold) {
  const n = data.length >> 2;
  const mask = new Uint8Array(n);
  for (let i = 0, o = 3; i < n; i++, o += 4) if (data[o] > threshold) mask[i] = 1;
  return mask;
}

// A pixel is 1 when any mask pixel lies in the square reaching r pixels in
// each direction around it (clipped at the edges). Separable, linear in w * h
// whatever r is: each run of set pixels in a row is widened by r on both
// sides, then a sliding window of 2r + 1 rows counts, per column, the widened
// pixels above and below. Only the rows from r above the first set row to r
// below the last can be set, so only they are computed.
export function dilate(mask, w, h, r) {
  const n = w * h;
  if (r <= 0) return Uint8Array.from(mask);
  const out = new Uint8Array(n);
  // first and last rows holding a set pixel
  let ya = 0;
  while (ya < h && !rowHasInk(mask, ya * w, w)) ya++;
  if (ya === h) return out;
  let yb = h - 1;
  while (!rowHasInk(mask, yb * w, w)) yb--;
  const rows = dilateScratch(n);
  for (let y = ya; y <= yb; y++) {
    const base = y * w;
    let x = 0;
    while (x < w) {
      while (x < w && !mask[base + x]) x++;
      if (x >= w) break;
      const a = x;
      while (x < w && mask[base + x]) x++;
      rows.fill(1, base + Math.max(0, a - r), base + Math.min(w, x + r));
    }
  }
  const y0 = Math.max(0, ya - r), y1 = Math.min(h - 1, yb + r);
  // Per-column counts fit a byte while the window has at most 255 rows, and
  // whole rows line up with 32-bit words when w is a multiple of 4: then four
  // columns are counted in one word (no carry or borrow crosses a byte, as
  // each count stays within 0..2r+1 and a row is dropped only after it was
  // added).
  if ((w & 3) === 0 && 2 * r + 1 <= 255) {
    const ww = w >> 2;
    const rows32 = new Uint32Array(rows.buffer, 0, n >> 2);
    const out32 = new Uint32Array(out.buffer, 0, n >> 2);
    const count = new Uint32Array(ww);
    for (let y = y0; y <= y1; y++) {
      const ad = y + r, dr = y - r - 1;
      const base = y * ww;
      if (y === y0) {
        // the window of the first row: rows ya .. y + r
        for (let yy = ya; yy <= Math.min(yb, ad); yy++) {
          const b = yy * ww;
          for (let x = 0; x < ww; x++) count[x] += rows32[b + x];
        }
      } else if (ad <= yb && dr >= ya) {
        const ab = ad * ww, db = dr * ww;
        for (let x = 0; x < ww; x++) count[x] = (count[x] + rows32[ab + x]) - rows32[db + x];
      } else if (ad <= yb) {
        const ab = ad * ww;
        for (let x = 0; x < ww; x++) count[x] += rows32[ab + x];
      } else if (dr >= ya) {
        const db = dr * ww;
        for (let x = 0; x < ww; x++) count[x] -= rows32[db + x];
      }
      // 1 in each byte whose count is not zero
      for (let x = 0; x < ww; x++) {
        const c = count[x];
        out32[base + x] = ((((c & 0x7f7f7f7f) + 0x7f7f7f7f) | c) >>> 7) & 0x01010101;
      }
    }
  } else {
    const count = new Int32Array(w);
    for (let y = y0; y <= y1; y++) {
      const ad = y + r, dr = y - r - 1;
      if (y === y0) {
        for (let yy = ya; yy <= Math.min(yb, ad); yy++) {
          const b = yy * w;
          for (let x = 0; x < w; x++) count[x] += rows[b + x];
        }
      } else {
        if (ad <= yb) { const b = ad * w; for (let x = 0; x < w; x++) count[x] += rows[b + x]; }
        if (dr >= ya) { const b = dr * w; for (let x = 0; x < w; x++) count[x] -= rows[b + x]; }
      }
      const base = y * w;
      for (let x = 0; x < w; x++) out[base + x] = count[x] > 0 ? 1 : 0;
    }
  }
  rows.fill(0, ya * w, (yb + 1) * w);
  return out;
}

function rowHasInk(mask, base, w) {
  for (let x = 0; x < w; x++) if (mask[base + x]) return true;
  return false;
}

// The widened-rows buffer of dilate, kept zeroed between calls and reused
// while the mask size stays the same.
let dilateRows = null;
function dilateScratch(n) {
  if (!dilateRows || dilateRows.length < n || dilateRows.length > n + 3) dilateRows = new Uint8Array((n + 3) & ~3);
  return dilateRows;
}

// Whether a point in logical units (0..logical) lies within the tolerance
// around the guide. Before the masks exist every point counts as on it.
export function isOnGuide(dilated, w, h, lx, ly, logical) {
  if (!dilated) return true;
  const mx = Math.round((lx / logical) * w);
  const my = Math.round((ly / logical) * h);
  if (mx < 0 || my < 0 || mx >= w || my >= h) return false;
  return dilated[my * w + mx] === 1;
}

export function starsForScore(score) {
  if (score >= STAR_THRESHOLDS[0]) return 3;
  if (score >= STAR_THRESHOLDS[1]) return 2;
  if (score >= STAR_THRESHOLDS[2]) return 1;
  return 0;
}

// Score of the learner's ink (RGBA data of the drawing canvas) against the
// guide mask (coverage) and the dilated mask (accuracy), or null when there
// are no masks yet or too little ink.
//
// `rect` (optional) says that `data` holds only the rectangle
// { x, y, w, h } of a canvas `width` pixels wide, the rest of the canvas
// being known to be free of ink; `guideTotal` is then the guide-mask pixel
// count of the whole canvas. The result equals that of a full read.
export function computeScore(data, guideMask, dilatedMask, rect) {
  if (!guideMask || !dilatedMask) return null;
  let guideTotal = 0, userPixels = 0, userOnGuide = 0, guideCovered = 0;
  if (rect) {
    guideTotal = rect.guideTotal;
    for (let ry = 0, o = 3; ry < rect.h; ry++) {
      let i = (rect.y + ry) * rect.width + rect.x;
      for (let rx = 0; rx < rect.w; rx++, i++, o += 4) {
        if (data[o] > INK_ALPHA) {
          userPixels++;
          userOnGuide += dilatedMask[i];
          guideCovered += guideMask[i];
        }
      }
    }
  } else {
    const n = guideMask.length;
    for (let i = 0, o = 3; i < n; i++, o += 4) {
      const g = guideMask[i];
      guideTotal += g;
      if (data[o] > INK_ALPHA) {
        userPixels++;
        userOnGuide += dilatedMask[i];
        guideCovered += g;
      }
    }
  }
  if (userPixels < MIN_INK_PIXELS) return null;
  const coverage = guideTotal > 0 ? guideCovered / guideTotal : 0;
  const accuracy = userOnGuide / userPixels;
  const score = Math.round((COVERAGE_WEIGHT * coverage + ACCURACY_WEIGHT * accuracy) * 100);
  return {
    score,
    stars: starsForScore(score),
    coverage: Math.round(coverage * 100),
    accuracy: Math.round(accuracy * 100),
  };
}

// Integer device-pixel rectangle covering a logical box (x0, y0)-(x1, y1)
// widened by `margin` device pixels, clipped to a size x size canvas; null
// when nothing is left.
export function deviceRect(box, ratio, size, margin) {
  if (!box) return null;
  const x = Math.max(0, Math.floor(box.x0 * ratio) - margin);
  const y = Math.max(0, Math.floor(box.y0 * ratio) - margin);
  const x1 = Math.min(size, Math.ceil(box.x1 * ratio) + margin);
  const y1 = Math.min(size, Math.ceil(box.y1 * ratio) + margin);
  if (x1 <= x || y1 <= y) return null;
  return { x, y, w: x1 - x, h: y1 - y };
}

// Writes alpha > threshold of RGBA data covering `rect` into a full mask of
// a canvas `width` pixels wide.
export function alphaMaskInto(mask, width, data, rect, threshold) {
  alphaMaskRect(mask, width, data, rect, threshold);
  return mask;
}

const LITTLE_ENDIAN = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

// As alphaMaskInto, for a mask that is 0 inside `rect`; returns the number of
// pixels set. Reads each pixel as one 32-bit word (alpha in the top byte).
export function alphaMaskRect(mask, width, data, rect, threshold) {
  let set = 0;
  if (LITTLE_ENDIAN && (data.byteOffset & 3) === 0) {
    const px = new Uint32Array(data.buffer, data.byteOffset, rect.w * rect.h);
    const t = (threshold + 1) * 0x1000000; // alpha > threshold <=> word >= t
    for (let ry = 0, o = 0; ry < rect.h; ry++) {
      const i0 = (rect.y + ry) * width + rect.x - o;
      for (const end = o + rect.w; o < end; o++) {
        if (px[o] >= t) { mask[i0 + o] = 1; set++; }
      }
    }
  } else {
    for (let ry = 0, o = 3; ry < rect.h; ry++) {
      let i = (rect.y + ry) * width + rect.x;
      for (let rx = 0; rx < rect.w; rx++, i++, o += 4) if (data[o] > threshold) { mask[i] = 1; set++; }
    }
  }
  return set;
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

// Font size of the guide word in logical units, by its number of characters.
export function pickFontSize(length, logical = 380) {
  if (length <= 4) return logical * 0.55;
  if (length <= 8) return logical * 0.4;
  if (length <= 14) return logical * 0.28;
  if (length <= 22) return logical * 0.2;
  return logical * 0.15;
}
