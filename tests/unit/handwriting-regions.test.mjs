import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  inkMaskFromRGBA, countInk, computeStartPoint, nearestUnclaimedInk, bfsRegion,
  getDirectionVector, sortPixelsByDirection, buildStrokeRegions, findAnyUnclaimedInk,
} from '../../ui/src/handwriting/regions.js';
import { timelineWalk, timelineTotal } from '../../ui/src/handwriting/timeline.js';
import { paintStrokeFrame } from '../../ui/src/handwriting/frame.js';

// Mask from rows of '#' (ink) and '.', on a square grid.
function maskOf(rows) {
  const g = Math.max(rows.length, ...rows.map((r) => r.length));
  const rgba = new Uint8ClampedArray(g * g * 4);
  rows.forEach((row, y) => [...row].forEach((c, x) => { if (c === '#') rgba[(y * g + x) * 4 + 3] = 255; }));
  return { ...inkMaskFromRGBA(rgba, g, 80), g };
}

const stroke = (type, direction_en) => ({ type, direction_en });
const char = (...strokes) => ({ char: 'x', strokes });

test('ink mask: alpha threshold and bounding box, empty glyph gives an empty box', () => {
  const rgba = new Uint8ClampedArray(4 * 4 * 4);
  rgba[(1 * 4 + 2) * 4 + 3] = 81;
  rgba[(2 * 4 + 1) * 4 + 3] = 80; // not above the threshold
  rgba[(3 * 4 + 3) * 4 + 3] = 255;
  const { mask, bbox } = inkMaskFromRGBA(rgba, 4, 80);
  assert.equal(countInk(mask), 2);
  assert.deepEqual(bbox, { minX: 2, minY: 1, maxX: 3, maxY: 3 });
  const empty = inkMaskFromRGBA(new Uint8ClampedArray(64), 4, 80);
  assert.deepEqual(empty.bbox, { minX: 4, minY: 4, maxX: 1, maxY: 1 });
  assert.equal(findAnyUnclaimedInk(empty.mask, new Uint8Array(16), empty.bbox, 4), -1);
});

test('targets: a share of the unclaimed ink rounded up, the last stroke takes the rest', () => {
  for (const [T, want] of [[100, [34, 33, 33]], [101, [34, 34, 33]], [7, [3, 2, 2]]]) {
    const g = T + 2;
    const rgba = new Uint8ClampedArray(g * g * 4);
    for (let x = 1; x <= T; x++) rgba[(5 * g + x) * 4 + 3] = 255;
    const { mask, bbox } = inkMaskFromRGBA(rgba, g, 80);
    const h = stroke('horizontal', 'Left to right');
    const regions = buildStrokeRegions(char(h, h, h), mask, bbox, g);
    assert.deepEqual(regions.map((r) => r.total), want, `T=${T}`);
    // left to right along the line, no overlap
    const all = regions.flatMap((r) => r.pixels);
    assert.equal(new Set(all).size, T);
    assert.deepEqual(all, [...all].sort((a, b) => a - b));
  }
});

test('every ink pixel ends in exactly one region, disconnected parts go to the last stroke', () => {
  const { mask, bbox, g } = maskOf([
    '##....#.',
    '##....#.',
    '......#.',
    '.#......',
    '........',
    '...###..',
    '........',
    '#.......',
  ]);
  for (const strokes of [
    [stroke('curve', 'Curve')],
    [stroke('horizontal', 'Left to right'), stroke('vertical', 'Top to bottom')],
    [stroke('diagonal', 'Top-right to bottom-left'), stroke('vertical', 'Top to bottom'), stroke('curve', 'x')],
  ]) {
    const regions = buildStrokeRegions(char(...strokes), mask, bbox, g);
    assert.equal(regions.length, strokes.length);
    const all = regions.flatMap((r) => r.pixels);
    assert.equal(all.length, countInk(mask));
    assert.equal(new Set(all).size, all.length);
    for (const p of all) assert.equal(mask[p], 1);
    for (const r of regions) assert.equal(r.total, r.pixels.length);
  }
});

