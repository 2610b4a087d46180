// The stroke matcher on small hand-made references, the distances,
// assignment and sequence helpers it rests on, and path flattening.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  prepareReference, judgeTrace, assign, longestIncreasing, starsForScore, distanceToReference, warp, warpBound,
  partialPlacement, placePoint,
} from '../../ui/src/handwriting/matcher.js';
import { flattenPath, polylineLength, resample, bounds } from '../../ui/src/handwriting/geometry.js';
import { wordReference } from '../../ui/src/handwriting/references.js';

// A plus sign in a 100-unit box: a horizontal (left to right), then a
// vertical (top to bottom); and a dot below it.
const H = [[10, 50], [90, 50]];
const V = [[50, 10], [50, 90]];
const plus = prepareReference([H, V], 100);
const dense = (line) => resample(line, 30);
const rev = (line) => line.slice().reverse();
const shift = (line, dx, dy) => line.map(([x, y]) => [x + dx, y + dy]);
const faults = (r) => r.strokes.map((s) => s.faults.join('+') || 'ok');

const scaleAbout = (line, k, c = 50) => line.map(([x, y]) => [c + (x - c) * k, c + (y - c) * k]);

test('judging a plus sign: placement is free, each mistake is named and keeps the stars down', () => {
  const cases = [
    // name, drawn strokes, faults per reference stroke, extra strokes, stars (or [least, most])
    ['traced', [dense(H), dense(V)], ['ok', 'ok'], 0, 3],
    ['the whole plus a fifth to the side', [dense(shift(H, 20, 15)), dense(shift(V, 20, 15))], ['ok', 'ok'], 0, 3],
    ['the whole plus at 65 % size', [dense(scaleAbout(H, 0.65)), dense(scaleAbout(V, 0.65))], ['ok', 'ok'], 0, 3],
    ['the whole plus at 120 % size, off-centre', [dense(shift(scaleAbout(H, 1.2), -8, 6)), dense(shift(scaleAbout(V, 1.2), -8, 6))], ['ok', 'ok'], 0, 3],
    ['vertical backwards', [dense(H), dense(rev(V))], ['ok', 'direction'], 0, 2],
    ['drawn in the wrong order', [dense(V), dense(H)], ['order', 'ok'], 0, 2],
    ['vertical missing', [dense(H)], ['ok', 'missing'], 0, 1],
    ['an extra stroke', [dense(H), dense(V), dense([[10, 10], [30, 30]])], ['ok', 'ok'], 1, 1],
    ['one pen path for both', [dense([...H, ...V])], ['joined', 'joined'], 0, [0, 1]],
    ['vertical a third to the side of the horizontal', [dense(H), dense(shift(V, 33, 0))], null, null, [0, 1]],
    ['a T instead of a plus', [dense(shift(H, 0, -40)), dense(V)], null, null, [0, 1]],
    ['two strokes scrawled back and forth', [dense([[10, 50], [90, 50], [10, 50], [90, 50]]), dense([[50, 10], [50, 90], [50, 10]])], ['shape', 'shape'], 0, 0],
    ['scribbled far away', [dense([[300, 300], [400, 380], [310, 390]])], null, null, 0],
  ];
  for (const [name, drawn, want, extra, stars] of cases) {
    const r = judgeTrace(plus, drawn);
    if (want) assert.deepEqual(faults(r), want, name);
    if (extra !== null) assert.equal(r.extra.length, extra, name);
    const [lo, hi] = Array.isArray(stars) ? stars : [stars, stars];
    assert.ok(r.stars >= lo && r.stars <= hi, `${name}: ${r.stars} stars, score ${r.score} ${JSON.stringify(faults(r))}`);
    assert.equal(r.stars, starsForScore(r.score), name);
  }
  const traced = judgeTrace(plus, [dense(H), dense(V)]);
  assert.equal(traced.score, 100);
  assert.deepEqual(traced.measures, { shape: 100, strokes: 2, total: 2, inTurn: 2 });
  assert.deepEqual(traced.strokes.map((s) => s.drawn), [0, 1]);
  const backwards = judgeTrace(plus, [dense(H), dense(rev(V))]);
  assert.deepEqual(backwards.measures, { shape: 100, strokes: 2, total: 2, inTurn: 1 });
  const joined = judgeTrace(plus, [dense([...H, ...V])]);
  assert.deepEqual([joined.measures.strokes, joined.measures.inTurn], [0, 0]);
});

