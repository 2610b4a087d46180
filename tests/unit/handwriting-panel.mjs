// The tracing panel: synthetic pointer traces built from the reference
// medians themselves, judged by the stroke matcher as the practice canvases
// judge them (same sampling of pointer moves, same options at device pixel
// ratio 2). Shared by the panel test and bench/handwriting-panel.mjs.
import { prepareReference, judgeTrace } from '../../ui/src/handwriting/matcher.js';
import { samplePoints, judgeOptions } from '../../ui/src/handwriting/scoring.js';
import { kanaReference, wordReference, KANA_LOGICAL, WORD_LOGICAL } from '../../ui/src/handwriting/references.js';
import { resample, polylineLength, bounds } from '../../ui/src/handwriting/geometry.js';
import KANA from '../../ui/content/kana.json' with { type: 'json' };

export const SEED = 20240516;
export const RATIO = 2;
export const PANEL_WORDS = ['I', 'cat', 'book', 'Hello', 'house', 'water', 'merci', 'bonjour', 'fromage', 'friend'];

// Small deterministic generator (mulberry32).
export function rng(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// A hand tracing the median: pointer events every 3-8 units, a slow wobble
// across the line (up to 1.2 % of the size), a little tremor, and starts and
// ends a little short or long (up to 2 % of the size).
export function handTrace(median, size, rand) {
  const L = polylineLength(median);
  const n = Math.max(2, Math.ceil(L / (3 + rand() * 5)) + 1);
  const pts = resample(median, n);
  const amp = 0.012 * size;
  const f1 = 0.5 + rand(), f2 = 2 + rand() * 2, p1 = rand() * 6.28, p2 = rand() * 6.28;
  const out = pts.map((p, i) => {
    const a = pts[Math.max(0, i - 1)], b = pts[Math.min(n - 1, i + 1)];
    const tl = Math.hypot(b[0] - a[0], b[1] - a[1]) || 1;
    const nx = -(b[1] - a[1]) / tl, ny = (b[0] - a[0]) / tl;
    const t = i / (n - 1);
    const wobble = amp * (0.65 * Math.sin(6.283 * f1 * t + p1) + 0.35 * Math.sin(6.283 * f2 * t + p2));
    return [p[0] + nx * wobble + (rand() - 0.5) * 0.6, p[1] + ny * wobble + (rand() - 0.5) * 0.6];
  });
  const extend = (end, prev) => {
    const d = (rand() * 2 - 1) * 0.02 * size;
    const vx = end[0] - prev[0], vy = end[1] - prev[1];
    const l = Math.hypot(vx, vy) || 1;
    return [end[0] + (vx / l) * d, end[1] + (vy / l) * d];
  };
  out[0] = extend(out[0], out[1]);
  out[n - 1] = extend(out[n - 1], out[n - 2]);
  return out;
}

// The points the drawing surface keeps for a pointer path: the first, then
// each move cut into samples at most 6 units apart.
export function surfaceStroke(pointer) {
  const pts = [{ x: pointer[0][0], y: pointer[0][1] }];
  for (let i = 1; i < pointer.length; i++) {
    pts.push(...samplePoints(pts[pts.length - 1], { x: pointer[i][0], y: pointer[i][1] }));
  }
  return pts;
}

// A scribble over the box: `strokes` strokes through `points` random points each.
function scribble(box, rand, strokes, points) {
  const out = [];
  for (let s = 0; s < strokes; s++) {
    const p = [];
    for (let i = 0; i < points; i++) p.push([box.x0 + rand() * (box.x1 - box.x0), box.y0 + rand() * (box.y1 - box.y0)]);
    out.push(p);
  }
  return out;
}

export function panelItems() {
  return [
    ...KANA.map((r) => ({ name: r.char, kind: 'kana', ref: kanaReference(r.char), logical: KANA_LOGICAL, brush: 16 })),
    ...PANEL_WORDS.map((w) => ({ name: w, kind: 'word', ref: wordReference(w), logical: WORD_LOGICAL, brush: 12 })),
  ];
}

// Every case of one item: { faithful, backwards: [per stroke], swapped:
// [per adjacent pair], offset: [4 directions], scribble: [one stroke, many
// strokes], dot: [tap, tiny stroke] }, each a judgement (or null).
export function runItem(item, seed = SEED) {
  const rand = rng(seed ^ [...item.name].reduce((h, c) => Math.imul(h, 31) + c.codePointAt(0), 7));
  const ref = prepareReference(item.ref.strokes, item.ref.size);
  const opts = judgeOptions(item.brush, item.logical, item.logical * RATIO);
  const S = item.ref.size;
  const judge = (pointerStrokes) => judgeTrace(ref, pointerStrokes.map(surfaceStroke), opts);
  const medians = item.ref.strokes;
  // A dot (the dot of an i) is tapped, near its middle.
  const hand = () => medians.map((m, k) => (ref.strokes[k].dot
    ? [[m[0][0] + (m[m.length - 1][0] - m[0][0]) / 2 + (rand() - 0.5) * 0.02 * S, m[0][1] + (m[m.length - 1][1] - m[0][1]) / 2 + (rand() - 0.5) * 0.02 * S]]
    : handTrace(m, S, rand)));

  const faithful = judge(hand());
  // Every stroke but a dot, drawn backwards in turn.
  const backwards = medians.map((_, k) => (ref.strokes[k].dot ? undefined
    : judge(hand().map((s, i) => (i === k ? s.slice().reverse() : s)))));
  const swapped = medians.slice(1).map((_, k) => {
    const t = hand();
    [t[k], t[k + 1]] = [t[k + 1], t[k]];
    return judge(t);
  });
  const offset = [[1, 0], [0, 1], [-1, 0], [0, -1]].map(([dx, dy]) =>
    judge(hand().map((s) => s.map(([x, y]) => [x + dx * 0.1 * S, y + dy * 0.1 * S]))));
  const all = bounds(medians.flat());
  const box = { x0: all.x0 - 0.05 * S, y0: all.y0 - 0.05 * S, x1: all.x1 + 0.05 * S, y1: all.y1 + 0.05 * S };
  const scribbles = [judge(scribble(box, rand, 1, 40)), judge(scribble(box, rand, 12, 6))];
  const c = medians[0][0];
  const dot = [judge([[c]]), judge([[c, [c[0] + 1.5, c[1]]]])];
  return { faithful, backwards, swapped, offset, scribble: scribbles, dot };
}

// Whether an item's cases meet the panel's required outcomes; returns the
// list of failures (empty when all hold).
export function checkItem(item, out) {
  const fails = [];
  const stars = (r) => (r ? r.stars : null);
  if (stars(out.faithful) !== 3) fails.push(`faithful: ${stars(out.faithful)} stars (${out.faithful && out.faithful.score})`);
  out.backwards.forEach((r, k) => {
    if (r === undefined) return; // a dot
    if (!r || r.stars > 2) fails.push(`stroke ${k + 1} backwards: ${stars(r)} stars`);
    else if (!r.strokes[k].faults.includes('direction')) fails.push(`stroke ${k + 1} backwards not named (${JSON.stringify(r.strokes.map((s) => s.faults))})`);
  });
  out.swapped.forEach((r, k) => { if (!r || r.stars > 2) fails.push(`strokes ${k + 1}/${k + 2} swapped: ${stars(r)} stars`); });
  out.offset.forEach((r, k) => { if (!r || r.stars < 1 || r.stars > 2) fails.push(`offset ${k}: ${stars(r)} stars (${r && r.score})`); });
  out.scribble.forEach((r, k) => { if (!r || r.stars !== 0) fails.push(`scribble ${k}: ${stars(r)} stars (${r && r.score})`); });
  out.dot.forEach((r, k) => { if (r !== null) fails.push(`dot ${k}: scored ${r.score}`); });
  return fails;
}
