// The tracing panel: synthetic pointer traces judged by the stroke matcher as
// the practice canvases judge them (same sampling of pointer moves, same
// options at device pixel ratio 2). Shared by the panel test and
// bench/handwriting-panel.mjs.
//
// The traces are made from the reference medians by a model of a hand, not
// by anything the judge uses: a slow sideways wobble of 3-5 % of the
// character's size, a little tremor, each stroke placed a little off,
// uneven speed (pointer events dense where the pen is slow at the ends of a
// stroke, sparse in the middle), and ends that overshoot or stop short. The
// classes:
//   faithful     the asked character, a faithful hand (3 per item)
//   placed       the same hand, the whole drawing shifted 10-20 % of the
//                size, written at 65-120 % size, or 120 % wide
//   other        another kana of the same stroke count, drawn faithfully
//                (every ordered pair), and the confusable pairs below
//   missing      one stroke left out (each in turn)
//   extra        one short extra stroke somewhere in the box
//   joined       two consecutive strokes drawn as one pen path (each pair)
//   scribble     over the whole box (1 and 12 strokes), and per stroke
//                (the right count, each a few random points in its
//                stroke's region)
//   backwards    one stroke drawn backwards (each), swapped: two strokes
//                swapped (each adjacent pair)
//   letter       a word with one letter replaced by its look-alike (a
//                dozen chosen words and words of the courses)
//   dot          a single tap or a tiny stroke: no score at all
import { prepareReference, judgeTrace, partialPlacement, placePoint, distanceToReference } from '../../ui/src/handwriting/matcher.js';
import { samplePoints, judgeOptions, offPathStep } from '../../ui/src/handwriting/scoring.js';
import { kanaReference, wordReference, KANA_LOGICAL, WORD_LOGICAL } from '../../ui/src/handwriting/references.js';
import { resample, polylineLength, bounds } from '../../ui/src/handwriting/geometry.js';
import KANA from '../../ui/content/kana.json' with { type: 'json' };
import EN from '../../ui/content/en.json' with { type: 'json' };
import FR from '../../ui/content/fr.json' with { type: 'json' };

export const SEED = 20261218;
export const RATIO = 2;
export const PANEL_WORDS = ['I', 'cat', 'book', 'Hello', 'house', 'water', 'merci', 'bonjour', 'fromage', 'friend'];

// Confusable kana: each pair is tried both ways (some differ in stroke count).
export const CONFUSABLE = [
  'ぬめ', 'われ', 'わね', 'れね', 'るろ', 'はほ', 'きさ', 'クタ', 'ウワ', 'ユコ', 'うラ', 'おむ', 'モま', 'ナヤ',
  'けは', 'テチ', 'シツ', 'ソン', 'あお', 'いり', 'こに', 'さち', 'ねれ', 'ぬね', 'ろる', 'アマ', 'クケ', 'ヌス',
].map((p) => [...p]);

// Shapes that are the same character in all but name (a learner drawing one
// for the other has drawn it right).
export const SAME_SHAPE = new Set(['へヘ', 'ヘへ', 'りリ', 'リり']);

// Words with one letter replaced by its look-alike: [word, drawn instead].
export const LETTER_SWAPS = [
  ['book', 'dook'], ['dog', 'bog'], ['paper', 'qaper'], ['quai', 'puai'], ['name', 'hame'], ['house', 'nouse'],
  ['sun', 'snn'], ['sun', 'suu'], ['pain', 'pajn'], ['jour', 'iour'], ['École', 'Ecole'], ['Eau', 'Éau'],
];

// Every word of the English and French courses, once.
export function courseWordList() {
  return [...new Set([EN, FR].flatMap((lang) => lang.categories.flatMap((c) => c.words.map((w) => w.word))))];
}

// Look-alike letters, each tried both ways in words of the English and
// French courses (no course word has an É: é/e stands in for É/E beside
// the one capital E).
export const LOOK_ALIKE = [['b', 'd'], ['p', 'q'], ['n', 'h'], ['u', 'n'], ['i', 'j'], ['É', 'E'], ['é', 'e']];
export const COURSE_SWAPS_PER_PAIR = 6;

// For each look-alike pair and direction, up to COURSE_SWAPS_PER_PAIR course
// words holding the letter, spread evenly over the courses' lists, the
// first such letter replaced: [word, drawn instead].
export function courseSwaps() {
  const words = courseWordList();
  const out = [];
  for (const [a, b] of LOOK_ALIKE) {
    for (const [from, to] of [[a, b], [b, a]]) {
      const holding = words.filter((w) => w.includes(from));
      const step = Math.max(1, Math.floor(holding.length / COURSE_SWAPS_PER_PAIR));
      for (const w of holding.filter((_, i) => i % step === step >> 1).slice(0, COURSE_SWAPS_PER_PAIR)) {
        const at = w.indexOf(from);
        out.push([w, w.slice(0, at) + to + w.slice(at + from.length)]);
      }
    }
  }
  return out;
}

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

