// Splitting a rendered glyph into stroke regions.
//
// A glyph mask is a square grid of bytes (1 = ink), addressed y * gridSize + x.
// Each stroke description of a kana record gets one region: a breadth-first
// search over 8-connected ink grown from a start point chosen by the stroke's
// type and English direction text, its pixels then ordered along the writing
// direction. One claimed mask is shared by all strokes of a character, so no
// pixel belongs to two regions, and the last stroke sweeps up whatever ink the
// earlier ones did not reach. Pure functions over typed arrays: no DOM.

// Ink mask and bounding box from RGBA pixel data of a gridSize x gridSize
// image, or, with `rect` ({x, y, w, h}), from data covering only that part of
// it (the rest holding no ink). With no ink the box is empty (min at
// gridSize, max at 1), so every scan of it visits nothing.
export function inkMaskFromRGBA(data, gridSize, alphaThreshold, rect) {
  const mask = new Uint8Array(gridSize * gridSize);
  const r = rect || { x: 0, y: 0, w: gridSize, h: gridSize };
  let minX = gridSize, minY = gridSize, maxX = 1, maxY = 1;
  let any = false;
  for (let ry = 0, o = 3; ry < r.h; ry++) {
    const y = r.y + ry;
    for (let rx = 0; rx < r.w; rx++, o += 4) {
      if (data[o] > alphaThreshold) {
        const x = r.x + rx;
        mask[y * gridSize + x] = 1;
        if (!any) { minX = x; minY = y; maxX = x; maxY = y; any = true; }
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        maxY = y;
      }
    }
  }
  return { mask, bbox: { minX, minY, maxX, maxY } };
}

export function countInk(mask) {
  let c = 0;
  for (let i = 0; i < mask.length; i++) c += mask[i];
  return c;
}

export function countClaimed(claimed) {
  let c = 0;
  for (let i = 0; i < claimed.length; i++) c += claimed[i];
  return c;
}

// The two readings of a stroke's English direction text.
export function strokeReadings(stroke) {
  const t = String((stroke && stroke.direction_en) || '').toLowerCase();
  const r = t.indexOf('right');
  const l = t.indexOf('left');
  const b = t.indexOf('bottom');
  const top = t.indexOf('top');
  return {
    rightFirst: r >= 0 && l >= 0 && r < l,
    bottomFirst: b >= 0 && (top < 0 || b < top),
  };
}

// The point of the bounding box a stroke starts nearest to.
export function strokeAnchor(stroke, bbox) {
  const { minX, minY, maxX, maxY } = bbox;
  const cx = (minX + maxX) / 2;
  const { rightFirst, bottomFirst } = strokeReadings(stroke);
  switch (stroke && stroke.type) {
    case 'horizontal':
    case 'diagonal':
      return rightFirst ? { x: maxX, y: minY } : { x: minX, y: minY };
    case 'vertical':
      return bottomFirst ? { x: cx, y: maxY } : { x: cx, y: minY };
    default:
      return { x: cx, y: minY };
  }
}

// The unclaimed ink pixel nearest to (ax, ay); ties go to the first in a
// row-by-row scan of the bounding box. -1 when no unclaimed ink is left.
export function nearestUnclaimedInk(mask, claimed, bbox, gridSize, ax, ay) {
  let best = -1;
  let bestD = Infinity;
  for (let y = bbox.minY; y <= bbox.maxY; y++) {
    const dy = y - ay;
    const dy2 = dy * dy;
    if (dy2 >= bestD) { if (y > ay) break; else continue; }
    const row = y * gridSize;
    for (let x = bbox.minX; x <= bbox.maxX; x++) {
      const i = row + x;
      if (!mask[i] || claimed[i]) continue;
      const dx = x - ax;
      const d = dx * dx + dy2;
      if (d < bestD) { bestD = d; best = i; }
    }
  }
  return best;
}

// Start pixel of a stroke given the current claimed mask: { x, y, index },
// or null when no unclaimed ink is left anywhere.
export function computeStartPoint(stroke, mask, claimed, bbox, gridSize) {
  const a = strokeAnchor(stroke, bbox);
  const index = nearestUnclaimedInk(mask, claimed, bbox, gridSize, a.x, a.y);
  if (index < 0) return null;
  return { x: index % gridSize, y: (index / gridSize) | 0, index };
}

