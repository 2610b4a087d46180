// Judging a traced character or word stroke by stroke against the
// reference medians: count, order, direction and shape. Pure.
//
// Both the drawn strokes and the reference medians are resampled to the
// same number of points evenly spaced by length. Each drawn stroke is paired
// with at most one reference stroke by a least-cost assignment, the cost
// being the order-free mean distance between the two lines; so a stroke
// drawn backwards or out of turn still finds its reference and is named for
// what went wrong, and a stroke no reference is close to is extra. Then per
// reference stroke:
//   shape      how many of its points lie near the drawing, how many of the
//              drawing's points lie near it, and how far the drawing runs
//              from it point for point (so a stroke drawn in the right place
//              but shifted along itself still counts as off), with full
//              credit within a tolerance and none beyond a far limit (both
//              scale with the character's size, with a floor for small
//              characters);
//   direction  the drawing run point for point against the median, forward
//              and reversed: the nearer one wins (not judged for dots);
//   order      the strokes off the longest run drawn in increasing order.
// All distances are in the units the points are given in (the canvas's
// logical units), relative to `size`, so the judgement is the same on any
// canvas size and any device pixel ratio.

import {
  resample, distToPolyline, polylineLength, bounds, boxGap,
} from './geometry.js';

export const STAR_THRESHOLDS = [85, 68, 45]; // 3, 2 and 1 stars
export const FAULT_SCORE_CAP = 84;           // any fault keeps the score below 3 stars
export const SAMPLES = 32;                   // points per resampled stroke
export const NEAR = 0.05;                    // full credit within this share of the size
export const FAR = 0.25;                     // no credit beyond this share of the size
export const MATCH_LIMIT = 0.3;              // a drawn stroke farther than this is no match
export const TAP = 0.03;                     // strokes shorter than this share are taps
export const DOT = 0.08;                     // reference strokes shorter than this share are dots
export const FAR_QUALITY = 0.8;              // shape quality below this is "too far from the line"
export const DIRECTION_FACTOR = 0.5;         // credit kept by a stroke drawn backwards
export const ORDER_FACTOR = 0.7;             // credit kept by a stroke drawn out of turn
export const EXTRA_WEIGHT = 0.5;             // an extra stroke counts as half a missed one

// The faults, in the order a stroke's message names them.
export const FAULTS = ['missing', 'far', 'direction', 'order'];

export function starsForScore(score) {
  if (score >= STAR_THRESHOLDS[0]) return 3;
  if (score >= STAR_THRESHOLDS[1]) return 2;
  if (score >= STAR_THRESHOLDS[2]) return 1;
  return 0;
}

const toPair = (p) => (Array.isArray(p) ? p : [p.x, p.y]);

// Mean over `from` of w(distance to the polyline `to`); w is 1 up to `near`,
// 0 from `far`, linear between.
function nearShare(from, to, near, far) {
  let sum = 0;
  for (const p of from) {
    const d = distToPolyline(p, to);
    sum += d <= near ? 1 : d >= far ? 0 : (far - d) / (far - near);
  }
  return sum / from.length;
}

function meanDist(from, to) {
  let sum = 0;
  for (const p of from) sum += distToPolyline(p, to);
  return sum / from.length;
}

// Mean distance between the i-th points of two lines of equal sample count,
// the second read forward or backward.
function pointwise(a, b, reversed) {
  const n = a.length;
  let sum = 0;
  for (let i = 0; i < n; i++) {
    const q = b[reversed ? n - 1 - i : i];
    sum += Math.hypot(a[i][0] - q[0], a[i][1] - q[1]);
  }
  return sum / n;
}

