import { test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPatch, samplePoints, offPathStep, pickFontSize, judgeOptions } from '../../ui/src/handwriting/scoring.js';
import { prepareReference, judgeTrace } from '../../ui/src/handwriting/matcher.js';
import { wordReference } from '../../ui/src/handwriting/references.js';

test('check patch never lowers stars and never unmarks learned', () => {
  const r = (score, stars) => ({ score, stars });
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

test('pointer sampling and the warning counter', () => {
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

test('judge options: 50 device pixels of pen travel, a fifth of the pen as the smallest tolerance', () => {
  const round = (o) => ({ floor: +o.floor.toFixed(6), minLength: +o.minLength.toFixed(6) });
  assert.deepEqual(round(judgeOptions(16, 400, 800)), { floor: 3.2, minLength: 25 });
  assert.deepEqual(round(judgeOptions(12, 380, 380)), { floor: 2.4, minLength: 50 });
});

test('the result in words: faults per stroke, joined strokes as one line, a word\'s letters by name; the breakdown', async () => {
  const { faultLines, breakdownText } = await import('../../ui/src/handwriting/tracing.js');
  const s = (index, drawn, ...faults) => ({ index, drawn, quality: 0, faults });
  const cases = [
    [{ strokes: [s(0, 0), s(1, 1)], extra: [] }, []],
    [{ strokes: [s(0, 0, 'joined'), s(1, 0, 'joined'), s(2, 1), s(3, -1, 'missing')], extra: [2] },
      ['خط ۱ و ۲ یکسره کشیده شد؛ جدا بنویس', 'خط ۴: کشیده نشد', 'یک خط اضافه']],
    [{ strokes: [s(0, 1, 'order'), s(1, 0), s(2, 2, 'shape', 'direction')], extra: [3, 4] },
      ['خط ۱: ترتیب اشتباه', 'خط ۳: شکلش درست نیست، جهت اشتباه', '۲ خط اضافه']],
  ];
  for (const [result, lines] of cases) assert.deepEqual(faultLines(result), lines);

  // "dog" written as "bog": the d is named, the o and the g are not
  const ref = wordReference('dog');
  const drawn = wordReference('bog').strokes;
  const r = judgeTrace(prepareReference(ref.strokes, ref.size, ref.letters), drawn);
  assert.deepEqual(faultLines(r, ref.chars).map((l) => l.split(':')[0]), ['حرف «d»']);
  assert.ok(r.stars <= 1);
  assert.equal(breakdownText({ measures: { shape: 96, strokes: 3, total: 4, inTurn: 2 } }), 'شکل: ۹۶٪ · خط‌ها: ۳ از ۴ · ترتیب و جهت: ۲ از ۴');
});
