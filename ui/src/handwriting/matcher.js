// Judging a traced character or word: the shape the learner wrote, wherever
// on the canvas and at whatever size (within bounds) they wrote it. Pure.
//
// 1. Placement. The drawing as a whole is mapped onto the character's box by
//    a translation and one uniform scale (0.6-1.3 of the box): box on box,
//    or as drawn when that pairs better (a stroke left out or added changes
//    the drawing's box), then refined by least squares over the strokes that
//    match well.
//    Where the learner wrote no longer matters; how the strokes sit relative
//    to each other still does, because every stroke is compared in the
//    character's box.
// 2. Strokes. Drawn strokes and reference medians are resampled to the same
//    number of points evenly spaced by length. The distance between a drawn
//    stroke and a median is dynamic time warping (the mean gap along the
//    best monotone pairing of their points) read forward and backward; each
//    drawn stroke is paired with at most one median by a least-cost
//    assignment, so a stroke drawn backwards or out of turn still finds its
//    median and is named for what went wrong, and a stroke no median is near
//    is extra.
// 3. Joined strokes. A median left without a stroke whose neighbour's stroke
//    runs along both medians (the pen not lifted between them) is named as
//    that one fault.
// 4. Each median's mark (0-1) comes from its warping distance and its
//    discrete Fréchet distance (the largest gap along the best pairing,
//    which a stroke scrawled back and forth cannot hide), both relative to
//    the character's size.
// 5. A word's letters against its guide lines: a letter whose top or
//    bottom sits in another zone (an ascender where there is none, a
//    descender missing) is another letter, however well its strokes fit.
// The score is the mean mark weighted by the medians' lengths, an extra
// stroke counting as half an average one missed. Any fault keeps it below
// 3 stars; a missing, joined or extra stroke, or a stroke of clearly another
// shape, keeps it below 2 (never "learned").
// All distances are relative to `size`, so the judgement is the same on any
// canvas size and any device pixel ratio.

import { resample, polylineLength, distToPolyline, bounds, boxGap } from './geometry.js';

export const STAR_THRESHOLDS = [85, 68, 45]; // 3, 2 and 1 stars
export const FAULT_SCORE_CAP = 84;           // any fault keeps the score below 3 stars
export const GRAVE_SCORE_CAP = 60;           // a missing, joined, extra or wrong stroke: below 2
export const SAMPLES = 32;                   // points per resampled stroke
export const SCALE_RANGE = [0.6, 1.3];       // sizes of the drawing the placement accepts
export const MEAN_NEAR = 0.045;              // warping distance with full marks (share of the size)
export const MEAN_FAR = 0.1;                 // and with none
export const PEAK_NEAR = 0.08;               // Fréchet distance with full marks
export const PEAK_FAR = 0.125;               // and with none
export const MATCH_LIMIT = 0.22;             // a stroke farther than this from a median is no match
export const TAP = 0.03;                     // strokes shorter than this share are taps
export const DOT = 0.08;                     // reference strokes shorter than this share are dots
export const JOINED_MARGIN = 0.7;            // a joined path fits both medians this much better than one
export const SHAPE_MARK = 0.7;               // a mark below this names the stroke's shape
export const WRONG_MARK = 0.45;              // below this the stroke is another shape
export const DIRECTION_FACTOR = 0.6;         // marks kept by a stroke drawn backwards
export const ORDER_FACTOR = 0.8;             // marks kept by a stroke drawn out of turn
export const EXTRA_WEIGHT = 0.5;             // an extra stroke counts as half an average one missed
export const MIN_WEIGHT = 0.15;              // the least weight of a stroke in the score
export const VERTICAL_RANGE = [0.8, 1.25];   // a word's vertical scale, fitted apart from its placement
export const LIVE_SPAN = 0.4;                // strokes spanning this share of the size place a drawing in progress
export const HEIGHT_MARGIN = 0.55;           // a letter's height is another letter's this share of a line gap away

// The faults, in the order a stroke's message names them.
export const FAULTS = ['missing', 'joined', 'shape', 'direction', 'order'];
const GRAVE = new Set(['missing', 'joined']);

