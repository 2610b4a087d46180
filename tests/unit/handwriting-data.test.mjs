// The kana stroke data: converted faithfully from the package, standard
// stroke counts, and a course table whose stroke texts and shape classes
// agree with the strokes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { convertKanaStrokes, formatKanaStrokes, courseChars, OUT_FILE } from '../../tools/kana-strokes.mjs';
import { getKanaStrokes } from '../../ui/src/handwriting/kana-strokes.js';
import { resample, polylineLength, cumulative, pointAtLength, flattenPath, distToPolyline } from '../../ui/src/handwriting/geometry.js';
import KANA from '../../ui/content/kana.json' with { type: 'json' };
import EXTENDED from '../../ui/content/kana-extended.json' with { type: 'json' };

// The basic 92 and the records beyond them.
const ALL = [...KANA, ...EXTENDED];

// Standard stroke counts (the counts taught in Japanese schools).
const STANDARD = {
  hiragana: 'あ3 い2 う2 え2 お3 か3 き4 く1 け3 こ2 さ3 し1 す2 せ3 そ1 た4 ち2 つ1 て1 と2 な4 に3 ぬ2 ね2 の1 ' +
    'は3 ひ1 ふ4 へ1 ほ4 ま3 み2 む3 め2 も3 や3 ゆ2 よ2 ら2 り2 る1 れ2 ろ1 わ2 を3 ん1',
  katakana: 'ア2 イ2 ウ3 エ3 オ3 カ2 キ3 ク2 ケ3 コ2 サ3 シ3 ス2 セ2 ソ2 タ3 チ3 ツ3 テ3 ト2 ナ2 ニ2 ヌ2 ネ4 ノ1 ' +
    'ハ2 ヒ2 フ1 ヘ1 ホ4 マ2 ミ3 ム2 メ2 モ3 ヤ2 ユ2 ヨ3 ラ2 リ2 ル2 レ1 ロ3 ワ2 ヲ3 ン2',
};

test('the committed stroke data is the package converted with the reviewed overrides', () => {
  assert.equal(readFileSync(OUT_FILE, 'utf8'), formatKanaStrokes(convertKanaStrokes(courseChars())));
});

test('every kana has its standard stroke count, in the data and in the course table', () => {
  const want = Object.values(STANDARD).join(' ').split(' ').map((e) => [e[0], Number(e.slice(1))]);
  assert.deepEqual(want.map(([ch]) => ch), KANA.map((r) => r.char));
  for (const [ch, n] of want) {
    const rec = KANA.find((r) => r.char === ch);
    assert.deepEqual([getKanaStrokes(ch).length, rec.strokeCount, rec.strokes.length], [n, n, n], ch);
  }
});

test('every kana beyond the 92 has as many strokes in the data as in its record, its kana\'s strokes in turn', () => {
  const count = (ch) => getKanaStrokes(ch).length;
  for (const r of EXTENDED) {
    assert.deepEqual([count(r.char), r.strokes.length], [r.strokeCount, r.strokeCount], r.char);
  }
  // a voiced kana: its base kana's strokes, then the two ticks or the circle
  const cases = [['が', 'か', 2], ['じ', 'し', 2], ['ぽ', 'ほ', 1], ['ヴ', 'ウ', 2], ['パ', 'ハ', 1], ['ド', 'ト', 2]];
  for (const [ch, base, marks] of cases) {
    const rec = EXTENDED.find((r) => r.char === ch);
    const b = KANA.find((r) => r.char === base);
    assert.equal(rec.strokeCount, b.strokeCount + marks, ch);
    assert.deepEqual(rec.strokes.slice(0, b.strokeCount).map((s) => s.direction_en), b.strokes.map((s) => s.direction_en), ch);
  }
  // a combination: both kana's strokes, the small one smaller and to the right
  for (const [ch, first, second] of [['きゃ', 'き', 3], ['ジョ', 'ジ', 3], ['ティ', 'テ', 2], ['おう', 'お', 2]]) {
    const s = getKanaStrokes(ch);
    const n = count(first);
    assert.equal(s.length, n + second, ch);
    const xs = (list) => list.flatMap((st) => st.median.map(([x]) => x));
    assert.ok(Math.max(...xs(s.slice(0, n))) < Math.min(...xs(s.slice(n))) + 60, `${ch}: the second kana stands right of the first`);
    const all = xs(s);
    assert.ok(Math.abs((Math.min(...all) + Math.max(...all)) / 2 - 512) <= 1, `${ch}: centred`);
  }
  // small っ alone sits low and is smaller than つ
  const small = getKanaStrokes('っ')[0].median, big = getKanaStrokes('つ')[0].median;
  const span = (m) => Math.max(...m.map(([x]) => x)) - Math.min(...m.map(([x]) => x));
  assert.ok(span(small) < 0.7 * span(big));
  assert.ok(Math.min(...small.map(([, y]) => y)) > 500);
});

test('every stroke has an outline, a median and pen paths in step with it, inside the box', () => {
  for (const { char } of ALL) {
    for (const s of getKanaStrokes(char)) {
      assert.ok(s.median.length >= 2 && s.pieces.length >= 1, char);
      for (const p of s.pieces) {
        assert.match(p.d, /^m-?\d/, char);
        assert.equal(p.pen.length, s.median.length, `${char}: pen and median differ in points`);
      }
      for (const [x, y] of s.median) assert.ok(x >= 0 && x <= 1024 && y >= 0 && y <= 1024, `${char}: ${x},${y}`);
    }
  }
});

