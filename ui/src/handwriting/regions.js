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
// Writes each pixel's quantised projection on the direction into `raw`.
// Axis directions give whole-number projections from a whole-pixel start:
// no quantum needed, and the keys stay small (fewer radix passes).
function projectKeys(pixels, m, start, dir, gridSize, raw) {
  const sx = start.x, sy = start.y, dx = dir.x, dy = dir.y;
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
  return { minK, maxK };
}

export function sortPixelsByDirection(pixels, start, dir, gridSize) {
  const m = pixels.length;
  const out = new Array(m);
  if (m === 0) return out;
  const raw = new Float64Array(m);
  const { minK, maxK } = projectKeys(pixels, m, start, dir, gridSize, raw);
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

// Scratch for buildStrokeRegions on one grid, kept per grid size: `open`
// marks ink not yet visited by the current search, `queue` is its FIFO,
// `taken` the pixels it took; keys, pairs and counts serve the sort. The
// page is single-threaded and a build never re-enters itself.
const buildScratchBySize = new Map();
function buildScratch(gridSize) {
  let s = buildScratchBySize.get(gridSize);
  if (!s) {
    if (buildScratchBySize.size >= 4) buildScratchBySize.clear();
    const n = gridSize * gridSize;
    s = {
      open: new Uint8Array(n), queue: new Int32Array(n), taken: new Int32Array(n),
      raw: new Float64Array(n), keys: new Uint32Array(n), keys2: new Uint32Array(n),
      pix2: new Int32Array(n), pix3: new Int32Array(n), count: new Int32Array(65537),
    };
    buildScratchBySize.set(gridSize, s);
  }
  return s;
}

// bfsRegion for a mask whose ink lies inside the bounding box, the box at
// least one pixel away from every edge of the grid, and a start pixel that
// is ink: no neighbour of an ink pixel can then be off the grid or wrap, so
// the eight neighbours need no bounds checks, and one byte per pixel says
// "ink, not yet visited". The taken pixels go to s.taken (their number is
// returned).
function growInterior(mask, claimed, bbox, start, targetCount, gridSize, s) {
  const { open, queue, taken } = s;
  // every pixel the search reads lies in the box's rows or the row above or
  // below it (inside the grid, the box being off its edges): refresh those
  // from the mask, whatever an earlier build on this grid left there
  const r0 = (bbox.minY - 1) * gridSize, r1 = (bbox.maxY + 2) * gridSize;
  open.set(mask.subarray(r0, r1), r0);
  let m = 0;
  if (targetCount > 0) {
    const g = gridSize;
    let head = 0, tail = 0;
    open[start] = 0;
    queue[tail++] = start;
    while (head < tail && m < targetCount) {
      const p = queue[head++];
      if (!claimed[p]) {
        taken[m++] = p;
        claimed[p] = 1;
      }
      // up-left, up, up-right, left, right, down-left, down, down-right
      let q = p - g - 1;
      if (open[q]) { open[q] = 0; queue[tail++] = q; }
      q++;
      if (open[q]) { open[q] = 0; queue[tail++] = q; }
      q++;
      if (open[q]) { open[q] = 0; queue[tail++] = q; }
      q = p - 1;
      if (open[q]) { open[q] = 0; queue[tail++] = q; }
      q = p + 1;
      if (open[q]) { open[q] = 0; queue[tail++] = q; }
      q = p + g - 1;
      if (open[q]) { open[q] = 0; queue[tail++] = q; }
      q++;
      if (open[q]) { open[q] = 0; queue[tail++] = q; }
      q++;
      if (open[q]) { open[q] = 0; queue[tail++] = q; }
    }
  }
  return m;
}

// sortPixelsByDirection of the first m pixels of `src` (an Int32Array),
// with the same keys: a stable counting sort when the keys span at most
// 65535, else a least-significant-digit radix sort of (key, pixel) pairs.
function sortTakenByDirection(src, m, start, dir, gridSize, s) {
  const out = new Array(m);
  if (m === 0) return out;
  const { keys } = s;
  const raw = s.raw;
  const { minK, maxK } = projectKeys(src, m, start, dir, gridSize, raw);
  const span = maxK - minK;
  if (span >= 2 ** 32) {
    const copy = Array.from(src.subarray(0, m));
    return sortPixelsByDirection(copy, start, dir, gridSize);
  }
  for (let i = 0; i < m; i++) keys[i] = raw[i] - minK;
  const count = s.count;
  if (span <= 65535) {
    count.fill(0, 0, span + 2);
    for (let i = 0; i < m; i++) count[keys[i] + 1]++;
    for (let d = 1; d <= span + 1; d++) count[d] += count[d - 1];
    for (let i = 0; i < m; i++) out[count[keys[i]]++] = src[i];
    return out;
  }
  // 11-bit digits, two or three passes; pairs move between the scratch
  // buffers, the last pass writes the output
  let kA = keys, pA = src, kB = s.keys2, pB = s.pix2;
  let shift = 0;
  for (;;) {
    const lastPass = (span >>> (shift + DIGIT_BITS)) === 0 || shift + DIGIT_BITS >= 32;
    count.fill(0, 0, DIGIT_MASK + 2);
    for (let i = 0; i < m; i++) count[((kA[i] >>> shift) & DIGIT_MASK) + 1]++;
    for (let d = 1; d <= DIGIT_MASK + 1; d++) count[d] += count[d - 1];
    if (lastPass) {
      for (let i = 0; i < m; i++) out[count[(kA[i] >>> shift) & DIGIT_MASK]++] = pA[i];
      return out;
    }
    for (let i = 0; i < m; i++) {
      const at = count[(kA[i] >>> shift) & DIGIT_MASK]++;
      kB[at] = kA[i];
      pB[at] = pA[i];
    }
    shift += DIGIT_BITS;
    // the first pass read `src`; later ones swap two pair buffers, so `src`
    // is never written
    if (pA === src) { kA = kB; pA = pB; kB = keys; pB = s.pix3; }
    else { const tk = kA, tp = pA; kA = kB; pA = pB; kB = tk; pB = tp; }
  }
}

// One region per stroke description: { pixels, total, start }. Targets: the
// rounded-up share of the still unclaimed ink among the strokes left, the last
// stroke everything; after the last stroke every ink pixel is in exactly one
// region.
export function buildStrokeRegions(character, mask, bbox, gridSize) {
  const strokes = (character && character.strokes) || [];
  const { minX, minY, maxX, maxY } = bbox;
  const interior = minX >= 1 && minY >= 1 && maxX <= gridSize - 2 && maxY <= gridSize - 2 && minX <= maxX && minY <= maxY;
  return regionsWith(strokes, mask, bbox, gridSize, interior ? interiorGrowth(bbox, gridSize) : generalGrowth(gridSize));
}

// The general search and sort, valid for any ink.
function generalGrowth(gridSize) {
  const scratch = sharedScratch(gridSize);
  return (mask, claimed, from, target, start, dir) => {
    const grown = bfsRegion(mask, claimed, from, target, gridSize, scratch);
    return sortPixelsByDirection(grown.pixels, start, dir, gridSize);
  };
}

// For ink that stays off the grid's edges (the usual case: a glyph rendered
// well inside its canvas): the edge-free search and the typed-array sort,
// giving the same regions.
function interiorGrowth(bbox, gridSize) {
  const s = buildScratch(gridSize);
  return (mask, claimed, from, target, start, dir) => {
    const m = growInterior(mask, claimed, bbox, from, target, gridSize, s);
    return sortTakenByDirection(s.taken, m, start, dir, gridSize, s);
  };
}

// The region loop shared by both searches. `grow` claims the ink reachable
// from one pixel (up to a target count) and returns it in writing order.
function regionsWith(strokes, mask, bbox, gridSize, grow) {
  const claimed = new Uint8Array(gridSize * gridSize);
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
      const dir = getDirectionVector(stroke, bbox);
      pixels = grow(mask, claimed, start.index, target, start, dir);
      claimedCount += pixels.length;
      if (last) {
        let rest = -1;
        for (;;) {
          rest = findAnyUnclaimedInk(mask, claimed, bbox, gridSize, rest);
          if (rest < 0) break;
          const part = grow(mask, claimed, rest, T, start, dir);
          if (part.length === 0) break;
          claimedCount += part.length;
          for (let i = 0; i < part.length; i++) pixels.push(part[i]);
        }
      }
    }
    regions.push({ pixels, total: pixels.length, start });
    R--;
  }
  return regions;
}