const hash = (s) => [...s].reduce((h, c) => Math.imul(h, 31) + c.codePointAt(0), 7);

// A hand tracing one median. opts: wobble (peak sideways share of the size,
// default 3-5 %), place (share of the size a stroke is put off by, default
// 1.5 %), spacing (largest gap between pointer events in units, default 14
// or a tenth of the size if less: the canvas reads coalesced events, so even
// a fast pen leaves points that close on a small letter).
// Returns the pointer positions.
export function handTrace(median, size, rand, opts = {}) {
  const L = polylineLength(median);
  if (L < 1e-6) return [median[0].slice(), median[0].slice()];
  // ends: overshoot up to 4 %, or stop up to 2 % short
  const endShift = () => (rand() * 0.06 - 0.02) * size;
  const dense = resample(median, Math.max(8, Math.ceil(L / 2)));
  const tangent = (a, b) => { const l = Math.hypot(b[0] - a[0], b[1] - a[1]) || 1; return [(b[0] - a[0]) / l, (b[1] - a[1]) / l]; };
  const t0 = tangent(dense[1], dense[0]), t1 = tangent(dense[dense.length - 2], dense[dense.length - 1]);
  const s0 = Math.min(endShift(), 0.2 * L), s1 = Math.min(endShift(), 0.2 * L);
  const line = [[dense[0][0] + t0[0] * s0, dense[0][1] + t0[1] * s0], ...dense.slice(1, -1),
    [dense.at(-1)[0] + t1[0] * s1, dense.at(-1)[1] + t1[1] * s1]];
  const path = resample(line, Math.max(8, Math.ceil(polylineLength(line) / 2)));
  const n = path.length;
  const amp = Math.min((opts.wobble ?? (0.03 + 0.02 * rand())) * size, 0.3 * L);
  const f1 = 0.5 + rand(), f2 = 1.5 + rand() * 1.5, p1 = rand() * 6.28, p2 = rand() * 6.28;
  const place = (opts.place ?? 0.015) * size;
  const ox = (rand() * 2 - 1) * place, oy = (rand() * 2 - 1) * place;
  const pts = path.map((p, i) => {
    const a = path[Math.max(0, i - 1)], b = path[Math.min(n - 1, i + 1)];
    const [tx, ty] = tangent(a, b);
    const t = i / (n - 1);
    const w = amp * (0.7 * Math.sin(6.283 * f1 * t + p1) + 0.3 * Math.sin(6.283 * f2 * t + p2));
    return [p[0] - ty * w + ox + (rand() - 0.5) * 0.004 * size, p[1] + tx * w + oy + (rand() - 0.5) * 0.004 * size];
  });
  // Uneven speed: the gap between pointer events grows from the ends to
  // the middle of the stroke (a bell-shaped speed), with jitter.
  const maxGap = opts.spacing ?? Math.min(14, 0.1 * size);
  const out = [pts[0]];
  let acc = 0;
  for (let i = 1; i < n; i++) {
    acc += Math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1]);
    const t = i / (n - 1);
    const gap = 1.5 + (maxGap - 1.5) * Math.sin(Math.PI * t) ** 2 * (0.6 + 0.4 * rand());
    if (acc >= gap || i === n - 1) { out.push(pts[i]); acc = 0; }
  }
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

// `strokes` strokes through `points` random points each, inside a box.
function scribble(box, rand, strokes, points) {
  const out = [];
  for (let s = 0; s < strokes; s++) {
    const p = [];
    for (let i = 0; i < points; i++) p.push([box.x0 + rand() * (box.x1 - box.x0), box.y0 + rand() * (box.y1 - box.y0)]);
    out.push(p);
  }
  return out;
}

const grow = (b, m) => ({ x0: b.x0 - m, y0: b.y0 - m, x1: b.x1 + m, y1: b.y1 + m });

export function panelItems() {
  return [
    ...KANA.map((r) => ({ name: r.char, kind: 'kana', ref: kanaReference(r.char), logical: KANA_LOGICAL, brush: 16 })),
    ...PANEL_WORDS.map((w) => ({ name: w, kind: 'word', ref: wordReference(w), logical: WORD_LOGICAL, brush: 12 })),
  ];
}