// The shape of a stroke's body (its median less 12 % at each end, where
// hooks sit): the angle of its chord from the horizontal, how straight it
// runs, and how far it strays from its chord.
function body(median) {
  const pts = resample(median, 41).slice(5, 36);
  const [sx, sy] = pts[0], [ex, ey] = pts[pts.length - 1];
  const cx = ex - sx, cy = ey - sy, cl = Math.hypot(cx, cy);
  let dev = 0;
  for (const [x, y] of pts) dev = Math.max(dev, Math.abs((x - sx) * cy - (y - sy) * cx) / cl);
  return { angle: (Math.atan2(Math.abs(cy), Math.abs(cx)) * 180) / Math.PI, straight: cl / polylineLength(pts), dev: dev / cl };
}

// A shape class contradicts a stroke when a plainly straight stroke is called
// a curve, a plainly bent one is called straight, or a straight one is
// called horizontal, vertical or diagonal against its angle.
function contradicts(type, g) {
  if (type === 'curve') return g.dev < 0.08 && g.straight > 0.97;
  if (g.dev > 0.3 || g.straight < 0.65) return true;
  if (type === 'horizontal') return g.angle > 35;
  if (type === 'vertical') return g.angle < 55;
  if (type === 'diagonal') return g.angle < 15 || g.angle > 80;
  return true;
}

test('the shape class of every stroke in the course table agrees with its median', () => {
  const wrong = [];
  for (const r of ALL) {
    getKanaStrokes(r.char).forEach((s, i) => {
      if (contradicts(r.strokes[i].type, body(s.median))) wrong.push(`${r.char}${i + 1} ${r.strokes[i].type}`);
    });
  }
  assert.deepEqual(wrong, []);
  // the checks themselves: a plain horizontal, a bent stroke, a slant
  assert.equal(contradicts('horizontal', body([[0, 0], [100, 5]])), false);
  assert.equal(contradicts('vertical', body([[0, 0], [100, 5]])), true);
  assert.equal(contradicts('curve', body([[0, 0], [100, 5]])), true);
  assert.equal(contradicts('horizontal', body([[0, 0], [100, 0], [100, 100]])), true);
  assert.equal(contradicts('curve', body([[0, 0], [100, 0], [100, 100]])), false);
  assert.equal(contradicts('diagonal', body([[0, 0], [100, 100]])), false);
});

const PHRASES = {
  'Left to right': [1, 0], 'Right to left': [-1, 0], 'Top to bottom': [0, 1],
  'Top-right to bottom-left': [-Math.SQRT1_2, Math.SQRT1_2], 'Top-left to bottom-right': [Math.SQRT1_2, Math.SQRT1_2],
};

test('the direction phrase of a stroke text agrees with the way its median runs', () => {
  const unit = (a, b) => { const dx = b[0] - a[0], dy = b[1] - a[1], l = Math.hypot(dx, dy); return [dx / l, dy / l]; };
  const wrong = [];
  let phrased = 0;
  for (const r of ALL) {
    getKanaStrokes(r.char).forEach((s, i) => {
      const phrase = Object.keys(PHRASES).find((p) => r.strokes[i].direction_en.endsWith(`, ${p}`));
      if (!phrase) return;
      phrased++;
      const v = PHRASES[phrase];
      const cum = cumulative(s.median);
      const L = cum[cum.length - 1];
      // its first part or the stroke as a whole runs within 60 degrees of the phrase
      const first = unit(pointAtLength(s.median, cum, 0.05 * L), pointAtLength(s.median, cum, 0.35 * L));
      const whole = unit(s.median[0], s.median[s.median.length - 1]);
      if (Math.max(first[0] * v[0] + first[1] * v[1], whole[0] * v[0] + whole[1] * v[1]) < 0.5) wrong.push(`${r.char}${i + 1} ${phrase}`);
    });
  }
  assert.deepEqual(wrong, []);
  assert.ok(phrased > 100, `${phrased} phrased strokes`);
});

test('every outline lies along its own stroke: no stroke carries a copy of another (さ)', () => {
  // within a tenth of the box of the stroke's median or pen path; strokes cut
  // by a clip polygon are outlines of the package shared on purpose
  const far = [];
  for (const { char } of KANA) {
    getKanaStrokes(char).forEach((s, i) => {
      if (s.clip) return;
      for (const p of s.pieces) {
        for (const q of flattenPath(p.d).flat()) {
          if (Math.min(distToPolyline(q, s.median), distToPolyline(q, p.pen)) > 102) { far.push(`${char}${i + 1}`); return; }
        }
      }
    });
  }
  assert.deepEqual(far, []);
  assert.deepEqual(getKanaStrokes('さ').map((s) => flattenPath(s.pieces[0].d).length), [1, 1, 1]);
});

test('も is written in the school order: the hooked vertical first, then the upper and the lower horizontal', () => {
  const [v, h1, h2] = getKanaStrokes('も').map((s) => s.median);
  const drop = (m) => m.at(-1)[1] - m[0][1];
  const ys = (m) => m.map(([, y]) => y);
  assert.ok(Math.max(...ys(v)) - Math.min(...ys(v)) > 600, 'stroke 1 runs from top to bottom');
  // its hook: the lowest point comes before the end, which turns back up
  assert.ok(v.at(-1)[1] < Math.max(...ys(v)) - 100, 'stroke 1 ends turning up');
  for (const h of [h1, h2]) assert.ok(Math.abs(drop(h)) < 60 && h.at(-1)[0] - h[0][0] > 300, 'strokes 2 and 3 run left to right');
  assert.ok(h1[0][1] < h2[0][1], 'the upper horizontal first');
  const texts = KANA.find((r) => r.char === 'も').strokes.map((s) => s.type);
  assert.deepEqual(texts, ['curve', 'horizontal', 'horizontal']);
});