export function starsForScore(score) {
  if (score >= STAR_THRESHOLDS[0]) return 3;
  if (score >= STAR_THRESHOLDS[1]) return 2;
  if (score >= STAR_THRESHOLDS[2]) return 1;
  return 0;
}

const toPair = (p) => (Array.isArray(p) ? p : [p.x, p.y]);

// w(d): 1 up to `near`, 0 from `far`, linear between.
const weight = (d, near, far) => (d <= near ? 1 : d >= far ? 0 : (far - d) / (far - near));

// Dynamic time warping and discrete Fréchet distance of two point lists
// (a read backwards when `reversed`), in one pass: { mean (the least total
// warping cost over the number of pairs on its path), peak (the Fréchet
// distance) }.
const W = { cost: new Float64Array(0), steps: new Float64Array(0), peak: new Float64Array(0) };
export function warp(a, b, reversed = false) {
  const n = a.length, m = b.length;
  if (W.cost.length < n * m) {
    W.cost = new Float64Array(n * m); W.steps = new Float64Array(n * m); W.peak = new Float64Array(n * m);
  }
  const { cost, steps, peak } = W;
  for (let i = 0; i < n; i++) {
    const p = a[reversed ? n - 1 - i : i];
    for (let j = 0; j < m; j++) {
      const q = b[j];
      const dx = p[0] - q[0], dy = p[1] - q[1];
      const d = Math.sqrt(dx * dx + dy * dy);
      const k = i * m + j;
      if (i === 0 && j === 0) { cost[k] = d; steps[k] = 1; peak[k] = d; continue; }
      // the cheapest predecessor by total cost (a diagonal step on ties),
      // and the Fréchet rule for the peak
      let bc = Infinity, bs = 1, bp = Infinity;
      if (i > 0 && j > 0) { const u = k - m - 1; bc = cost[u]; bs = steps[u]; bp = peak[u]; }
      if (i > 0) { const u = k - m; if (cost[u] < bc) { bc = cost[u]; bs = steps[u]; } if (peak[u] < bp) bp = peak[u]; }
      if (j > 0) { const u = k - 1; if (cost[u] < bc) { bc = cost[u]; bs = steps[u]; } if (peak[u] < bp) bp = peak[u]; }
      cost[k] = bc + d; steps[k] = bs + 1; peak[k] = Math.max(bp, d);
    }
  }
  const last = n * m - 1;
  return { mean: cost[last] / steps[last], peak: peak[last] };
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
// character box in the same units, `letters` (optional) the letter each
// stroke belongs to, by index (a word's strokes), and `lines` (optional,
// with letters) the y of the letters' guide lines { ascender, xHeight,
// baseline, descender }, against which each letter's height is read.
export function prepareReference(strokes, size, letters = null, lines = null) {
  const prepared = strokes.map((pts) => {
    const points = pts.map(toPair);
    const length = polylineLength(points);
    return { points, samples: resample(points, SAMPLES), box: bounds(points), length, dot: length < DOT * size };
  });
  const all = prepared.flatMap((s) => s.points);
  const box = all.length ? bounds(all) : { x0: 0, y0: 0, x1: size, y1: size };
  const byLetter = letters && letters.length === strokes.length ? letters : null;
  return { size, strokes: prepared, box, letters: byLetter, lines: byLetter && lines ? lines : null, bodies: byLetter ? letterBodies(prepared, byLetter) : null, joined: [] };
}

// The two medians k and k + 1 as one pen path, resampled (kept on the reference).
function joinedSamples(reference, k) {
  if (!reference.joined[k]) {
    const a = reference.strokes[k].points, b = reference.strokes[k + 1].points;
    reference.joined[k] = resample([...a, ...b], 2 * SAMPLES);
  }
  return reference.joined[k];
}

const centre = (b) => [(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2];
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

// Distance from a point to a box (0 inside).
const toBox = (p, b) => {
  const dx = Math.max(b.x0 - p[0], 0, p[0] - b.x1), dy = Math.max(b.y0 - p[1], 0, p[1] - b.y1);
  return Math.sqrt(dx * dx + dy * dy);
};

// A lower bound of the warping distance of two lines ({ samples, box }):
// every point is paired at least once, each pair is at least as far apart
// as either point from the other line's box, and a path has fewer than
// n + m pairs. Cheap, so far pairs are never warped.
export function warpBound(a, b) {
  let sum = 0;
  for (const p of a.samples) sum += toBox(p, b.box);
  for (const p of b.samples) sum += toBox(p, a.box);
  return sum / 2 / (a.samples.length + b.samples.length - 1);
}

// The placement of the drawing on the character's box, p -> u p + t: first
// box centre on box centre with the scale of the boxes' width plus height.
function boxPlacement(drawnBox, refBox) {
  const dw = drawnBox.x1 - drawnBox.x0, dh = drawnBox.y1 - drawnBox.y0;
  const rw = refBox.x1 - refBox.x0, rh = refBox.y1 - refBox.y0;
  const s = clamp((dw + dh) / (rw + rh || 1), SCALE_RANGE[0], SCALE_RANGE[1]);
  const [dx, dy] = centre(drawnBox), [rx, ry] = centre(refBox);
  return { u: 1 / s, tx: rx - dx / s, ty: ry - dy / s };
}

// The least-squares placement of point pairs [drawn, reference], its scale
// kept within bounds; null for too few pairs.
function fitPlacement(pairs) {
  if (pairs.length < 4) return null;
  let qx = 0, qy = 0, px = 0, py = 0;
  for (const [q, p] of pairs) { qx += q[0]; qy += q[1]; px += p[0]; py += p[1]; }
  const n = pairs.length;
  qx /= n; qy /= n; px /= n; py /= n;
  let num = 0, den = 0;
  for (const [q, p] of pairs) {
    num += (q[0] - qx) * (p[0] - px) + (q[1] - qy) * (p[1] - py);
    den += (q[0] - qx) ** 2 + (q[1] - qy) ** 2;
  }
  if (!(den > 0)) return null;
  const u = clamp(num / den, 1 / SCALE_RANGE[1], 1 / SCALE_RANGE[0]);
  return { u, tx: px - u * qx, ty: py - u * qy };
}

const IDENTITY = { u: 1, tx: 0, ty: 0 };

// Whether two placements move no point of a box of size S by more than a
// hundredth of it.
const samePlacement = (a, b, S) => Math.abs(a.u - b.u) * 2 * S + Math.hypot(a.tx - b.tx, a.ty - b.ty) < 0.01 * S;
const placeAll = (pl, pts) => pts.map(([x, y]) => [pl.u * x + pl.tx, pl.u * y + pl.ty]);

// Pairs every median with at most one drawn stroke under a placement:
// { match (per median the drawn index or -1), cost, warps, total, placed
// (per drawn stroke its samples and box under the placement) }. A stroke
// that runs along a median forward within `sure` is not tried backward.
function pairUp(reference, drawn, place, limit, sure) {
  const refs = reference.strokes;
  const N = refs.length, M = drawn.length;
  const placed = drawn.map((d) => {
    const samples = placeAll(place, d.raw);
    return { samples, box: bounds(samples) };
  });
  const BLOCKED = limit * 4;
  const warps = refs.map(() => new Array(M).fill(null));
  const cost = refs.map((r, j) => {
    const row = new Array(M + N).fill(BLOCKED);
    row[M + j] = limit;
    for (let i = 0; i < M; i++) {
      const d = placed[i];
      if ((drawn[i].tap && !r.dot) || boxGap(r.box, d.box) >= limit) continue;
      let c;
      if (r.dot) {
        // a dot: where it is, not how it was drawn
        const [ax, ay] = centre(d.box), [bx, by] = centre(r.box);
        c = Math.hypot(ax - bx, ay - by);
        warps[j][i] = { fw: { mean: c, peak: c }, bw: { mean: c, peak: c } };
      } else {
        if (warpBound(d, r) >= limit) continue;
        const fw = warp(d.samples, r.samples);
        const bw = fw.peak <= sure ? fw : warp(d.samples, r.samples, true);
        warps[j][i] = { fw, bw };
        c = Math.min(fw.mean, bw.mean);
      }
      if (c < limit) row[i] = c;
    }
    return row;
  });
  const match = assign(cost).map((col, j) => (col >= 0 && col < M && cost[j][col] < limit ? col : -1));
  const total = match.reduce((s, i, j) => s + (i >= 0 ? cost[j][i] : limit), 0);
  return { match, cost, warps, total, placed };
}

// Judges the drawn strokes (lists of {x, y} or [x, y], in drawing order)
// against a prepared reference. A stroke shorter than a tap (a single point
// included) can only stand for a dot of the reference (the dot of an i);
// other taps are ignored. opts:
//   floor      the smallest full-mark distance, in units; default 0
//   minLength  less pen travel than this in all is nothing drawn; default 0
// Returns null when nothing was drawn (no stroke longer than a tap, or less
// than minLength in all), else
//   { score 0-100, stars 0-3,
//     measures: { shape (0-100, the mean mark of the strokes' shapes),
//       strokes (medians drawn), total (medians), inTurn (medians drawn in
//       turn and in their direction) },
//     strokes: [{ index, letter (with a word's reference), drawn (index of the drawn stroke, or -1), quality
//       0-1, faults: [...FAULTS], fit (when drawn): { mean, peak } (the
//       warping and Fréchet distances over the size) }], extra: [indices of drawn strokes],
//     letters (with a word's reference): [{ index, faulty }] }.
export function judgeTrace(reference, drawnStrokes, opts = {}) {
  const S = reference.size;
  const drawn = [];
  let total = 0;
  drawnStrokes.forEach((stroke, index) => {
    const points = (stroke || []).map(toPair);
    if (points.length === 0) return;
    const length = polylineLength(points);
    const tap = length < TAP * S;
    if (!tap) total += length;
    const line = points.length > 1 ? points : [points[0], points[0]];
    drawn.push({ index, tap, points: line, raw: resample(line, SAMPLES) });
  });
  const inked = drawn.filter((d) => !d.tap);
  if (inked.length === 0 || total < (opts.minLength || 0)) return null;

  const refs = reference.strokes;
  const N = refs.length;
  const floor = opts.floor || 0;
  const meanNear = Math.max(MEAN_NEAR * S, floor), meanFar = meanNear + (MEAN_FAR - MEAN_NEAR) * S;
  const peakNear = Math.max(PEAK_NEAR * S, floor), peakFar = peakNear + (PEAK_FAR - PEAK_NEAR) * S;
  const limit = MATCH_LIMIT * S;

  // Placement, then pairing; the placement refined on the pairs that fit.
  // The drawing's box on the character's box, or the drawing where it
  // is (a stroke left out or added changes the box), whichever pairs
  // better.
  let place = boxPlacement(bounds(inked.flatMap((d) => d.raw)), reference.box);
  let pairs = pairUp(reference, drawn, place, limit, peakNear);
  if (!samePlacement(place, IDENTITY, S)) {
    const asDrawn = pairUp(reference, drawn, IDENTITY, limit, peakNear);
    if (asDrawn.total < pairs.total) { place = IDENTITY; pairs = asDrawn; }
  }
  const fitting = [];
  pairs.match.forEach((i, j) => {
    if (i < 0 || drawn[i].tap || refs[j].dot || pairs.cost[j][i] > 0.5 * limit) return;
    const { fw, bw } = pairs.warps[j][i];
    const back = bw.mean < fw.mean;
    drawn[i].raw.forEach((q, k) => fitting.push([q, refs[j].samples[back ? SAMPLES - 1 - k : k]]));
  });
  const refined = fitPlacement(fitting);
  if (refined && !samePlacement(refined, place, S)) {
    const again = pairUp(reference, drawn, refined, limit, peakNear);
    if (again.total <= pairs.total) { place = refined; pairs = again; }
  }
  const { match, warps, cost, placed } = pairs;

  const results = refs.map((r, j) => (reference.letters
    ? { index: j, letter: reference.letters[j], drawn: -1, quality: 0, faults: [] }
    : { index: j, drawn: -1, quality: 0, faults: [] }));
  const shape = new Array(N).fill(0);
  const used = new Set(match.filter((i) => i >= 0));

  // Joined strokes: a median without a stroke, its neighbour's stroke (or
  // an extra one) running along both.
  const joined = new Set();
  for (let k = 0; k + 1 < N; k++) {
    if (joined.has(k) || (match[k] >= 0 && match[k + 1] >= 0) || refs[k].dot || refs[k + 1].dot) continue;
    const candidates = [match[k], match[k + 1], ...drawn.map((d, i) => (used.has(i) || d.tap ? -1 : i))].filter((i) => i >= 0);
    const pair = joinedSamples(reference, k);
    let best = null;
    for (const i of new Set(candidates)) {
      const w = warp(resample(placed[i].samples, 2 * SAMPLES), pair);
      const own = [k, k + 1].map((j) => (match[j] === i ? cost[j][i] : Infinity));
      if (w.mean < limit && w.mean < JOINED_MARGIN * Math.min(...own) && (!best || w.mean < best.w.mean)) best = { i, w };
    }
    if (!best) continue;
    const q = Math.min(weight(best.w.mean, meanNear, meanFar), weight(best.w.peak, peakNear, peakFar));
    for (const j of [k, k + 1]) {
      // a stroke paired with one of the two before is extra now
      if (match[j] >= 0 && match[j] !== best.i) used.delete(match[j]);
      match[j] = best.i;
      Object.assign(results[j], { drawn: drawn[best.i].index, quality: q, faults: ['joined'], fit: { mean: best.w.mean / S, peak: best.w.peak / S } });
      shape[j] = q;
      joined.add(j);
    }
    used.add(best.i);
  }

  for (let j = 0; j < N; j++) {
    if (joined.has(j)) continue;
    const i = match[j];
    const res = results[j];
    if (i < 0) { res.faults.push('missing'); continue; }
    res.drawn = drawn[i].index;
    const { fw, bw } = warps[j][i];
    const backwards = !refs[j].dot && bw.mean < fw.mean && fw.peak > peakNear;
    const w = backwards ? bw : fw;
    const q = Math.min(weight(w.mean, meanNear, meanFar), weight(w.peak, peakNear, peakFar));
    shape[j] = q;
    res.quality = q;
    res.fit = { mean: w.mean / S, peak: w.peak / S };
    if (q < SHAPE_MARK) res.faults.push('shape');
    if (backwards) {
      res.faults.push('direction');
      res.quality *= DIRECTION_FACTOR;
    }
  }

  if (reference.letters && reference.lines) {
    for (const j of letterHeights(reference, drawn, placed, match, warps, joined)) {
      const r = results[j];
      if (!r.faults.includes('shape')) r.faults.push('shape');
      r.quality = Math.min(r.quality, WRONG_MARK / 2);
      shape[j] = Math.min(shape[j], WRONG_MARK / 2);
    }
  }

  // Order: the strokes in the order they were drawn should name their
  // medians in increasing order (joined medians count as one).
  const matched = results.filter((r) => r.drawn >= 0 && !(joined.has(r.index) && joined.has(r.index - 1) && results[r.index - 1].drawn === r.drawn))
    .sort((a, b) => a.drawn - b.drawn);
  const keep = new Set(longestIncreasing(matched.map((r) => r.index)).map((k) => matched[k].index));
  for (const r of matched) {
    if (!keep.has(r.index) && !joined.has(r.index)) {
      r.faults.push('order');
      r.quality *= ORDER_FACTOR;
    }
  }
  for (const r of results) r.faults.sort((a, b) => FAULTS.indexOf(a) - FAULTS.indexOf(b));

  const extra = drawn.map((d, i) => (!d.tap && !used.has(i) ? i : -1)).filter((i) => i >= 0);
  // Each median weighs by its length (a short tick counts less than the
  // sweep that carries the character), within bounds.
  const weights = refs.map((r) => clamp(r.length / S, MIN_WEIGHT, 1));
  const sumWeights = weights.reduce((x, y) => x + y, 0);
  const credit = results.reduce((sum, r, j) => sum + weights[j] * r.quality, 0);
  const extraWeight = N ? (EXTRA_WEIGHT * sumWeights * extra.length) / N : extra.length;
  let score = Math.round((100 * credit) / (sumWeights + extraWeight || 1));
  const grave = extra.length > 0 || results.some((r) => r.faults.some((f) => GRAVE.has(f)) || (r.drawn >= 0 && shape[r.index] < WRONG_MARK));
  if (grave) score = Math.min(score, GRAVE_SCORE_CAP);
  else if (results.some((r) => r.faults.length > 0)) score = Math.min(score, FAULT_SCORE_CAP);
  score = clamp(score, 0, 100);

  const out = {
    score,
    stars: starsForScore(score),
    measures: {
      shape: N ? Math.round((100 * shape.reduce((x, y) => x + y, 0)) / N) : 0,
      strokes: results.filter((r) => r.drawn >= 0 && !r.faults.includes('joined')).length,
      total: N,
      inTurn: results.filter((r) => r.drawn >= 0 && !r.faults.some((f) => f === 'direction' || f === 'order' || f === 'joined')).length,
    },
    strokes: results,
    extra: extra.map((i) => drawn[i].index),
  };
  if (reference.letters) out.letters = letterFaults(reference, results, extra.map((i) => placed[i]));
  return out;
}

// Per letter of a word: whether any of its strokes went wrong, or an extra
// stroke lies nearest to it.
function letterFaults(reference, results, extras) {
  const letters = new Map();
  reference.letters.forEach((l, j) => {
    const e = letters.get(l) || { index: l, faulty: false, box: null };
    const b = reference.strokes[j].box;
    e.box = e.box ? { x0: Math.min(e.box.x0, b.x0), y0: Math.min(e.box.y0, b.y0), x1: Math.max(e.box.x1, b.x1), y1: Math.max(e.box.y1, b.y1) } : b;
    if (results[j].faults.length) e.faulty = true;
    letters.set(l, e);
  });
  const list = [...letters.values()];
  for (const d of extras) {
    let best = null, gap = Infinity;
    for (const e of list) {
      const g = boxGap(e.box, d.box) + Math.hypot(centre(e.box)[0] - centre(d.box)[0], centre(e.box)[1] - centre(d.box)[1]) * 1e-3;
      if (g < gap) { gap = g; best = e; }
    }
    if (best) best.faulty = true;
  }
  return list.map(({ index, faulty }) => ({ index, faulty }));
}

// The placement of an unfinished drawing, for the warning while the
// learner writes: its finished strokes (in drawing order, taps left out)
// paired with the medians in writing order (dots left out) and fitted by
// least squares, a translation and one uniform scale within bounds, as the
// judge places a whole drawing. Null, and no basis for a warning, while the
// strokes span less than LIVE_SPAN of the character's size (too little to
// tell where and how large it is written) or when one of them does not fit
// its median so placed (drawn out of turn or of another shape: the check
// names that). Returns { u, tx, ty }: p -> u p + t.
export function partialPlacement(reference, strokes) {
  const S = reference.size;
  const drawn = strokes.map((st) => (st || []).map(toPair)).filter((pts) => pts.length > 1 && polylineLength(pts) >= TAP * S);
  const medians = reference.strokes.filter((r) => !r.dot);
  if (drawn.length === 0 || drawn.length > medians.length) return null;
  const span = bounds(medians.slice(0, drawn.length).flatMap((m) => m.points));
  if (Math.max(span.x1 - span.x0, span.y1 - span.y0) < LIVE_SPAN * S) return null;
  const samples = drawn.map((pts) => resample(pts, SAMPLES));
  const pairs = [];
  samples.forEach((d, k) => {
    // a stroke drawn backwards still tells where it is
    const m = medians[k].samples;
    const ahead = d.reduce((sum, q, i) => sum + Math.hypot(q[0] - m[i][0], q[1] - m[i][1]), 0);
    const back = d.reduce((sum, q, i) => sum + Math.hypot(q[0] - m[SAMPLES - 1 - i][0], q[1] - m[SAMPLES - 1 - i][1]), 0);
    d.forEach((q, i) => pairs.push([q, m[back < ahead ? SAMPLES - 1 - i : i]]));
  });
  const place = fitPlacement(pairs);
  if (!place) return null;
  const fits = samples.every((d, k) => {
    const placed = placeAll(place, d);
    return Math.min(warp(placed, medians[k].samples).mean, warp(placed, medians[k].samples, true).mean) <= 0.5 * MATCH_LIMIT * S;
  });
  return fits ? place : null;
}

// A point ({x, y} or [x, y]) under a placement, as [x, y].
export function placePoint(place, p) {
  const [x, y] = toPair(p);
  return [place.u * x + place.tx, place.u * y + place.ty];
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

// Per letter of a word, its body: the strokes that are neither dots nor
// marks lying wholly above or below the rest of the letter (an accent, the
// cedilla). [{ letter, strokes: [indices] }]
function letterBodies(strokes, letters) {
  const by = new Map();
  letters.forEach((l, j) => { if (!strokes[j].dot) (by.get(l) || by.set(l, []).get(l)).push(j); });
  const out = [];
  for (const [letter, js] of by) {
    const body = js.filter((j) => {
      const others = js.filter((k) => k !== j);
      if (!others.length) return true;
      const top = Math.min(...others.map((k) => strokes[k].box.y0)), bottom = Math.max(...others.map((k) => strokes[k].box.y1));
      return !(strokes[j].box.y1 < top || strokes[j].box.y0 > bottom);
    });
    if (body.length) out.push({ letter, strokes: body });
  }
  return out;
}

// The letters' heights against the guide lines, as a teacher reads them: a
// letter that should stay within the x-height rises to the ascender line
// (an h written for an n), or one that should rise stays low (n for h);
// likewise below the base line (descenders). The drawing's vertical scale
// is fitted on its own (a word written wide is placed by its width), so
// the lines are where the learner's letters put them. A height is another
// letter's when it lies past the middle between the two lines and more
// than HEIGHT_MARGIN of their gap from the letter's own; a height near the
// middle gets the benefit of the doubt (a hand's wobble and overshoot reach
// about half the gap). Returns the indices of the strokes to name: the one
// that rose or sank too far, or the one that should have.
function letterHeights(reference, drawn, placed, match, warps, joined) {
  const { ascender, xHeight, baseline, descender } = reference.lines;
  const refs = reference.strokes;
  // y_ref = a y + b over the strokes paired one to one
  let n = 0, sq = 0, sp = 0, sqq = 0, sqp = 0;
  match.forEach((i, j) => {
    if (i < 0 || joined.has(j) || refs[j].dot || drawn[i].tap) return;
    const { fw, bw } = warps[j][i];
    const back = bw.mean < fw.mean;
    placed[i].samples.forEach((q, k) => {
      const p = refs[j].samples[back ? SAMPLES - 1 - k : k];
      n++; sq += q[1]; sp += p[1]; sqq += q[1] * q[1]; sqp += q[1] * p[1];
    });
  });
  let a = 1, b = 0;
  if (n >= 8) {
    const vq = sqq - (sq * sq) / n, cqp = sqp - (sq * sp) / n;
    if (vq > 0) a = clamp(cqp / vq, VERTICAL_RANGE[0], VERTICAL_RANGE[1]);
    b = (sp - a * sq) / n;
  }
  const upMid = (ascender + xHeight) / 2, upGap = HEIGHT_MARGIN * (xHeight - ascender);
  const downMid = (baseline + descender) / 2, downGap = HEIGHT_MARGIN * (descender - baseline);
  const out = [];
  for (const { strokes: body } of reference.bodies) {
    if (body.some((j) => match[j] < 0 || joined.has(j))) continue;
    let refTop = Infinity, refBottom = -Infinity, top = Infinity, bottom = -Infinity;
    let refTopAt = -1, refBottomAt = -1, topAt = -1, bottomAt = -1;
    for (const j of body) {
      const rb = refs[j].box;
      if (rb.y0 < refTop) { refTop = rb.y0; refTopAt = j; }
      if (rb.y1 > refBottom) { refBottom = rb.y1; refBottomAt = j; }
      for (const q of placed[match[j]].samples) {
        const y = a * q[1] + b;
        if (y < top) { top = y; topAt = j; }
        if (y > bottom) { bottom = y; bottomAt = j; }
      }
    }
    if (refTop <= xHeight + upGap && (refTop < upMid) !== (top < upMid) && Math.abs(top - refTop) >= upGap) {
      out.push(top < refTop ? topAt : refTopAt);
    }
    if (refBottom >= baseline - downGap && (refBottom > downMid) !== (bottom > downMid) && Math.abs(bottom - refBottom) >= downGap) {
      out.push(bottom > refBottom ? bottomAt : refBottomAt);
    }
  }
  return [...new Set(out)];
}