// A judge for an item as its canvas judges it at ratio 2.
export function itemJudge(item) {
  const ref = prepareReference(item.ref.strokes, item.ref.size, item.ref.letters, item.ref.lines);
  const opts = judgeOptions(item.brush, item.logical, item.logical * RATIO);
  return (pointerStrokes) => judgeTrace(ref, pointerStrokes.map(surfaceStroke), opts);
}

// A faithful hand over a list of medians; a reference dot (the dot of an i)
// is tapped near its middle.
function hand(medians, size, rand, opts) {
  return medians.map((m) => (polylineLength(m) < 0.08 * size
    ? [[(m[0][0] + m.at(-1)[0]) / 2 + (rand() - 0.5) * 0.02 * size, (m[0][1] + m.at(-1)[1]) / 2 + (rand() - 0.5) * 0.02 * size]]
    : handTrace(m, size, rand, opts)));
}

// Maps every point of the strokes by f([x, y]).
const mapAll = (strokes, f) => strokes.map((s) => s.map(f));

// Every case of one item but `other`: { faithful: [..], placed: [..],
// missing, extra, joined, scribble, backwards, swapped, dot }, each a list
// of judgements (or null); `cases` holds a label per judgement.
export function runItem(item, seed = SEED) {
  const rand = rng(seed ^ hash(item.name));
  const judge = itemJudge(item);
  const medians = item.ref.strokes;
  const S = item.ref.size;
  const N = medians.length;
  const box = bounds(medians.flat());
  const cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
  const h = () => hand(medians, S, rand);
  const out = { labels: {} };
  const put = (cls, label, r) => { (out[cls] ||= []).push(r); (out.labels[cls] ||= []).push(label); };

  for (let k = 0; k < 3; k++) put('faithful', `hand ${k + 1}`, judge(h()));

  // shifted 10-20 % in a random direction, scaled about the centre, wide
  for (let k = 0; k < 4; k++) {
    const a = rand() * 2 * Math.PI, d = (0.1 + 0.1 * rand()) * S;
    put('placed', `shift ${Math.round((100 * d) / S)} %`, judge(mapAll(h(), ([x, y]) => [x + d * Math.cos(a), y + d * Math.sin(a)])));
  }
  for (const k of [0.65, 0.8, 1.1, 1.2]) put('placed', `size ${Math.round(k * 100)} %`, judge(mapAll(h(), ([x, y]) => [cx + (x - cx) * k, cy + (y - cy) * k])));
  put('placed', 'wide 120 %', judge(mapAll(h(), ([x, y]) => [cx + (x - cx) * 1.2, y])));
  {
    const a = rand() * 2 * Math.PI, d = 0.15 * S;
    put('placed', 'size 75 % and shift 15 %', judge(mapAll(h(), ([x, y]) => [cx + (x - cx) * 0.75 + d * Math.cos(a), cy + (y - cy) * 0.75 + d * Math.sin(a)])));
  }

  if (N > 1) {
    for (let k = 0; k < N; k++) put('missing', `without stroke ${k + 1}`, judge(h().filter((_, i) => i !== k)));
  }
  {
    // a short stroke (10-15 % of the size) somewhere in the box, in a random turn
    const t = h();
    const x = box.x0 + rand() * (box.x1 - box.x0), y = box.y0 + rand() * (box.y1 - box.y0);
    const a = rand() * 2 * Math.PI, l = (0.1 + 0.05 * rand()) * S;
    t.splice(Math.floor(rand() * (N + 1)), 0, handTrace([[x, y], [x + l * Math.cos(a), y + l * Math.sin(a)]], S, rand));
    put('extra', 'a short extra stroke', judge(t));
  }
  for (let k = 0; k + 1 < N; k++) {
    if (polylineLength(medians[k]) < 0.08 * S || polylineLength(medians[k + 1]) < 0.08 * S) continue;
    const t = h();
    // the pen goes on from the end of stroke k to the start of stroke k+1
    const joined = handTrace([...medians[k], ...medians[k + 1]], S, rand);
    t.splice(k, 2, joined);
    put('joined', `strokes ${k + 1} and ${k + 2} joined`, judge(t));
  }

  const whole = grow(box, 0.05 * S);
  put('scribble', 'box, one stroke', judge(scribble(whole, rand, 1, 40)));
  put('scribble', `box, ${Math.max(N, 12)} strokes`, judge(scribble(whole, rand, Math.max(N, 12), 6)));
  for (let k = 0; k < 2; k++) {
    put('scribble', 'per stroke', judge(medians.map((m) => scribble(grow(bounds(m), 0.03 * S), rand, 1, 3 + Math.floor(rand() * 4))[0])));
  }

  medians.forEach((m, k) => {
    if (polylineLength(m) < 0.08 * S) return;
    put('backwards', `stroke ${k + 1} backwards`, judge(h().map((s, i) => (i === k ? s.slice().reverse() : s))));
  });
  for (let k = 0; k + 1 < N; k++) {
    const t = h();
    [t[k], t[k + 1]] = [t[k + 1], t[k]];
    put('swapped', `strokes ${k + 1} and ${k + 2} swapped`, judge(t));
  }
  const c = medians[0][0];
  put('dot', 'tap', judge([[c]]));
  put('dot', 'tiny stroke', judge([[c, [c[0] + 1.5, c[1]]]]));
  return out;
}

