import { test } from 'node:test';
import assert from 'node:assert/strict';
import LETTERS from '../../ui/content/letter_strokes.json' with { type: 'json' };
import { buildWordStrokes, getLetterStrokes } from '../../ui/src/handwriting/letter-strokes.js';

const COUNTS = {
  A: 2, B: 3, C: 1, D: 2, E: 2, F: 2, G: 1, H: 3, I: 3, J: 2, K: 3, L: 1, M: 1, N: 1, O: 1, P: 2, Q: 2, R: 3, S: 1, T: 2, U: 1, V: 1, W: 1, X: 2, Y: 3, Z: 1,
  a: 2, b: 2, c: 1, d: 2, e: 2, f: 2, g: 1, h: 2, i: 2, j: 2, k: 3, l: 1, m: 2, n: 2, o: 1, p: 2, q: 2, r: 2, s: 1, t: 2, u: 1, v: 1, w: 1, x: 2, y: 2, z: 1,
  0: 1, 1: 1, 2: 1, 3: 1, 4: 2, 5: 1, 6: 1, 7: 1, 8: 2, 9: 1,
  ' ': 0, '!': 2, '?': 2, ',': 1, '.': 1, "'": 1, '-': 1,
};

test('letter table: the 69 keys with their stroke counts, paths of M, L and Q within 15..90', () => {
  assert.deepEqual(Object.keys(LETTERS).sort(), Object.keys(COUNTS).sort());
  for (const [key, strokes] of Object.entries(LETTERS)) {
    assert.equal(strokes.length, COUNTS[key], `strokes of ${JSON.stringify(key)}`);
    for (const s of strokes) {
      assert.match(s.d, /^M [\d.]+ [\d.]+( [LQ]( [\d.]+ [\d.]+)+)+$/, `path of ${key}`);
      for (const n of s.d.match(/[\d.]+/g).map(Number)) assert.ok(n >= 15 && n <= 90, `${key}: ${n}`);
      assert.ok(typeof s.direction === 'string' && s.direction.length > 0);
    }
  }
});

test('the A and e entries as given', () => {
  assert.deepEqual(LETTERS.A, [
    { d: 'M 20 85 L 50 15 L 80 85', direction: 'Left diagonal up, then right diagonal down' },
    { d: 'M 32 60 L 68 60', direction: 'Horizontal crossbar left to right' },
  ]);
  assert.deepEqual(LETTERS.e, [
    { d: 'M 20 50 L 65 50', direction: 'Horizontal bar from left to right' },
    { d: 'M 65 50 Q 65 28 45 25 Q 22 25 22 50 Q 22 72 45 75 Q 58 75 62 65', direction: 'From right end of bar, UP across top (closed), DOWN left, around bottom, STOP at bottom-right (gap at bottom-right)' },
  ]);
});

test('word layout: one cell per character, accented letters keep an empty cell', () => {
  const s = buildWordStrokes('café');
  assert.deepEqual(s.map((e) => [e.ch, e.letterIndex, e.strokeIndex, e.offsetX]),
    [['c', 0, 0, 0], ['a', 1, 0, 100], ['a', 1, 1, 100], ['f', 2, 0, 200], ['f', 2, 1, 200]]);
  assert.deepEqual(getLetterStrokes('é'), []);
  assert.deepEqual(getLetterStrokes('constructor'), []);
  assert.deepEqual(getLetterStrokes('toString'), []);
  assert.equal(buildWordStrokes(' ').length, 0);
  assert.equal(buildWordStrokes('i')[0].stroke.d, 'M 45 15 L 45 18', 'i starts with its dot');
});