// Least-cost assignment of rows to columns (rows <= columns), Hungarian
// method with potentials; returns for each row its column.
export function assign(cost) {
  const n = cost.length;
  if (n === 0) return [];
  const m = cost[0].length;
  const u = new Float64Array(n + 1), v = new Float64Array(m + 1);
  const p = new Int32Array(m + 1), way = new Int32Array(m + 1);
  for (let i = 1; i <= n; i++) {
    p[0] = i;
    let j0 = 0;
    const minv = new Float64Array(m + 1).fill(Infinity);
    const used = new Uint8Array(m + 1);
    do {
      used[j0] = 1;
      const i0 = p[j0];
      let delta = Infinity, j1 = 0;
      for (let j = 1; j <= m; j++) {
        if (used[j]) continue;
        const cur = cost[i0 - 1][j - 1] - u[i0] - v[j];
        if (cur < minv[j]) { minv[j] = cur; way[j] = j0; }
        if (minv[j] < delta) { delta = minv[j]; j1 = j; }
      }
      for (let j = 0; j <= m; j++) {
        if (used[j]) { u[p[j]] += delta; v[j] -= delta; } else minv[j] -= delta;
      }
      j0 = j1;
    } while (p[j0] !== 0);
    do {
      const j1 = way[j0];
      p[j0] = p[j1];
      j0 = j1;
    } while (j0);
  }
  const rowCol = new Array(n).fill(-1);
  for (let j = 1; j <= m; j++) if (p[j]) rowCol[p[j] - 1] = j - 1;
  return rowCol;
}

// Indices (into `seq`) of one longest strictly increasing subsequence.
export function longestIncreasing(seq) {
  const n = seq.length;
  const len = new Array(n).fill(1), prev = new Array(n).fill(-1);
  let best = -1;
  for (let i = 0; i < n; i++) {
    for (let j = 0; j < i; j++) {
      if (seq[j] < seq[i] && len[j] + 1 > len[i]) { len[i] = len[j] + 1; prev[i] = j; }
    }
    if (best < 0 || len[i] > len[best]) best = i;
  }
  const out = [];
  for (let i = best; i >= 0; i = prev[i]) out.push(i);
  return out.reverse();
}

// A reference prepared once for many judgements: `strokes` are the medians
// (lists of points, in writing order and direction), `size` the size of the
// character box in the same units.
export function prepareReference(strokes, size) {
  return {
    size,
    strokes: strokes.map((pts) => {
      const points = pts.map(toPair);
      const length = polylineLength(points);
      return { points, samples: resample(points, SAMPLES), box: bounds(points), dot: length < DOT * size };
    }),
  };
}

// w(d): 1 up to `near`, 0 from `far`, linear between.
const weight = (d, near, far) => (d <= near ? 1 : d >= far ? 0 : (far - d) / (far - near));

