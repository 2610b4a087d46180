// Converts the stroke data of the kana-svg-data package into the page's own
// compact form, ui/src/handwriting/kana-strokes.json, for the 92 kana of the
// course table and the records beyond them (ui/content/kana-extended.json).
//   node tools/kana-strokes.mjs           writes the file
//   node tools/kana-strokes.mjs --check   exits 1 when the file is stale
//
// The package gives, per kana, stroke outlines and medians (centre lines in
// writing order and direction) in a 1024-unit box, y down. A stroke drawn
// over itself (a loop) comes in sub-strokes "4a", "4b" ...: the outline is
// the union of the pieces; the first piece's median is the whole centre
// line, and each later piece's median is a copy of it, point for point, with
// some points folded away, so that a wide pen running along it in step with
// the median (point i at the time the median reaches its point i) reveals
// that piece only when the pen reaches it. The compact form keeps per stroke:
//   m  the median, flat [x0, y0, x1, y1, ...], whole units
//   o  the outline of each piece, SVG path data in relative commands
//   p  for pieces after the first, the pen path revealing that piece (flat)
//   k  optional clip polygon (flat) limiting the stroke's outline, set only
//      by the reviewed overrides in tools/kana-stroke-overrides.json
// A record of two kana (きゃ, おう, ティ) and a small kana on its own (っ) are
// stored as references to their kana, scaled and moved the way they sit in a
// line of text (see layoutOf and convertKanaStrokes). A character the
// package lacks (ー) is drawn by its override alone.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
export const OUT_FILE = join(root, 'ui', 'src', 'handwriting', 'kana-strokes.json');
const DATA_DIR = join(root, 'node_modules', 'kana-svg-data', 'dist');
const OVERRIDES_FILE = join(root, 'tools', 'kana-stroke-overrides.json');