// Scratch buffers for bfsRegion, allocated once per grid: the FIFO queue of
// gridSize^2 entries and a visit stamp per pixel (a new stamp per search, so
// the visited marks never need clearing).
export function createSearchScratch(gridSize) {
  const n = gridSize * gridSize;
  return { queue: new Int32Array(n), visited: new Uint32Array(n), stamp: 0 };
}

// One scratch per grid size is kept for buildStrokeRegions: the page is
// single-threaded and a build never re-enters itself.
const scratchBySize = new Map();
function sharedScratch(gridSize) {
  let s = scratchBySize.get(gridSize);
  if (!s) {
    if (scratchBySize.size >= 4) scratchBySize.clear();
    s = createSearchScratch(gridSize);
    scratchBySize.set(gridSize, s);
  }
  if (s.stamp > 0xfffffff0) { s.visited.fill(0); s.stamp = 0; }
  return s;
}

// Breadth-first search over 8-connected ink from `start`, taking at most
// targetCount unclaimed pixels. Pixels claimed by earlier strokes are not
// taken but still expanded, so a stroke can reach ink beyond a crossing.
export function bfsRegion(mask, claimed, start, targetCount, gridSize, scratch) {
  const s = scratch || createSearchScratch(gridSize);
  const { queue, visited } = s;
  const stamp = ++s.stamp;
  const n = gridSize * gridSize;
  const pixels = [];
  let end = -1;
  if (start < 0 || start >= n || targetCount <= 0) return { pixels, end };
  let head = 0, tail = 0;
  visited[start] = stamp;
  queue[tail++] = start;
  while (head < tail && pixels.length < targetCount) {
    const p = queue[head++];
    if (!mask[p]) continue;
    if (!claimed[p]) {
      pixels.push(p);
      claimed[p] = 1;
      end = p;
    }
    const px = p % gridSize;
    const py = (p - px) / gridSize;
    // up-left, up, up-right, left, right, down-left, down, down-right; a
    // neighbour off the grid (including a wrap to the other edge) is skipped
    for (let k = 0; k < 8; k++) {
      const qx = px + NEIGHBOUR_DX[k];
      const qy = py + NEIGHBOUR_DY[k];
      if (qx < 0 || qx >= gridSize || qy < 0 || qy >= gridSize) continue;
      const q = qy * gridSize + qx;
      if (visited[q] === stamp || !mask[q]) continue;
      visited[q] = stamp;
      queue[tail++] = q;
    }
  }
  return { pixels, end };
}

const NEIGHBOUR_DX = [-1, 0, 1, -1, 1, -1, 0, 1];
const NEIGHBOUR_DY = [-1, -1, -1, 0, 0, 1, 1, 1];

// Unit writing direction of a stroke, y pointing down.
export function getDirectionVector(stroke, bbox) {
  const { rightFirst, bottomFirst } = strokeReadings(stroke);
  switch (stroke && stroke.type) {
    case 'horizontal':
      return rightFirst ? { x: -1, y: 0 } : { x: 1, y: 0 };
    case 'vertical':
      return bottomFirst ? { x: 0, y: -1 } : { x: 0, y: 1 };
    case 'diagonal': {
      const w = bbox.maxX - bbox.minX;
      const h = bbox.maxY - bbox.minY;
      const l = Math.hypot(w, h) || 1;
      return rightFirst ? { x: -w / l, y: h / l } : { x: w / l, y: h / l };
    }
    default:
      return { x: 0, y: 1 };
  }
}

// Projections of distinct pixels on a direction derived from an integer box
// differ by at least 1/|box diagonal|, far above this quantum; rounding to it
// only removes floating-point noise, so pixels whose projections are equal
// compare equal and keep their search order.
const KEY_QUANTUM = 4096;
const DIGIT_BITS = 11;
const DIGIT_MASK = (1 << DIGIT_BITS) - 1;