// Another kana drawn faithfully where `asked` is asked: every same-count
// kana, plus its confusable partners. Returns [{ drawn, same (stroke
// count), confusable, r }].
export function runOthers(asked, seed = SEED) {
  const rand = rng(seed ^ hash(`other ${asked}`));
  const item = { name: asked, ref: kanaReference(asked), logical: KANA_LOGICAL, brush: 16 };
  const judge = itemJudge(item);
  const n = item.ref.strokes.length;
  const partners = new Set(CONFUSABLE.filter((p) => p.includes(asked)).map((p) => (p[0] === asked ? p[1] : p[0])));
  const out = [];
  for (const { char } of KANA) {
    if (char === asked) continue;
    const other = kanaReference(char);
    const same = other.strokes.length === n;
    if (!same && !partners.has(char)) continue;
    out.push({ drawn: char, same, confusable: partners.has(char), alike: SAME_SHAPE.has(asked + char), r: judge(hand(other.strokes, other.size, rand)) });
  }
  return out;
}

// A word with one letter drawn as its look-alike (the swaps above, then the
// course words): { word, drawn, letter (index of the replaced cell), r }.
export function runLetters(seed = SEED) {
  return [...LETTER_SWAPS, ...courseSwaps()].map(([word, drawn]) => {
    const rand = rng(seed ^ hash(`${word}>${drawn}`));
    const item = { name: word, ref: wordReference(word), logical: WORD_LOGICAL, brush: 12 };
    const other = wordReference(drawn);
    const a = [...word], b = [...drawn];
    const letter = a.findIndex((ch, i) => ch !== b[i]);
    return { word, drawn, letter, r: itemJudge(item)(hand(other.strokes, other.size, rand)) };
  });
}

// The right word over every COURSE_WORD_STEP-th word of the courses: two
// faithful hands, and the hand shifted 15 %, written at 65 % and 120 %
// size and 120 % wide. { faithful: [{ word, r }], placed: [{ word, label, r }] }.
export const COURSE_WORD_STEP = 6;
export function runCourseWords(seed = SEED) {
  const out = { faithful: [], placed: [] };
  for (const word of courseWordList().filter((_, i) => i % COURSE_WORD_STEP === 0)) {
    const rand = rng(seed ^ hash(`course ${word}`));
    const item = { name: word, ref: wordReference(word), logical: WORD_LOGICAL, brush: 12 };
    const judge = itemJudge(item);
    const medians = item.ref.strokes, S = item.ref.size;
    const box = bounds(medians.flat());
    const cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    for (let k = 0; k < 2; k++) out.faithful.push({ word, r: judge(hand(medians, S, rand)) });
    const a = rand() * 2 * Math.PI;
    const moves = [
      ['shift 15 %', ([x, y]) => [x + 0.15 * S * Math.cos(a), y + 0.15 * S * Math.sin(a)]],
      ['size 65 %', ([x, y]) => [cx + (x - cx) * 0.65, cy + (y - cy) * 0.65]],
      ['size 120 %', ([x, y]) => [cx + (x - cx) * 1.2, cy + (y - cy) * 1.2]],
      ['wide 120 %', ([x, y]) => [cx + (x - cx) * 1.2, y]],
    ];
    for (const [label, f] of moves) out.placed.push({ word, label, r: judge(mapAll(hand(medians, S, rand), f)) });
  }
  return out;
}

// The outcome each class must reach, per judgement: true when it holds.
export const WANT = {
  faithful: (r) => !!r && r.stars === 3,
  placed: (r) => !!r && r.stars >= 2,
  missing: (r) => !!r && r.stars <= 1,
  extra: (r) => !!r && r.stars <= 1,
  joined: (r) => !!r && r.stars <= 1,
  scribble: (r) => !!r && r.stars === 0,
  backwards: (r) => !!r && r.stars <= 2,
  swapped: (r) => !!r && r.stars <= 2,
  dot: (r) => r === null,
  other: (r) => !!r && r.stars <= 1,
  letter: (r) => !!r && r.stars <= 1,
};

