// Converts the stroke data of the kana-svg-data package into the page's own
// compact form, ui/src/handwriting/kana-strokes.json, for the 92 kana of the
// course table.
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

// { char: strokes } for the given characters, in their order.
export function convertKanaStrokes(chars, entries = loadPackageData(), overrides = loadOverrides()) {
  const byChar = new Map(entries.map((e) => [String.fromCharCode(e.charCode), e]));
  const out = {};
  for (const ch of chars) {
    const entry = byChar.get(ch);
    if (!entry) throw new Error(`kana-svg-data has no entry for ${ch}`);
    let strokes = strokesOf(entry);
    if (overrides[ch]) strokes = applyOverride(strokes, overrides[ch], ch);
    out[ch] = strokes;
  }
  return out;
}

// One character per line, so a change shows as a change of that character.
export function formatKanaStrokes(data) {
  const lines = Object.entries(data).map(([ch, strokes]) => `  ${JSON.stringify(ch)}: ${JSON.stringify(strokes)}`);
  return `{\n${lines.join(',\n')}\n}\n`;
}

export function courseChars() {
  const kana = JSON.parse(readFileSync(join(root, 'ui', 'content', 'kana.json'), 'utf8'));
  return kana.map((r) => r.char);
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