// Judges the drawn strokes (lists of {x, y} or [x, y], in drawing order)
// against a prepared reference. A stroke shorter than a tap (a single point
// included) can only stand for a dot of the reference (the dot of an i);
// other taps are ignored. opts:
//   floor      the smallest full-credit distance, in units; default 0
//   minLength  less pen travel than this in all is nothing drawn; default 0
// Returns null when nothing was drawn (no stroke longer than a tap, or less
// than minLength in all), else
//   { score 0-100, stars 0-3, coverage and accuracy (percentages),
//     strokes: [{ index, drawn (index of the drawn stroke, or -1), quality
//     0-1, faults: [...FAULTS] }], extra: [indices of drawn strokes] }.
export function judgeTrace(reference, drawnStrokes, opts = {}) {
  const size = reference.size;
  const near = Math.max(NEAR * size, opts.floor || 0);
  const far = near + (FAR - NEAR) * size;
  const limit = Math.max(MATCH_LIMIT * size, far);

  const drawn = [];
  let total = 0;
  drawnStrokes.forEach((stroke, index) => {
    const points = (stroke || []).map(toPair);
    if (points.length === 0) return;
    const length = polylineLength(points);
    const tap = length < TAP * size;
    if (!tap) total += length;
    const line = points.length > 1 ? points : [points[0], points[0]];
    drawn.push({ index, tap, points: line, samples: resample(line, SAMPLES), box: bounds(line) });
  });
  const strokesDrawn = drawn.filter((d) => !d.tap).length;
  if (strokesDrawn === 0 || total < (opts.minLength || 0)) return null;

  const refs = reference.strokes;
  const N = refs.length, M = drawn.length;
  const BLOCKED = limit * 2;
  // Rows: reference strokes; columns: drawn strokes, then one "left out"
  // column per reference stroke at the match limit.
  const cost = refs.map((r, j) => {
    const row = new Array(M + N).fill(BLOCKED);
    row[M + j] = limit;
    for (let i = 0; i < M; i++) {
      const d = drawn[i];
      if ((d.tap && !r.dot) || boxGap(r.box, d.box) >= limit) continue;
      const c = d.tap
        ? distToPolyline(d.points[0], r.points)
        : (meanDist(d.samples, r.points) + meanDist(r.samples, d.points)) / 2;
      if (c < limit) row[i] = c;
    }
    return row;
  });
  const match = assign(cost).map((col, j) => (col >= 0 && col < M && cost[j][col] < limit ? col : -1));

  const results = refs.map((r, j) => ({ index: j, drawn: -1, quality: 0, faults: [] }));
  const precision = new Array(M).fill(0);
  let coverSum = 0;
  for (let j = 0; j < N; j++) {
    const i = match[j];
    const res = results[j];
    if (i < 0) { res.faults.push('missing'); continue; }
    const r = refs[j], d = drawn[i];
    res.drawn = d.index;
    let q;
    if (d.tap) {
      q = weight(cost[j][i], near, far);
      coverSum += q;
    } else {
      const cover = nearShare(r.samples, d.points, near, far);
      const prec = nearShare(d.samples, r.points, near, far);
      coverSum += cover;
      precision[i] = prec;
      q = Math.min(cover, prec);
      if (!r.dot) {
        // Start near the start and end near the end: the drawing run point
        // for point along the median, forward and reversed.
        const fwd = pointwise(d.samples, r.samples, false);
        const rev = pointwise(d.samples, r.samples, true);
        const backwards = rev < fwd && fwd > near;
        q = Math.min(q, weight(backwards ? rev : fwd, near, far));
        if (backwards) {
          res.faults.push('direction');
          q *= DIRECTION_FACTOR;
        }
      }
    }
    if (q < FAR_QUALITY && !res.faults.length) res.faults.push('far');
    res.quality = q;
  }

  // Order: the matched strokes in the order they were drawn should name
  // their references in increasing order.
  const matched = results.filter((r) => r.drawn >= 0).sort((a, b) => a.drawn - b.drawn);
  const keep = new Set(longestIncreasing(matched.map((r) => r.index)).map((k) => matched[k].index));
  for (const r of matched) {
    if (!keep.has(r.index)) {
      r.faults.push('order');
      r.quality *= ORDER_FACTOR;
    }
  }
  for (const r of results) r.faults.sort((a, b) => FAULTS.indexOf(a) - FAULTS.indexOf(b));

  const used = new Set(match.filter((i) => i >= 0));
  const extra = drawn.filter((d, i) => !d.tap && !used.has(i)).map((d) => d.index);
  const credit = results.reduce((sum, r) => sum + r.quality, 0);
  let score = Math.round((100 * credit) / (N + EXTRA_WEIGHT * extra.length || 1));
  if (extra.length > 0 || results.some((r) => r.faults.length > 0)) score = Math.min(score, FAULT_SCORE_CAP);
  score = Math.max(0, Math.min(100, score));
  return {
    score,
    stars: starsForScore(score),
    coverage: N ? Math.round((100 * coverSum) / N) : 0,
    accuracy: Math.round((100 * precision.reduce((x, y) => x + y, 0)) / strokesDrawn),
    strokes: results,
    extra,
  };
}

// Distance from a point to the nearest reference median, in units.
export function distanceToReference(reference, p) {
  const q = toPair(p);
  let best = Infinity;
  for (const s of reference.strokes) {
    if (boxGap(s.box, { x0: q[0], y0: q[1], x1: q[0], y1: q[1] }) >= best) continue;
    const d = distToPolyline(q, s.points);
    if (d < best) best = d;
  }
  return best;
}