// Tokens of SVG path data: command letters and numbers.
function tokens(d) {
  return d.match(/[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?/g) || [];
}

const ARITY = { M: 2, L: 2, Q: 4, C: 6, Z: 0 };

// Absolute path data (M, L, Q, C, Z) rewritten with relative commands and
// whole numbers: the same outline in fewer characters. Rounding happens on
// the absolute points, so errors do not add up along the path.
export function relativePath(d) {
  const t = tokens(d);
  let i = 0, cmd = null;
  let x = 0, y = 0, sx = 0, sy = 0;
  let out = '';
  let lastCmd = '';
  const num = (v) => {
    const s = String(v);
    // A minus sign separates numbers by itself.
    if (out && !/[a-z]$/.test(out) && !s.startsWith('-')) out += ' ';
    out += s;
  };
  while (i < t.length) {
    if (/[A-Za-z]/.test(t[i])) cmd = t[i++];
    const up = cmd.toUpperCase();
    if (!(up in ARITY) || cmd !== up) throw new Error(`unsupported path command ${cmd}`);
    if (up === 'Z') {
      out += 'z';
      lastCmd = 'z';
      x = sx; y = sy;
      cmd = null;
      continue;
    }
    const args = t.slice(i, i + ARITY[up]).map((v) => Math.round(Number(v)));
    if (args.length < ARITY[up] || args.some((v) => !Number.isFinite(v))) throw new Error(`bad path data near ${t.slice(i, i + 6).join(' ')}`);
    i += ARITY[up];
    const rel = args.map((v, k) => v - (k % 2 ? y : x));
    const letter = up.toLowerCase();
    if (letter !== lastCmd || letter === 'm') out += letter;
    lastCmd = letter === 'm' ? 'l' : letter; // numbers after m continue as l
    for (const v of rel) num(v);
    x = args[args.length - 2]; y = args[args.length - 1];
    if (up === 'M') { sx = x; sy = y; cmd = 'L'; }
  }
  return out;
}

const flat = (points) => points.flatMap(([x, y]) => [Math.round(x), Math.round(y)]);

// The strokes of one kana record of the package, sub-strokes joined.
export function strokesOf(entry) {
  const medians = new Map(entry.medians.map((m) => [m.id, m.value]));
  const byStroke = new Map();
  for (const s of entry.strokes) {
    const n = parseInt(s.id, 10);
    if (!byStroke.has(n)) byStroke.set(n, []);
    byStroke.get(n).push({ id: s.id, outline: s.value, median: medians.get(s.id) });
  }
  return [...byStroke.keys()].sort((a, b) => a - b).map((n) => {
    const pieces = byStroke.get(n);
    const first = pieces[0].median;
    for (const p of pieces.slice(1)) {
      if (p.median.length !== first.length) {
        throw new Error(`stroke ${p.id} of ${String.fromCharCode(entry.charCode)}: pen path and median differ in points`);
      }
    }
    return {
      m: flat(first),
      o: pieces.map((p) => relativePath(p.outline)),
      ...(pieces.length > 1 ? { p: pieces.slice(1).map((p) => flat(p.median)) } : {}),
    };
  });
}

// The first n subpaths of relative path data (a later subpath starts at
// its own "m").
export function firstSubpaths(d, n) {
  let seen = 0;
  for (let i = 0; i < d.length; i++) {
    if (d[i] === 'm' && ++seen > n) return d.slice(0, i);
  }
  return d;
}

// Applies a reviewed override: a list of strokes, each taken from a stroke
// of the package ("from", numbered from 1), so the list may also reorder
// them, optionally with its own median, a clip polygon, and "subpaths": the
// number of subpaths of its outline kept (the package sometimes copies
// another stroke's outline into a stroke as a further subpath).
function applyOverride(strokes, override, ch) {
  return override.strokes.map((o) => {
    // A stroke of its own (for a character the package lacks): median and
    // outline given whole.
    if (o.outline) return { m: flat(o.median), o: [relativePath(o.outline)] };
    const src = strokes[o.from - 1];
    if (!src) throw new Error(`override of ${ch}: no stroke ${o.from}`);
    const out = { ...src };
    if (o.subpaths) {
      if (src.p) throw new Error(`override of ${ch}: subpaths of a stroke drawn in pieces`);
      out.o = src.o.map((d) => firstSubpaths(d, o.subpaths));
    }
    if (o.median) {
      if (src.p) throw new Error(`override of ${ch}: a new median for a stroke drawn in pieces`);
      out.m = flat(o.median);
    }
    if (o.clip) out.k = flat(o.clip);
    return out;
  });
}

export function loadPackageData(dir = DATA_DIR) {
  const read = (f) => JSON.parse(readFileSync(join(dir, f), 'utf8'));
  return [...read('allHiragana.json'), ...read('allKatakana.json')];
}

export function loadOverrides(file = OVERRIDES_FILE) {
  return JSON.parse(readFileSync(file, 'utf8'));
}

export const SMALL_KANA = 'ぁぃぅぇぉゃゅょっゎァィゥェォャュョッヮ';

// Scale and offset of each kana of a record in the box: [{ ch, k, dx, dy }].
// One full-size kana fills the box as the package draws it. A small kana
// alone sits low, at 0.62. A kana with a small one after it: the first at
// 0.58, the small one at 0.42 beside it on the same foot line. Two
// full-size kana: each at half size, side by side. The whole is then
// centred across by its medians.
export function layoutOf(chars) {
  const list = [...chars];
  if (list.length === 1) {
    return SMALL_KANA.includes(list[0]) ? [{ ch: list[0], k: 0.62, dx: 195, dy: 300 }] : [{ ch: list[0], k: 1, dx: 0, dy: 0 }];
  }
  if (list.length !== 2) throw new Error(`no layout for ${chars}`);
  if (SMALL_KANA.includes(list[1])) {
    return [{ ch: list[0], k: 0.58, dx: 0, dy: 215 }, { ch: list[1], k: 0.42, dx: 540, dy: 380 }];
  }
  return [{ ch: list[0], k: 0.5, dx: 0, dy: 256 }, { ch: list[1], k: 0.5, dx: 512, dy: 256 }];
}

// The place of one kana's strokes in a composed record: each point scaled
// by k and moved by (dx, dy). The page applies it (ui/src/handwriting/
// kana-strokes.js); this is the same arithmetic for the centring here.
const placePoint = ([x, y], k, dx, dy) => [x * k + dx, y * k + dy];

// { char: strokes } for the given characters, in their order. A record of
// more than one kana, or a small kana alone, is stored as its parts,
// { parts: [[kana, k, dx, dy], ...] }, the kana's own strokes placed in the
// box (scaled by k, moved by dx, dy, centred across by their medians); the
// parts that are no plain record of their own (small ゃ, the full-size
// drawing of っ) follow as plain entries named "part:" and the kana.
export function convertKanaStrokes(chars, entries = loadPackageData(), overrides = loadOverrides()) {
  const byChar = new Map(entries.map((e) => [String.fromCharCode(e.charCode), e]));
  const plain = (ch) => {
    const entry = byChar.get(ch);
    if (!entry && !overrides[ch]) throw new Error(`kana-svg-data has no entry for ${ch}`);
    let strokes = entry ? strokesOf(entry) : [];
    if (overrides[ch]) strokes = applyOverride(strokes, overrides[ch], ch);
    return strokes;
  };
  const out = {};
  const isPlain = (ch) => chars.includes(ch) && layoutOf(ch).length === 1 && layoutOf(ch)[0].k === 1;
  // A part is named by its own entry when it is a plain record (き), else
  // by "part:" and the kana (the full-size drawing of っ behind the record っ).
  const partKey = (ch) => (isPlain(ch) ? ch : `part:${ch}`);
  const parts = new Map();
  for (const ch of chars) {
    const layout = layoutOf(ch);
    if (layout.length === 1 && layout[0].k === 1) {
      out[ch] = plain(ch);
      continue;
    }
    let lo = Infinity, hi = -Infinity;
    for (const { ch: part, k, dx, dy } of layout) {
      for (const s of plain(part)) {
        for (let i = 0; i < s.m.length; i += 2) {
          const [x] = placePoint([s.m[i], s.m[i + 1]], k, dx, dy);
          lo = Math.min(lo, x); hi = Math.max(hi, x);
        }
      }
      if (!isPlain(part)) parts.set(partKey(part), part);
    }
    const shift = Math.round(512 - (lo + hi) / 2);
    out[ch] = { parts: layout.map(({ ch: part, k, dx, dy }) => [partKey(part), k, dx + shift, dy]) };
  }
  for (const [key, part] of parts) out[key] = plain(part);
  return out;
}

// One character per line, so a change shows as a change of that character.
export function formatKanaStrokes(data) {
  const lines = Object.entries(data).map(([ch, strokes]) => `  ${JSON.stringify(ch)}: ${JSON.stringify(strokes)}`);
  return `{\n${lines.join(',\n')}\n}\n`;
}

// The characters of the course: the basic 92, then the records beyond them.
export function courseChars() {
  const read = (f) => JSON.parse(readFileSync(join(root, 'ui', 'content', f), 'utf8'));
  return [...read('kana.json'), ...read('kana-extended.json')].map((r) => r.char);
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const text = formatKanaStrokes(convertKanaStrokes(courseChars()));
  if (process.argv.includes('--check')) {
    let current = '';
    try { current = readFileSync(OUT_FILE, 'utf8'); } catch { /* missing */ }
    if (current !== text) {
      console.error('kana-strokes.json is stale: run node tools/kana-strokes.mjs');
      process.exit(1);
    }
    console.log('kana-strokes.json is up to date');
  } else {
    writeFileSync(OUT_FILE, text);
    console.log(`wrote ${OUT_FILE} (${(Buffer.byteLength(text) / 1024).toFixed(1)} KiB)`);
  }
}
