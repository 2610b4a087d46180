// Writes ui/content/letter_strokes.json: stroke paths of the Latin letters,
// digits and punctuation the word animator draws.
//   node tools/letter-strokes.mjs
// Letter box 100 x 100, x right, y down, coordinates within 15..90. Small
// letters: x-height 25..75, ascenders from 15, descenders to 90; capitals and
// digits 15..75 (the A keeps its own 15..85 shape). Paths use M, L and Q only;
// round parts are built from quadratic arcs of at most 45 degrees.
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const f = (n) => String(Math.round(n * 10) / 10);
const pt = (x, y) => `${f(x)} ${f(y)}`;

// Elliptic arc from angle a0 to a1 (degrees, y down: 0 right, 90 bottom,
// -90 top; decreasing angles run counter-clockwise on screen) as Q segments.
// `move` starts a new path at the first point.
function arc(cx, cy, rx, ry, a0, a1, move = true) {
  const n = Math.max(1, Math.ceil(Math.abs(a1 - a0) / 45));
  const step = (a1 - a0) / n;
  const rad = (a) => (a * Math.PI) / 180;
  const at = (a) => [cx + rx * Math.cos(rad(a)), cy + ry * Math.sin(rad(a))];
  const [sx, sy] = at(a0);
  let d = move ? `M ${pt(sx, sy)}` : '';
  for (let i = 0; i < n; i++) {
    const t0 = a0 + step * i;
    const t1 = t0 + step;
    const tm = rad((t0 + t1) / 2);
    const k = 1 / Math.cos(rad(step / 2));
    const [ex, ey] = at(t1);
    d += ` Q ${pt(cx + rx * Math.cos(tm) * k, cy + ry * Math.sin(tm) * k)} ${pt(ex, ey)}`;
  }
  return d.trim();
}

const S = (d, direction) => ({ d, direction });