test('a one-stroke character takes every pixel, leftovers sorted per part after the main part', () => {
  const { mask, bbox, g } = maskOf([
    '...#....',
    '...#....',
    '........',
    '#......#',
  ]);
  const [r] = buildStrokeRegions(char(stroke('curve', 'Curve down')), mask, bbox, g);
  // main part from the top middle, then the part found first in scan order, then the next
  assert.deepEqual(r.pixels, [3, 11, 24, 31]);
});

test('little ink leaves later strokes empty', () => {
  const { mask, bbox, g } = maskOf(['....', '.##.', '....', '....']);
  const v = stroke('vertical', 'Top to bottom');
  const regions = buildStrokeRegions(char(v, v, v, v), mask, bbox, g);
  assert.deepEqual(regions.map((r) => r.total), [1, 1, 0, 0]);
  assert.equal(regions[2].start, null);
});

test('start points: anchor by type and reading, nearest unclaimed ink, first in scan order on ties', () => {
  // ink rectangle x 2..7, y 1..4 on a 10 grid: cx = 4.5, cy = 2.5
  const rows = Array.from({ length: 10 }, (_, y) => (y >= 1 && y <= 4 ? '..######..' : '..........'));
  const { mask, bbox, g } = maskOf(rows);
  const claimed = new Uint8Array(g * g);
  const cases = [
    [stroke('horizontal', 'Right to left'), [7, 1]],
    [stroke('horizontal', 'Left to right'), [2, 1]],
    [stroke('horizontal', 'Left to right, then right again'), [2, 1]],
    [stroke('vertical', 'Bottom to top'), [4, 4]],
    [stroke('vertical', 'Top to bottom'), [4, 1]],
    [stroke('vertical', 'Down from the top, ending at the bottom'), [4, 1]],
    [stroke('vertical', 'From the bottom up to the top'), [4, 4]],
    [stroke('diagonal', 'Top-right to bottom-left'), [7, 1]],
    [stroke('diagonal', 'Top-left to bottom-right'), [2, 1]],
    [stroke('curve', 'Right to left'), [4, 1]],
    [{ type: 'horizontal' }, [2, 1]],
  ];
  for (const [s, [x, y]] of cases) {
    const p = computeStartPoint(s, mask, claimed, bbox, g);
    assert.deepEqual([p.x, p.y], [x, y], `${s.type} ${s.direction_en}`);
  }
  claimed[1 * g + 2] = 1;
  assert.equal(nearestUnclaimedInk(mask, claimed, bbox, g, 2, 1), 1 * g + 3);
  claimed.fill(1);
  assert.equal(computeStartPoint(cases[0][0], mask, claimed, bbox, g), null);
});

test('bfsRegion: neighbour order, passes through claimed ink, no wrap-around at the edges', () => {
  const { mask, g } = maskOf(['###', '###', '###']);
  const order = bfsRegion(mask, new Uint8Array(9), 4, 9, g).pixels;
  assert.deepEqual(order, [4, 0, 1, 2, 3, 5, 6, 7, 8]);

  const line = maskOf(['.#...', '.#...', '.#...', '.#...', '.#...']);
  const claimed = new Uint8Array(25);
  claimed[2 * 5 + 1] = 1;
  const r = bfsRegion(line.mask, claimed, 1, 10, 5);
  assert.deepEqual(r.pixels, [1, 6, 16, 21]);
  assert.equal(r.end, 21);

  const edge = maskOf(['...#', '#...', '....', '....']);
  assert.deepEqual(bfsRegion(edge.mask, new Uint8Array(16), 3, 10, 4).pixels, [3]);
  // target reached: stops taking
  assert.equal(bfsRegion(mask, new Uint8Array(9), 4, 3, g).pixels.length, 3);
});

