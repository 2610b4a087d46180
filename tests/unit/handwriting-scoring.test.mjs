import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  dilate, computeScore, starsForScore, checkPatch, isOnGuide, samplePoints, offPathStep,
  pickFontSize, alphaMask,
} from '../../ui/src/handwriting/scoring.js';

function bruteDilate(mask, w, h, r) {
  const out = new Uint8Array(w * h);
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {
    let v = 0;
    for (let yy = Math.max(0, y - r); yy <= Math.min(h - 1, y + r) && !v; yy++)
      for (let xx = Math.max(0, x - r); xx <= Math.min(w - 1, x + r); xx++) if (mask[yy * w + xx]) { v = 1; break; }
    out[y * w + x] = v;
  }
  return out;
}

test('dilate matches a square scan, edges clipped, for several radii and densities', () => {
  let seed = 7;
  const rand = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
  for (const [w, h, r, density] of [[17, 11, 0, 0.1], [17, 11, 1, 0.05], [23, 19, 3, 0.02], [12, 30, 5, 0.01], [9, 9, 20, 0.02], [16, 16, 2, 0],
    // widths divisible by 4 (four columns counted per word), sparse rows, windows near the byte limit and past it
    [24, 20, 3, 0.02], [32, 40, 9, 0.004], [40, 36, 36, 0.002], [44, 60, 1, 0.3], [8, 140, 127, 0.01], [8, 12, 130, 0.05], [28, 28, 4, 0]]) {
    const mask = new Uint8Array(w * h).map(() => (rand() < density ? 1 : 0));
    assert.deepEqual(dilate(mask, w, h, r), bruteDilate(mask, w, h, r), `${w}x${h} r=${r}`);
  }
});

// RGBA ink data with alpha 255 at the given indices.
function ink(n, indices) {
  const d = new Uint8ClampedArray(n * 4);
  for (const i of indices) d[i * 4 + 3] = 255;
  return d;
}
const range = (a, b) => Array.from({ length: b - a }, (_, i) => a + i);

test('computeScore: no score without masks or with under 50 ink pixels', () => {
  const n = 400;
  const guide = new Uint8Array(n).fill(1, 0, 100);
  const dil = new Uint8Array(n).fill(1, 0, 200);
  assert.equal(computeScore(ink(n, range(0, 100)), null, null), null);
  assert.equal(computeScore(ink(n, range(0, 49)), guide, dil), null);
  assert.notEqual(computeScore(ink(n, range(0, 50)), guide, dil), null);
  // faint pixels (alpha 40) are not ink
  const faint = new Uint8ClampedArray(n * 4);
  for (let i = 0; i < 100; i++) faint[i * 4 + 3] = 40;
  assert.equal(computeScore(faint, guide, dil), null);
});

test('computeScore: coverage, accuracy, weighted score and stars', () => {
  const n = 1000;
  const guide = new Uint8Array(n).fill(1, 0, 100);
  const dil = new Uint8Array(n).fill(1, 0, 200);
  // traced the whole glyph within tolerance
  assert.deepEqual(computeScore(ink(n, range(0, 200)), guide, dil), { score: 100, stars: 3, coverage: 100, accuracy: 100 });
  // scribble over everything: full coverage, low accuracy
  const all = computeScore(ink(n, range(0, n)), guide, dil);
  assert.deepEqual(all, { score: 64, stars: 1, coverage: 100, accuracy: 20 });
  // half the glyph, all ink near it: 0.55 * 0.5 + 0.45 = 72.5 -> 73
  assert.deepEqual(computeScore(ink(n, range(0, 50)), guide, dil), { score: 73, stars: 2, coverage: 50, accuracy: 100 });
  // no guide pixels at all: coverage 0
  assert.equal(computeScore(ink(n, range(0, 60)), new Uint8Array(n), new Uint8Array(n)).coverage, 0);
});

test('star thresholds', () => {
  for (const [score, stars] of [[100, 3], [85, 3], [84, 2], [68, 2], [67, 1], [45, 1], [44, 0], [0, 0]]) {
    assert.equal(starsForScore(score), stars, `score ${score}`);
  }
});

test('check patch never lowers stars and never unmarks learned', () => {
  const r = (score, stars) => ({ score, stars, coverage: 0, accuracy: 0 });
  const fresh = { learned: false, stars: 0, lastScore: 0, favorite: false };
  const cases = [
    [fresh, r(70, 2), { lastScore: 70, stars: 2, learned: true }],
    [fresh, r(50, 1), { lastScore: 50, stars: 1 }],
    [{ ...fresh, learned: true, stars: 2, lastScore: 70 }, r(10, 0), { lastScore: 10, stars: 2 }],
    [{ ...fresh, learned: true, stars: 1 }, r(90, 3), { lastScore: 90, stars: 3 }],
    [{ ...fresh, stars: 3 }, r(86, 3), { lastScore: 86, stars: 3, learned: true }],
    [{}, r(40, 0), { lastScore: 40, stars: 0 }],
  ];
  for (const [entry, result, patch] of cases) assert.deepEqual(checkPatch(entry, result), patch);
});