const LETTERS = {
  // Capitals
  A: [
    S('M 20 85 L 50 15 L 80 85', 'Left diagonal up, then right diagonal down'),
    S('M 32 60 L 68 60', 'Horizontal crossbar left to right'),
  ],
  B: [
    S('M 25 15 L 25 75', 'Straight line down'),
    S('M 25 15 L 45 15 Q 62 15 62 30 Q 62 45 45 45 L 25 45', 'From the top, around the upper bump back to the middle'),
    S('M 25 45 L 48 45 Q 67 45 67 60 Q 67 75 48 75 L 25 75', 'From the middle, around the bigger lower bump to the bottom'),
  ],
  C: [S(arc(47, 46, 24, 29, -40, -320), 'Start top right, curve up and around to the left, end bottom right')],
  D: [
    S('M 25 15 L 25 75', 'Straight line down'),
    S('M 25 15 L 40 15 Q 68 15 68 45 Q 68 75 40 75 L 25 75', 'From the top, curve around to the right and back to the bottom'),
  ],
  E: [
    S('M 63 15 L 25 15 L 25 75 L 65 75', 'Top bar right to left, down the side, bottom bar left to right'),
    S('M 25 45 L 57 45', 'Middle bar left to right'),
  ],
  F: [
    S('M 63 15 L 25 15 L 25 75', 'Top bar right to left, then straight down'),
    S('M 25 45 L 55 45', 'Middle bar left to right'),
  ],
  G: [S(`${arc(47, 46, 24, 29, -40, -360)} L 71 50 L 52 50`, 'Curve around like a C, up on the right, then the short bar inward')],
  H: [
    S('M 25 15 L 25 75', 'Left line down'),
    S('M 65 15 L 65 75', 'Right line down'),
    S('M 25 45 L 65 45', 'Crossbar left to right'),
  ],
  I: [
    S('M 45 15 L 45 75', 'Straight line down'),
    S('M 32 15 L 58 15', 'Top bar left to right'),
    S('M 32 75 L 58 75', 'Bottom bar left to right'),
  ],
  J: [
    S('M 58 15 L 58 58 Q 58 75 42 75 Q 28 75 24 62', 'Down, then hook to the left'),
    S('M 44 15 L 70 15', 'Top bar left to right'),
  ],
  K: [
    S('M 25 15 L 25 75', 'Straight line down'),
    S('M 65 15 L 25 50', 'Diagonal from top right in to the line'),
    S('M 37 40 L 67 75', 'Diagonal out to the bottom right'),
  ],
  L: [S('M 27 15 L 27 75 L 65 75', 'Down, then along the bottom to the right')],
  M: [S('M 20 75 L 20 15 L 45 58 L 70 15 L 70 75', 'Up, down to the middle, up again, then down')],
  N: [S('M 25 75 L 25 15 L 65 75 L 65 15', 'Up, diagonal down to the right, then up')],
  O: [S(arc(45, 45, 24, 30, -90, -450), 'Start at the top, around to the left, all the way back up')],
  P: [
    S('M 25 15 L 25 75', 'Straight line down'),
    S('M 25 15 L 45 15 Q 64 15 64 31 Q 64 47 45 47 L 25 47', 'From the top, around the bump back to the line'),
  ],
  Q: [
    S(arc(45, 45, 24, 30, -90, -450), 'Start at the top, around to the left, all the way back up'),
    S('M 50 58 L 72 80', 'Short tail down to the right'),
  ],
  R: [
    S('M 25 15 L 25 75', 'Straight line down'),
    S('M 25 15 L 45 15 Q 64 15 64 31 Q 64 47 45 47 L 25 47', 'From the top, around the bump back to the line'),
    S('M 42 47 L 67 75', 'Leg down to the right'),
  ],
  S: [S('M 65 24 Q 60 15 45 15 Q 25 15 25 30 Q 25 43 45 45 Q 67 47 67 61 Q 67 75 45 75 Q 28 75 22 66', 'Start top right, curve left and down, across, then around to the bottom left')],
  T: [
    S('M 45 15 L 45 75', 'Straight line down'),
    S('M 22 15 L 68 15', 'Top bar left to right'),
  ],
  U: [S('M 25 15 L 25 55 Q 25 75 45 75 Q 65 75 65 55 L 65 15', 'Down, around the bottom, and up the right side')],
  V: [S('M 20 15 L 45 75 L 70 15', 'Diagonal down, then diagonal up')],
  W: [S('M 15 15 L 28 75 L 45 30 L 62 75 L 75 15', 'Down, up, down, up')],
  X: [
    S('M 22 15 L 68 75', 'Diagonal from top left to bottom right'),
    S('M 68 15 L 22 75', 'Diagonal from top right to bottom left'),
  ],
  Y: [
    S('M 22 15 L 45 45', 'Short diagonal from top left to the middle'),
    S('M 68 15 L 45 45', 'Short diagonal from top right to the middle'),
    S('M 45 45 L 45 75', 'Straight line down from the middle'),
  ],
  Z: [S('M 22 15 L 68 15 L 22 75 L 70 75', 'Across the top, diagonal down to the left, across the bottom')],

  // Small letters
  a: [
    S(arc(45, 50, 20, 25, -20, -360), 'Round the bowl counter-clockwise from the top right'),
    S('M 65 25 L 65 75', 'Straight line down on the right'),
  ],
  b: [
    S('M 25 15 L 25 75', 'Tall line down'),
    S(arc(45, 50, 20, 25, -150, 150), 'From the line, around the bowl clockwise back to the line'),
  ],
  c: [S(arc(46, 50, 21, 25, -40, -320), 'Start top right, curve around to the left, end bottom right')],
  d: [
    S(arc(45, 50, 20, 25, -20, -360), 'Round the bowl counter-clockwise from the top right'),
    S('M 65 15 L 65 75', 'Tall line down on the right'),
  ],
  e: [
    S('M 20 50 L 65 50', 'Horizontal bar from left to right'),
    S('M 65 50 Q 65 28 45 25 Q 22 25 22 50 Q 22 72 45 75 Q 58 75 62 65', 'From right end of bar, UP across top (closed), DOWN left, around bottom, STOP at bottom-right (gap at bottom-right)'),
  ],
  f: [
    S('M 66 21 Q 61 15 53 15 Q 42 15 42 27 L 42 75', 'Start at the top right, hook over to the left, then straight down'),
    S('M 28 33 L 58 33', 'Crossbar left to right'),
  ],
  g: [
    S(`${arc(45, 44, 19, 19, -30, -360)} L 64 25 L 64 77 Q 64 90 48 90 Q 35 90 29 83`, 'Round the bowl counter-clockwise, up, then down below the line and hook left'),
  ],
  h: [
    S('M 25 15 L 25 75', 'Tall line down'),
    S('M 25 44 Q 30 25 46 25 Q 65 25 65 44 L 65 75', 'From the line, over the hump and down'),
  ],
  i: [
    S('M 45 15 L 45 18', 'Dot on top'),
    S('M 45 28 L 45 75', 'Short line down'),
  ],
  j: [
    S('M 56 15 L 56 18', 'Dot on top'),
    S('M 56 28 L 56 78 Q 56 90 43 90 Q 33 90 28 84', 'Down below the line, then hook left'),
  ],
  k: [
    S('M 28 15 L 28 75', 'Tall line down'),
    S('M 62 30 L 28 58', 'Diagonal from the right in to the line'),
    S('M 40 48 L 65 75', 'Diagonal out to the bottom right'),
  ],
  l: [S('M 45 15 L 45 75', 'Tall line down')],
  m: [
    S('M 20 25 L 20 75', 'Short line down'),
    S('M 20 40 Q 22 25 34 25 Q 46 25 46 38 L 46 75 L 46 40 Q 48 25 60 25 Q 72 25 72 38 L 72 75', 'Over the first hump and down, back up, over the second hump and down'),
  ],
  n: [
    S('M 25 25 L 25 75', 'Short line down'),
    S('M 25 42 Q 28 25 45 25 Q 65 25 65 42 L 65 75', 'From the line, over the hump and down'),
  ],
  o: [S(arc(45, 50, 21, 25, -90, -450), 'Start at the top, around to the left, all the way back up')],
  p: [
    S('M 25 25 L 25 90', 'Line down below the base line'),
    S(arc(45, 50, 20, 25, -150, 150), 'From the line, around the bowl clockwise back to the line'),
  ],
  q: [
    S(arc(45, 50, 20, 25, -20, -360), 'Round the bowl counter-clockwise from the top right'),
    S('M 65 25 L 65 90', 'Line down below the base line on the right'),
  ],
  r: [
    S('M 30 25 L 30 75', 'Short line down'),
    S('M 30 45 Q 34 25 50 25 Q 60 25 66 30', 'From the line, up and over to the right'),
  ],
  s: [S('M 63 30 Q 58 25 45 25 Q 28 25 28 37 Q 28 48 45 50 Q 63 52 63 63 Q 63 75 45 75 Q 32 75 26 68', 'Start top right, curve left and down, across, then around to the bottom left')],
  t: [
    S('M 42 15 L 42 66 Q 42 75 51 75 Q 57 75 61 71', 'Tall line down with a small turn to the right'),
    S('M 28 30 L 58 30', 'Crossbar left to right'),
  ],
  u: [S('M 25 25 L 25 57 Q 25 75 44 75 Q 63 75 63 57 L 63 25 L 63 75', 'Down, around the bottom, up, then back down on the right')],
  v: [S('M 22 25 L 45 75 L 68 25', 'Diagonal down, then diagonal up')],
  w: [S('M 15 25 L 30 75 L 45 35 L 60 75 L 75 25', 'Down, up, down, up')],
  x: [
    S('M 25 25 L 65 75', 'Diagonal from top left to bottom right'),
    S('M 65 25 L 25 75', 'Diagonal from top right to bottom left'),
  ],
  y: [
    S('M 25 25 L 46 72', 'Short diagonal from top left down to the right'),
    S('M 67 25 L 42 85 Q 39 90 31 90', 'Long diagonal from top right down below the line'),
  ],
  z: [S('M 25 25 L 65 25 L 25 75 L 67 75', 'Across the top, diagonal down to the left, across the bottom')],

  // Digits
  0: [S(arc(45, 45, 20, 30, -90, -450), 'Start at the top, around to the left, all the way back up')],
  1: [S('M 34 25 L 48 15 L 48 75', 'Short flag up to the top, then straight down')],
  2: [S('M 25 28 Q 28 15 45 15 Q 65 15 65 31 Q 65 43 50 53 L 25 75 L 67 75', 'Curve over the top, diagonal down to the left, then across the bottom')],
  3: [S('M 25 22 Q 32 15 45 15 Q 63 15 63 29 Q 63 44 44 44 Q 66 44 66 60 Q 66 75 45 75 Q 30 75 23 67', 'Curve around to the middle, then a bigger curve around to the bottom')],
  4: [
    S('M 53 15 L 22 58 L 70 58', 'Diagonal down to the left, then across to the right'),
    S('M 57 28 L 57 75', 'Straight line down'),
  ],
  5: [S('M 63 15 L 30 15 L 27 42 Q 36 36 47 36 Q 67 36 67 56 Q 67 75 46 75 Q 31 75 24 67', 'Top bar right to left, down, then around the belly to the bottom left')],
  6: [S('M 62 20 Q 55 15 46 15 Q 24 15 24 48 Q 24 75 45 75 Q 65 75 65 57 Q 65 40 45 40 Q 28 40 24 53', 'Curve down the left side, then round the loop at the bottom')],
  7: [S('M 23 15 L 67 15 L 38 75', 'Across the top, then diagonal down to the left')],
  8: [
    S(arc(45, 30, 16, 15, 90, -270), 'Small loop on top, from the middle counter-clockwise'),
    S(arc(45, 60, 20, 15, -90, 270), 'Bigger loop at the bottom, from the middle clockwise'),
  ],
  9: [S(`${arc(45, 31, 19, 16, 0, -360)} L 62 75`, 'Round the loop counter-clockwise, then straight down')],

  // Space and punctuation
  ' ': [],
  '!': [
    S('M 45 15 L 45 58', 'Line down'),
    S('M 45 72 L 45 75', 'Dot below'),
  ],
  '?': [
    S('M 27 27 Q 30 15 45 15 Q 63 15 63 30 Q 63 40 53 45 Q 45 49 45 58', 'Curve over the top and down to the middle'),
    S('M 45 72 L 45 75', 'Dot below'),
  ],
  ',': [S('M 47 70 L 47 75 Q 47 83 40 88', 'Short tail down and to the left')],
  '.': [S('M 45 72 L 45 75', 'Dot on the base line')],
  "'": [S('M 47 15 L 45 28', 'Short line down')],
  '-': [S('M 32 50 L 58 50', 'Short bar left to right')],
};

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
writeFileSync(join(root, 'ui', 'content', 'letter_strokes.json'), `${JSON.stringify(LETTERS, null, 1)}\n`);
console.log(`letter_strokes.json: ${Object.keys(LETTERS).length} keys`);