test('direction vectors by type and reading', () => {
  const bbox = { minX: 0, minY: 0, maxX: 3, maxY: 4 };
  const cases = [
    ['horizontal', 'Right to left', [-1, 0]],
    ['horizontal', 'Left to right', [1, 0]],
    ['vertical', 'Bottom to top', [0, -1]],
    ['vertical', 'Top to bottom', [0, 1]],
    ['diagonal', 'Top-right to bottom-left', [-0.6, 0.8]],
    ['diagonal', 'Top-left to bottom-right', [0.6, 0.8]],
    ['curve', 'Right to left', [0, 1]],
  ];
  for (const [type, text, [x, y]] of cases) {
    const v = getDirectionVector(stroke(type, text), bbox);
    assert.ok(Math.abs(v.x - x) < 1e-12 && Math.abs(v.y - y) < 1e-12, `${type} ${text}`);
  }
  const flat = getDirectionVector(stroke('diagonal', 'x'), { minX: 2, minY: 2, maxX: 2, maxY: 2 });
  assert.deepEqual(flat, { x: 0, y: 0 });
});

test('sortPixelsByDirection is stable, also where floating-point noise splits equal projections', () => {
  const g = 10;
  const at = (x, y) => y * g + x;
  const px = [at(3, 0), at(1, 2), at(1, 0), at(3, 1), at(0, 5)];
  assert.deepEqual(sortPixelsByDirection(px, { x: 0, y: 0 }, { x: 1, y: 0 }, g),
    [at(0, 5), at(1, 2), at(1, 0), at(3, 0), at(3, 1)]);
  // 4 * 0.6 and 3 * 0.8 are both 2.4 but differ in floating point
  const dir = getDirectionVector(stroke('diagonal', 'x'), { minX: 0, minY: 0, maxX: 3, maxY: 4 });
  for (const list of [[at(0, 3), at(4, 0)], [at(4, 0), at(0, 3)]]) {
    assert.deepEqual(sortPixelsByDirection(list, { x: 0, y: 0 }, dir, g), list);
  }
  const input = [at(2, 2), at(0, 0)];
  sortPixelsByDirection(input, { x: 0, y: 0 }, { x: 0, y: 1 }, g);
  assert.deepEqual(input, [at(2, 2), at(0, 0)], 'the input is not changed');
});

test('timeline walk: stroke times, pauses after all strokes but the last, the end', () => {
  assert.equal(timelineTotal(3, 1300, 400), 4700);
  assert.equal(timelineTotal(2, 600, 150), 1350);
  assert.equal(timelineTotal(0, 600, 150), 0);
  const cases = [
    [0, 0, 0], [650, 0, 0.5], [1299, 0, 1299 / 1300], [1300, 0, 1], [1699, 0, 1],
    [1700, 1, 0], [3000, 1, 1], [3400, 2, 0], [4699, 2, 1299 / 1300],
  ];
  for (const [t, s, p] of cases) {
    const w = timelineWalk(t, 3, 1300, 400);
    assert.deepEqual([w.stroke, w.progress, w.done], [s, p, false], `t=${t}`);
  }
  assert.deepEqual(timelineWalk(4700, 3, 1300, 400), { stroke: 2, progress: 1, done: true });
  assert.deepEqual(timelineWalk(1349, 2, 600, 150).stroke, 1);
  assert.equal(timelineWalk(1350, 2, 600, 150).done, true);
});

test('frame: finished regions whole, the active one its first k pixels, frontier only mid-stroke', () => {
  const regions = [
    { pixels: [0, 1, 2, 3], total: 4 },
    { pixels: [8, 7, 6, 5, 4], total: 5 },
    { pixels: [], total: 0 },
  ];
  const DONE = [1, 2, 3], INK = [200, 57, 44];
  const paint = (s, p) => {
    const data = new Uint8ClampedArray(9 * 4);
    const f = paintStrokeFrame(data, regions, s, p, DONE, INK);
    const cells = [];
    for (let i = 0; i < 9; i++) cells.push(data[i * 4 + 3] ? (data[i * 4] === 200 ? 'a' : 'd') : '.');
    return [cells.join(''), f];
  };
  assert.deepEqual(paint(0, 0), ['.........', -1]);
  assert.deepEqual(paint(0, 0.01), ['a........', 0], 'at least one pixel');
  assert.deepEqual(paint(1, 0.5), ['dddd...aa', 7], 'floor(0.5 * 5) = 2 pixels');
  assert.deepEqual(paint(1, 0.99), ['dddd.aaaa', 5]);
  assert.deepEqual(paint(1, 1), ['ddddaaaaa', -1]);
  assert.deepEqual(paint(2, 0.5), ['ddddddddd', -1], 'an empty region paints nothing');
  assert.deepEqual(paint(3, 1), ['ddddddddd', -1], 'past the last region all finished');
});