test('placement keeps its bounds: a drawing far too small is not blown up to fit', () => {
  for (const [k, ok] of [[0.6, true], [1.3, true], [0.3, false], [2, false]]) {
    const r = judgeTrace(plus, [dense(scaleAbout(H, k)), dense(scaleAbout(V, k))]);
    assert.equal(r.stars === 3, ok, `size ${k}: ${r.score}`);
  }
});

test('warping and Fréchet distances of point lists', () => {
  const line = resample([[0, 0], [10, 0]], 11);
  const cases = [
    // a, b, reversed, mean, peak
    [line, line, false, 0, 0],
    [line, line, true, null, 10],
    [resample([[0, 1], [10, 1]], 11), line, false, 1, 1],
    [resample([[0, 0], [10, 0], [0, 0], [10, 0]], 31), line, false, null, 5],
  ];
  for (const [a, b, reversed, mean, peak] of cases) {
    const w = warp(a, b, reversed);
    if (mean !== null) assert.ok(Math.abs(w.mean - mean) < 1e-9, `mean ${w.mean}`);
    assert.ok(Math.abs(w.peak - peak) < 1e-9, `peak ${w.peak}`);
  }
  // back and forth: a small mean gap hides it, the Fréchet distance does not
  const zigzag = warp(resample([[0, 0], [10, 0], [0, 0], [10, 0]], 31), line);
  assert.ok(zigzag.mean < 2.5 && zigzag.peak >= 5);
  // the cheap bound that spares far pairs never exceeds the warping distance
  let seed = 11;
  const rand = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
  const line3 = () => { const s = resample(Array.from({ length: 4 }, () => [rand() * 100, rand() * 100]), 16); return { samples: s, box: bounds(s) }; };
  for (let k = 0; k < 200; k++) {
    const a = line3(), b = line3();
    assert.ok(warpBound(a, b) <= warp(a.samples, b.samples).mean + 1e-9);
  }
});

test('taps and tiny strokes are nothing drawn; a tap can stand for a dot', () => {
  assert.equal(judgeTrace(plus, []), null);
  assert.equal(judgeTrace(plus, [[[50, 50]]]), null, 'a tap');
  assert.equal(judgeTrace(plus, [[[50, 50], [51, 50]]]), null, 'shorter than a tap');
  assert.equal(judgeTrace(plus, [dense([[40, 50], [44, 50]])], { minLength: 5 }), null, 'less travel than the minimum');
  assert.notEqual(judgeTrace(plus, [dense([[40, 50], [46, 50]])], { minLength: 5 }), null);
  // {x, y} points as the drawing surface records them work the same
  const asObjects = [dense(H), dense(V)].map((s) => s.map(([x, y]) => ({ x, y })));
  assert.deepEqual(judgeTrace(plus, asObjects), judgeTrace(plus, [dense(H), dense(V)]));

  // an i: stem, then its dot
  const i = prepareReference([[[50, 40], [50, 90]], [[50, 20], [50, 22]]], 100);
  const stem = dense([[50, 40], [50, 90]]);
  assert.deepEqual(faults(judgeTrace(i, [stem, [[51, 21]]])), ['ok', 'ok'], 'dot tapped');
  assert.deepEqual(faults(judgeTrace(i, [stem, [[51, 21]], [[90, 90]]])), ['ok', 'ok'], 'a stray tap is ignored');
  assert.deepEqual(faults(judgeTrace(i, [stem])), ['ok', 'missing']);
  assert.equal(judgeTrace(i, [[[51, 21]]]), null, 'the dot alone is nothing drawn');
});

test('the judgement depends on shape relative to size, not on the units', () => {
  const scale = (lines, k) => lines.map((l) => l.map(([x, y]) => [x * k, y * k]));
  const drawn = [dense(shift(H, 3, 6)), dense(rev(shift(V, 8, 0)))];
  const base = judgeTrace(plus, drawn);
  const big = judgeTrace(prepareReference(scale([H, V], 4), 400), scale(drawn, 4));
  assert.deepEqual(big.strokes.map((s) => [s.faults, s.quality.toFixed(9)]), base.strokes.map((s) => [s.faults, s.quality.toFixed(9)]));
  assert.deepEqual([big.score, big.measures], [base.score, base.measures]);
  // a floor widens full marks for small characters: a bump a fifth of the
  // size high in the horizontal
  const bumped = [dense([[10, 50], [42, 50], [50, 30], [58, 50], [90, 50]]), dense(V)];
  const near = judgeTrace(plus, bumped);
  const floored = judgeTrace(plus, bumped, { floor: 25 });
  assert.ok(floored.score > near.score, `${floored.score} > ${near.score}`);
  assert.equal(floored.score, 100);
});