// A copy of `pixels` sorted by ascending projection onto `dir` relative to
// `start` ({x, y}); stable.
export function sortPixelsByDirection(pixels, start, dir, gridSize) {
  const m = pixels.length;
  const out = new Array(m);
  if (m === 0) return out;
  const raw = new Float64Array(m);
  const sx = start.x, sy = start.y, dx = dir.x, dy = dir.y;
  // Axis directions give whole-number projections from a whole-pixel start:
  // no quantum needed, and the keys stay small (fewer radix passes).
  const q = Number.isInteger(dx) && Number.isInteger(dy) && Number.isInteger(sx) && Number.isInteger(sy) ? 1 : KEY_QUANTUM;
  let minK = Infinity, maxK = -Infinity;
  for (let i = 0; i < m; i++) {
    const p = pixels[i];
    const x = p % gridSize;
    const y = (p - x) / gridSize;
    const k = Math.round(((x - sx) * dx + (y - sy) * dy) * q);
    raw[i] = k;
    if (k < minK) minK = k;
    if (k > maxK) maxK = k;
  }
  const span = maxK - minK;
  let order;
  if (span < 2 ** 32) {
    // Least-significant-digit radix sort of the shifted keys: each pass is
    // stable, so pixels with equal keys keep their search order.
    const keys = new Uint32Array(m);
    for (let i = 0; i < m; i++) keys[i] = raw[i] - minK;
    let src = new Int32Array(m);
    let dst = new Int32Array(m);
    for (let i = 0; i < m; i++) src[i] = i;
    const count = new Int32Array(DIGIT_MASK + 2);
    for (let shift = 0; shift < 32 && (span >>> shift) > 0; shift += DIGIT_BITS) {
      count.fill(0);
      for (let i = 0; i < m; i++) count[((keys[i] >>> shift) & DIGIT_MASK) + 1]++;
      for (let d = 1; d < count.length; d++) count[d] += count[d - 1];
      for (let i = 0; i < m; i++) {
        const idx = src[i];
        dst[count[(keys[idx] >>> shift) & DIGIT_MASK]++] = idx;
      }
      const t = src; src = dst; dst = t;
    }
    order = src;
  } else {
    order = Array.from({ length: m }, (_, i) => i);
    order.sort((a, b) => (raw[a] - raw[b]) || (a - b));
  }
  for (let i = 0; i < m; i++) out[i] = pixels[order[i]];
  return out;
}

// First unclaimed ink pixel in a row-by-row scan of the bounding box, or -1.
// `from` (a pixel index) resumes a scan whose earlier pixels are all claimed
// or not ink, which gives the same answer without rescanning them.
export function findAnyUnclaimedInk(mask, claimed, bbox, gridSize, from = -1) {
  const fy = from >= 0 ? Math.floor(from / gridSize) : -1;
  for (let y = Math.max(bbox.minY, fy); y <= bbox.maxY; y++) {
    const row = y * gridSize;
    const x0 = y === fy ? Math.max(bbox.minX, from % gridSize) : bbox.minX;
    for (let x = x0; x <= bbox.maxX; x++) {
      const i = row + x;
      if (mask[i] && !claimed[i]) return i;
    }
  }
  return -1;
}

// One region per stroke description: { pixels, total, start }. Targets: the
// rounded-up share of the still unclaimed ink among the strokes left, the last
// stroke everything; after the last stroke every ink pixel is in exactly one
// region.
export function buildStrokeRegions(character, mask, bbox, gridSize) {
  const strokes = (character && character.strokes) || [];
  const claimed = new Uint8Array(gridSize * gridSize);
  const scratch = sharedScratch(gridSize);
  const T = countInk(mask);
  const N = strokes.length;
  let R = N;
  let claimedCount = 0;
  const regions = [];
  for (let si = 0; si < N; si++) {
    const stroke = strokes[si];
    const last = si === N - 1;
    const start = computeStartPoint(stroke, mask, claimed, bbox, gridSize);
    let pixels = [];
    if (start) {
      const target = last ? T : Math.ceil((T - claimedCount) / R);
      const grown = bfsRegion(mask, claimed, start.index, target, gridSize, scratch);
      claimedCount += grown.pixels.length;
      const dir = getDirectionVector(stroke, bbox);
      pixels = sortPixelsByDirection(grown.pixels, start, dir, gridSize);
      if (last) {
        let rest = -1;
        for (;;) {
          rest = findAnyUnclaimedInk(mask, claimed, bbox, gridSize, rest);
          if (rest < 0) break;
          const part = bfsRegion(mask, claimed, rest, T, gridSize, scratch);
          if (part.pixels.length === 0) break;
          claimedCount += part.pixels.length;
          const sorted = sortPixelsByDirection(part.pixels, start, dir, gridSize);
          for (let i = 0; i < sorted.length; i++) pixels.push(sorted[i]);
        }
      }
    }
    regions.push({ pixels, total: pixels.length, start });
    R--;
  }
  return regions;
}