// The split written plainly from the public steps, for comparison with the
// optimised build on random glyph-like masks.
function referenceRegions(strokes, mask, bbox, g) {
  const claimed = new Uint8Array(g * g);
  const T = countInk(mask);
  let R = strokes.length, claimedCount = 0;
  return strokes.map((s, si) => {
    const last = si === strokes.length - 1;
    const start = computeStartPoint(s, mask, claimed, bbox, g);
    let pixels = [];
    if (start) {
      const target = last ? T : Math.ceil((T - claimedCount) / R);
      const grown = bfsRegion(mask, claimed, start.index, target, g).pixels;
      claimedCount += grown.length;
      const dir = getDirectionVector(s, bbox);
      pixels = sortPixelsByDirection(grown, start, dir, g);
      for (let rest; last && (rest = findAnyUnclaimedInk(mask, claimed, bbox, g)) >= 0;) {
        const part = bfsRegion(mask, claimed, rest, T, g).pixels;
        if (!part.length) break;
        pixels.push(...sortPixelsByDirection(part, start, dir, g));
      }
    }
    R--;
    return { pixels, total: pixels.length, start };
  });
}

test('stroke regions equal the plain step-by-step split on random glyph-like masks', () => {
  const kinds = [
    stroke('horizontal', 'Left to right'), stroke('horizontal', 'Right to left'), stroke('vertical', 'Top to bottom'),
    stroke('vertical', 'Bottom to top'), stroke('diagonal', 'Top right to bottom left'), stroke('diagonal', 'Top left to bottom right'),
    stroke('curve', 'Curve down'),
  ];
  // [seed, grid, thick random walks, specks]; the large grid gives diagonal
  // keys that need three radix passes, grid edges exercise the bounds checks,
  // and a smaller glyph after a larger one on the same grid reuses the buffers
  for (const [seed0, g, walks, specks, margin] of [[1, 48, 2, 5, 1], [2, 96, 4, 30, 2], [7, 96, 2, 5, 30], [3, 160, 6, 80, 3], [4, 64, 3, 0, 0], [5, 200, 5, 200, 1], [6, 1100, 1, 20, 1]]) {
    let seed = seed0;
    const rand = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
    const ri = (a, b) => a + Math.floor(rand() * (b - a + 1));
    const rgba = new Uint8ClampedArray(g * g * 4);
    const put = (x, y) => { if (x >= margin && y >= margin && x < g - margin && y < g - margin) rgba[(y * g + x) * 4 + 3] = 255; };
    for (let w = 0; w < walks; w++) {
      let x = ri(0, g - 1), y = ri(0, g - 1);
      const r = ri(0, 3);
      for (let step = 0; step < g * 2; step++) {
        for (let yy = -r; yy <= r; yy++) for (let xx = -r; xx <= r; xx++) put(x + xx, y + yy);
        x = Math.min(g - 1, Math.max(0, x + ri(-1, 1) + (w & 1)));
        y = Math.min(g - 1, Math.max(0, y + ri(-1, 1) + 1 - (w & 1)));
      }
    }
    if (g === 1100) for (let i = 1; i < g - 1; i++) { put(i, i); put(i + 1, i); }
    for (let k = 0; k < specks; k++) put(ri(0, g - 1), ri(0, g - 1));
    const { mask, bbox } = inkMaskFromRGBA(rgba, g, 80);
    for (let n = 1; n <= 4; n++) {
      const strokes = Array.from({ length: n }, () => kinds[ri(0, kinds.length - 1)]);
      const got = buildStrokeRegions(char(...strokes), mask, bbox, g);
      assert.deepEqual(got, referenceRegions(strokes, mask, bbox, g), `seed ${seed0}, ${n} strokes`);
      assert.equal(got.reduce((a, r) => a + r.total, 0), countInk(mask));
    }
  }
});