test('distance to the reference is to the nearest median', () => {
  for (const [p, d] of [[[50, 50], 0], [[70, 40], 10], [[95, 50], 5], [[0, 0], Math.hypot(10, 50) < Math.hypot(50, 10) ? Math.hypot(10, 50) : Math.hypot(50, 10)]]) {
    assert.ok(Math.abs(distanceToReference(plus, p) - d) < 1e-9, String(p));
  }
});

// All assignments of rows to distinct columns, for comparison.
function bruteAssign(cost) {
  const n = cost.length, m = cost[0].length;
  let best = Infinity;
  const walk = (i, used, sum) => {
    if (i === n) { best = Math.min(best, sum); return; }
    for (let j = 0; j < m; j++) if (!used.has(j)) { used.add(j); walk(i + 1, used, sum + cost[i][j]); used.delete(j); }
  };
  walk(0, new Set(), 0);
  return best;
}

test('assignment finds the least total cost, rows to distinct columns', () => {
  let seed = 5;
  const rand = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
  for (const [n, m] of [[1, 1], [2, 3], [3, 3], [4, 6], [5, 5], [3, 7]]) {
    for (let k = 0; k < 5; k++) {
      const cost = Array.from({ length: n }, () => Array.from({ length: m }, () => Math.round(rand() * 100)));
      const cols = assign(cost);
      assert.equal(new Set(cols).size, n);
      assert.equal(cols.reduce((s, c, i) => s + cost[i][c], 0), bruteAssign(cost), JSON.stringify(cost));
    }
  }
  assert.deepEqual(assign([]), []);
});

test('longest increasing run', () => {
  for (const [seq, want] of [[[0, 1, 2], [0, 1, 2]], [[1, 0, 2, 3], 3], [[3, 2, 1], 1], [[], 0], [[0, 3, 1, 2], [0, 2, 3]]]) {
    const got = longestIncreasing(seq);
    if (Array.isArray(want)) assert.deepEqual(got, want, JSON.stringify(seq));
    else assert.equal(got.length, want, JSON.stringify(seq));
    for (let k = 1; k < got.length; k++) assert.ok(got[k] > got[k - 1] && seq[got[k]] > seq[got[k - 1]]);
  }
});

test('path data flattens into polylines of the right length', () => {
  const cases = [
    ['M 10 10 L 40 10 L 40 50', 70],
    ['m10 10l30 0 0 40', 70],
    ['M 0 0 Q 50 0 50 50', null],
    ['M 0 0 C 0 30 30 60 60 60 Z', null],
    ['M 0 0 H 20 V 20 h -20 z', 80],
  ];
  for (const [d, len] of cases) {
    const lines = flattenPath(d);
    assert.equal(lines.length, 1, d);
    if (len !== null) assert.ok(Math.abs(polylineLength(lines[0]) - len) < 1e-9, d);
  }
  // a quarter-circle-like curve lies between its chord and its control polygon
  const q = polylineLength(flattenPath('M 0 0 Q 50 0 50 50')[0]);
  assert.ok(q > Math.hypot(50, 50) && q < 100);
  assert.deepEqual(flattenPath('M 1 2 Q 3 4 5 6').flat().at(-1), [5, 6]);
  assert.deepEqual(flattenPath('M 0 0 L 10 0 M 20 0 L 30 0').length, 2);
  assert.deepEqual(flattenPath('garbage'), []);
});