// Share of the judgements a class must meet (the rest may be borderline).
export const REQUIRED = {
  faithful: 0.95, placed: 0.95, missing: 1, extra: 1, joined: 1, scribble: 1, backwards: 1, swapped: 1, dot: 1,
  other: 0.98, confusable: 1, letter: 1,
};

// Whether the off-path warning comes on while the strokes are drawn, as the
// practice canvases raise it: each point of a stroke against the character
// placed by the strokes finished before it, farther than `tolerance` from
// every median more than OFF_PATH_TOLERANCE times running.
export function warnsWhileDrawing(ref, pointerStrokes, tolerance) {
  const prepared = prepareReference(ref.strokes, ref.size, ref.letters, ref.lines);
  const strokes = pointerStrokes.map(surfaceStroke);
  for (let k = 0; k < strokes.length; k++) {
    const place = partialPlacement(prepared, strokes.slice(0, k));
    if (!place) continue;
    let count = 0;
    for (const p of strokes[k]) {
      const step = offPathStep(count, distanceToReference(prepared, placePoint(place, p)) <= tolerance);
      count = step.count;
      if (step.warn) return true;
    }
  }
  return false;
}

// The canvases' tolerances for the warning, in logical units: the kana
// canvas's stroke half width and dilation, the word canvas's guide line
// half width and dilation (drawing-canvas.js, word-drawing-canvas.js).
export const KANA_WARN_TOLERANCE = (48 / 1024) * 312 + 18;
export const wordWarnTolerance = (cell) => Math.max(6, cell * 0.09) / 2 + 14;

// The warning over a sample of the panel: the right character written
// faithfully, elsewhere or at another size (where it must stay quiet), and
// another kana, a scribble per stroke, or the second stroke a third of the
// size away from the first (where it may speak). { class: [warned, n] }.
export function runWarnings(seed = SEED) {
  const rand = rng(seed ^ hash('warnings'));
  const out = {};
  const add = (cls, warned) => { const c = (out[cls] ||= [0, 0]); c[1]++; if (warned) c[0]++; };
  const items = [
    ...KANA.map((r) => ({ kind: 'kana', name: r.char, ref: kanaReference(r.char), tol: KANA_WARN_TOLERANCE })),
    ...courseWordList().filter((_, i) => i % (2 * COURSE_WORD_STEP) === 0).map((w) => {
      const ref = wordReference(w);
      return { kind: 'word', ref, tol: wordWarnTolerance(ref.size) };
    }),
  ];
  for (const { kind, name, ref, tol } of items) {
    const S = ref.size, medians = ref.strokes;
    const box = bounds(medians.flat());
    const cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    const h = () => hand(medians, S, rand);
    const a = rand() * 2 * Math.PI;
    add(`${kind}: faithful`, warnsWhileDrawing(ref, h(), tol));
    add(`${kind}: shifted 15 %`, warnsWhileDrawing(ref, mapAll(h(), ([x, y]) => [x + 0.15 * S * Math.cos(a), y + 0.15 * S * Math.sin(a)]), tol));
    add(`${kind}: 75 % size, off-centre`, warnsWhileDrawing(ref, mapAll(h(), ([x, y]) => [cx + (x - cx) * 0.75 + 0.1 * S, cy + (y - cy) * 0.75 - 0.1 * S]), tol));
    add(`${kind}: 120 % size`, warnsWhileDrawing(ref, mapAll(h(), ([x, y]) => [cx + (x - cx) * 1.2, cy + (y - cy) * 1.2]), tol));
    if (kind !== 'kana') continue;
    const others = KANA.filter((r) => r.char !== name).map((r) => kanaReference(r.char)).filter((o) => o.strokes.length === medians.length);
    const other = others[Math.floor(rand() * others.length)];
    add('kana: another kana', warnsWhileDrawing(ref, hand(other.strokes, other.size, rand), tol));
    add('kana: scribble per stroke', warnsWhileDrawing(ref, medians.map((m) => scribble(grow(bounds(m), 0.03 * S), rand, 1, 5)[0]), tol));
    if (medians.length > 1) {
      const t = h();
      t[1] = t[1].map(([x, y]) => [x + 0.3 * S, y]);
      add('kana: stroke 2 a third aside', warnsWhileDrawing(ref, t, tol));
    }
  }
  return out;
}