test('off-path test, pointer sampling and the warning counter', () => {
  const w = 10, h = 10;
  const dil = new Uint8Array(w * h);
  dil[5 * w + 5] = 1;
  assert.equal(isOnGuide(null, w, h, 999, 999, 400), true, 'no mask yet: on the path');
  assert.equal(isOnGuide(dil, w, h, 200, 200, 400), true);
  assert.equal(isOnGuide(dil, w, h, 182, 218, 400), true, 'rounded to the nearest mask pixel');
  assert.equal(isOnGuide(dil, w, h, 100, 200, 400), false);
  assert.equal(isOnGuide(dil, w, h, 399, 200, 400), false, 'rounds to column 10: outside');
  assert.equal(isOnGuide(dil, w, h, -10, 200, 400), false);

  const pts = samplePoints({ x: 0, y: 0 }, { x: 13, y: 0 });
  assert.deepEqual(pts.map((p) => p.x), [13 / 3, 26 / 3, 13]);
  assert.deepEqual(samplePoints({ x: 1, y: 1 }, { x: 1, y: 1 }), [{ x: 1, y: 1 }]);
  assert.equal(samplePoints({ x: 0, y: 0 }, { x: 0, y: 12 }).length, 2);

  let c = 0;
  const warns = [];
  for (const on of [false, false, false, false, false, true, false]) {
    const s = offPathStep(c, on);
    c = s.count;
    warns.push(s.warn);
  }
  assert.deepEqual(warns, [false, false, false, true, true, false, false]);
});

test('guide word font size by length', () => {
  for (const [len, size] of [[1, 209], [4, 209], [5, 152], [8, 152], [9, 106.4], [14, 106.4], [15, 76], [22, 76], [23, 57]]) {
    assert.ok(Math.abs(pickFontSize(len) - size) < 1e-9, `${len} chars`);
  }
});

test('alphaMask thresholds on alpha only', () => {
  const d = new Uint8ClampedArray([255, 255, 255, 60, 0, 0, 0, 61, 0, 0, 0, 255]);
  assert.deepEqual([...alphaMask(d, 60)], [0, 1, 1]);
});

test('alphaMaskRect sets and counts the same pixels as a whole-canvas alphaMask, aligned or not', async () => {
  const { alphaMaskRect } = await import('../../ui/src/handwriting/scoring.js');
  let seed = 11;
  const rand = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
  const w = 23, h = 17;
  for (const [rect, offset] of [[{ x: 3, y: 2, w: 15, h: 11 }, 0], [{ x: 0, y: 0, w, h }, 0], [{ x: 5, y: 4, w: 9, h: 7 }, 1]]) {
    const full = new Uint8ClampedArray(w * h * 4);
    const part = new Uint8ClampedArray(new ArrayBuffer(rect.w * rect.h * 4 + offset), offset);
    for (let ry = 0; ry < rect.h; ry++) for (let rx = 0; rx < rect.w; rx++) {
      const px = [255, 0, 128, [0, 60, 61, 200, 255][(rand() * 5) | 0]];
      for (let c = 0; c < 4; c++) {
        full[((rect.y + ry) * w + rect.x + rx) * 4 + c] = px[c];
        part[(ry * rect.w + rx) * 4 + c] = px[c];
      }
    }
    const want = alphaMask(full, 60);
    const mask = new Uint8Array(w * h);
    const set = alphaMaskRect(mask, w, part, rect, 60);
    assert.deepEqual(mask, want);
    assert.equal(set, want.reduce((a, b) => a + b, 0));
  }
});

test('scoring a read-back rectangle equals scoring the whole canvas when the rest holds no ink', async () => {
  const { deviceRect } = await import('../../ui/src/handwriting/scoring.js');
  const w = 40, n = w * w;
  let seed = 3;
  const rand = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
  const guide = new Uint8Array(n).map(() => (rand() < 0.3 ? 1 : 0));
  const dil = dilate(guide, w, w, 2);
  const rect = deviceRect({ x0: 3.2, y0: 5.5, x1: 20.1, y1: 30 }, 1, w, 1);
  assert.deepEqual(rect, { x: 2, y: 4, w: 20, h: 27 });
  const full = new Uint8ClampedArray(n * 4);
  const part = new Uint8ClampedArray(rect.w * rect.h * 4);
  for (let y = rect.y; y < rect.y + rect.h; y++) for (let x = rect.x; x < rect.x + rect.w; x++) {
    if (rand() < 0.5) {
      full[(y * w + x) * 4 + 3] = 255;
      part[((y - rect.y) * rect.w + (x - rect.x)) * 4 + 3] = 255;
    }
  }
  const guideTotal = guide.reduce((a, b) => a + b, 0);
  assert.deepEqual(computeScore(part, guide, dil, { ...rect, width: w, guideTotal }), computeScore(full, guide, dil));
  assert.equal(deviceRect({ x0: 50, y0: 50, x1: 60, y1: 60 }, 1, w, 0), null, 'off the canvas');
  assert.deepEqual(deviceRect({ x0: -5, y0: -5, x1: 100, y1: 100 }, 2, w, 3), { x: 0, y: 0, w: 40, h: 40 });
});