test("a word's letters against its guide lines: an ascender or descender added or left out is another letter", () => {
  // "hop" on the word canvas: h rises to the ascender line, o stays within
  // the x-height, p goes down to the descender line.
  const ref = wordReference('hop');
  const judge = prepareReference(ref.strokes, ref.size, ref.letters, ref.lines);
  const unit = ref.size / 100; // one unit of the letter box
  const [xh, base] = [ref.lines.xHeight, ref.lines.baseline];
  // stroke `j` of `strokes` with its top end (or bottom end) moved to y
  const moveEnd = (strokes, j, y, end = 'top') => strokes.map((s, k) => {
    if (k !== j) return s;
    const at = end === 'top' ? (s[0][1] < s.at(-1)[1] ? 0 : s.length - 1) : (s[0][1] > s.at(-1)[1] ? 0 : s.length - 1);
    return s.map((p, i) => (i === at ? [p[0], y] : p));
  });
  const wide = (strokes, k) => {
    const b = bounds(strokes.flat()), cx = (b.x0 + b.x1) / 2;
    return strokes.map((s) => s.map(([x, y]) => [cx + (x - cx) * k, y]));
  };
  const cases = [
    // name, drawn, letters named, stars [least, most]
    ['as given', ref.strokes, [], [3, 3]],
    ['written 120 % wide', wide(ref.strokes, 1.2), [], [2, 3]],
    ['h without its ascender (n)', moveEnd(ref.strokes, 0, xh), [0], [0, 1]],
    ['p without its descender', moveEnd(ref.strokes, 3, base, 'bottom'), [2], [0, 1]],
    ['h whose ascender rises six tenths of the way only', moveEnd(ref.strokes, 0, xh - 6 * unit), [], [3, 3]],
    ['h whose ascender rises three tenths of the way only', moveEnd(ref.strokes, 0, xh - 3 * unit), [0], [0, 1]],
  ];
  const nop = wordReference('nop');
  cases.push(['an ascender where n is asked', null, [0], [0, 1]]);
  for (const [name, drawn, named, [lo, hi]] of cases) {
    const r = drawn ? judgeTrace(judge, drawn) : judgeTrace(prepareReference(nop.strokes, nop.size, nop.letters, nop.lines), ref.strokes);
    const faulty = r.letters.filter((l) => l.faulty).map((l) => l.index);
    assert.deepEqual(faulty, named, `${name}: ${r.score} ${JSON.stringify(faults(r))}`);
    assert.ok(r.stars >= lo && r.stars <= hi, `${name}: ${r.stars} stars, ${r.score}`);
  }
  // the stroke named is the one that should rise: the stem of the h
  assert.deepEqual(faults(judgeTrace(judge, moveEnd(ref.strokes, 0, xh))), ['shape', 'ok', 'ok', 'ok', 'ok']);
  // an n whose stem starts 4 units above the x-height (four tenths of the
  // way to the ascender line) is still an n
  const r = judgeTrace(prepareReference(nop.strokes, nop.size, nop.letters, nop.lines), moveEnd(nop.strokes, 0, xh - 4 * unit));
  assert.deepEqual(r.letters.filter((l) => l.faulty), [], `${r.score} ${JSON.stringify(faults(r))}`);
});

test('a drawing in progress is placed by its finished strokes, or not at all while they tell too little', () => {
  const near = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]) < 0.5;
  const cases = [
    // name, finished strokes, where [10, 50] of the drawing lands (null: no placement)
    ['nothing drawn', [], null],
    ['the horizontal in place', [dense(H)], [10, 50]],
    ['the horizontal a fifth to the side and lower', [dense(shift(H, 20, 15))], [-10, 35]],
    ['the horizontal backwards, in place', [dense(rev(H))], [10, 50]],
    ['the horizontal at 65 % size', [dense(scaleAbout(H, 0.65))], [50 + (10 - 50) / 0.65, 50]],
    ['the vertical first: another shape', [dense(V)], null],
    ['more strokes than the character has', [dense(H), dense(V), dense(H)], null],
  ];
  for (const [name, strokes, at] of cases) {
    const pl = partialPlacement(plus, strokes);
    if (at === null) assert.equal(pl, null, name);
    else assert.ok(pl && near(placePoint(pl, [10, 50]), at), `${name}: ${JSON.stringify(pl)}`);
  }
  // the vertical drawn where the horizontal so placed puts it is on the path
  const pl = partialPlacement(plus, [dense(shift(H, 20, 15))]);
  assert.ok(distanceToReference(plus, placePoint(pl, { x: 70, y: 40 })) < 1);
  // a first stroke spanning too little of the character says nothing of its size
  const tick = prepareReference([[[45, 50], [60, 50]], V], 100);
  assert.equal(partialPlacement(tick, [dense([[45, 50], [60, 50]])]), null);
});
