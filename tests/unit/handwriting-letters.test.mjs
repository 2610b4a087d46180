import { test } from 'node:test';
import assert from 'node:assert/strict';
import LETTERS from '../../ui/content/letter_strokes.json' with { type: 'json' };
import EN from '../../ui/content/en.json' with { type: 'json' };
import FR from '../../ui/content/fr.json' with { type: 'json' };
import { buildWordStrokes, getLetterStrokes, LETTER_LINES } from '../../ui/src/handwriting/letter-strokes.js';
import { flattenPath, bounds, polylineLength } from '../../ui/src/handwriting/geometry.js';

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

test('the guide lines the judge reads heights against are the letters\' own: small letters within the x-height or reaching the ascender and descender lines, capitals from the ascender line', () => {
  const { ascender, xHeight, baseline, descender } = LETTER_LINES;
  // a letter's body: its strokes without the dot of i and j
  const body = (ch) => {
    const b = bounds(getLetterStrokes(ch).map((s) => flattenPath(s.d).flat()).filter((p) => polylineLength(p) >= 8).flat());
    return { y0: Math.round(b.y0), y1: Math.round(b.y1) };
  };
  const rising = [], falling = [];
  for (const ch of 'abcdefghijklmnopqrstuvwxyz') {
    const b = body(ch);
    assert.ok(b.y0 === ascender || (b.y0 >= xHeight && b.y0 <= xHeight + 3), `top of ${ch}: ${b.y0}`);
    assert.ok(b.y1 === baseline || b.y1 === descender, `bottom of ${ch}: ${b.y1}`);
    if (b.y0 === ascender) rising.push(ch);
    if (b.y1 === descender) falling.push(ch);
  }
  assert.equal(rising.join(''), 'bdfhklt');
  assert.equal(falling.join(''), 'gjpqy');
  for (const ch of 'BDEFHIJKLMNPRTUVWXYZ') assert.deepEqual([body(ch).y0, body(ch).y1], [ascender, baseline], ch);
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

test('word layout: one cell per character, a character without strokes keeps an empty cell', () => {
  const s = buildWordStrokes('cafß');
  assert.deepEqual(s.map((e) => [e.ch, e.letterIndex, e.strokeIndex, e.offsetX]),
    [['c', 0, 0, 0], ['a', 1, 0, 100], ['a', 1, 1, 100], ['f', 2, 0, 200], ['f', 2, 1, 200]]);
  assert.deepEqual(getLetterStrokes('ß'), []);
  assert.deepEqual(getLetterStrokes('constructor'), []);
  assert.deepEqual(getLetterStrokes('toString'), []);
  assert.equal(buildWordStrokes(' ').length, 0);
  assert.equal(buildWordStrokes('i')[0].stroke.d, 'M 45 15 L 45 18', 'i starts with its dot');
});

test('accented letters: the base letter, then its accent above (on i and j in place of the dot) or the cedilla below', () => {
  const PATH = /^M -?[\d.]+ -?[\d.]+( [LQ]( -?[\d.]+ -?[\d.]+)+)+$/;
  const ys = (strokes) => strokes.flatMap((st) => [...st.d.matchAll(/(-?[\d.]+) (-?[\d.]+)/g)].map((m) => Number(m[2])));
  // [letter, base strokes kept, accent strokes, accent lies between these y]
  const cases = [
    ['é', LETTERS.e, 1, [9, 20]], ['è', LETTERS.e, 1, [9, 20]], ['ê', LETTERS.e, 1, [9, 20]], ['ë', LETTERS.e, 2, [9, 20]],
    ['à', LETTERS.a, 1, [9, 20]], ['â', LETTERS.a, 1, [9, 20]], ['ô', LETTERS.o, 1, [9, 20]], ['ù', LETTERS.u, 1, [9, 20]],
    ['û', LETTERS.u, 1, [9, 20]], ['ü', LETTERS.u, 2, [9, 20]], ['î', LETTERS.i.slice(1), 1, [9, 20]], ['ï', LETTERS.i.slice(1), 2, [9, 20]],
    ['ç', LETTERS.c, 1, [76, 92]], ['Ç', LETTERS.C, 1, [76, 92]], ['É', LETTERS.E, 1, [4, 11]], ['À', LETTERS.A, 1, [4, 11]],
  ];
  for (const [ch, base, extra, [lo, hi]] of cases) {
    const s = getLetterStrokes(ch);
    assert.deepEqual(s.slice(0, base.length), base, `${ch}: base strokes first`);
    assert.equal(s.length, base.length + extra, `${ch}: stroke count`);
    const accent = s.slice(base.length);
    for (const st of accent) {
      assert.match(st.d, PATH, ch);
      assert.ok(st.direction.length > 0);
    }
    for (const y of ys(accent)) assert.ok(y >= lo && y <= hi, `${ch}: accent y ${y}`);
  }
  // the ligature: o then e, each narrowed into its own half of the cell
  const oe = getLetterStrokes('œ');
  assert.equal(oe.length, LETTERS.o.length + LETTERS.e.length);
  const xs = (strokes) => strokes.flatMap((st) => [...st.d.matchAll(/(-?[\d.]+) (-?[\d.]+)/g)].map((m) => Number(m[1])));
  assert.ok(Math.max(...xs(oe.slice(0, 1))) <= 50 && Math.min(...xs(oe.slice(1))) >= 45);
  assert.deepEqual(buildWordStrokes('café').map((e) => e.letterIndex), [0, 1, 1, 2, 2, 3, 3, 3]);
  // every character of the English and French words can be written
  for (const course of [EN, FR]) {
    for (const cat of course.categories) {
      for (const w of cat.words) {
        for (const ch of w.word) if (ch !== ' ') assert.ok(getLetterStrokes(ch).length > 0, `${JSON.stringify(ch)} of ${w.word}`);
      }
    }
  }
});
