// Build-time font selection. The page carries its three font families inside
// the document. @fontsource splits every weight of a family into files by
// unicode range; we keep only the files whose range holds a character that
// the page can show (course data, skeleton and script sources), trim each
// kept file to the characters it is chosen for (hb-subset), and inline them
// as data URLs under the usual family names. The kanji of the course are
// spread over most of the numbered CJK files, so without the trimming three
// serif weights alone would exceed the document's size budget.
import { readFile, readdir, writeFile, mkdir } from 'node:fs/promises';
import { createHash } from 'node:crypto';
import { join, dirname, extname } from 'node:path';
import { createRequire } from 'node:module';
import subsetFont from 'subset-font';

const require = createRequire(import.meta.url);

// Weights follow the style sheet: 400 body, 500/600 labels, 700 bold,
// 800 figures; the serif face carries 400, 700 and 900 (stamp, glyphs).
export const FONT_PLAN = [
  { pkg: '@fontsource/vazirmatn', weights: [400, 500, 600, 700, 800] },
  { pkg: '@fontsource/noto-serif-jp', weights: [400, 700, 900] },
  // Only the brand sub-line uses the sans face: Latin and kana are enough.
  { pkg: '@fontsource/noto-sans-jp', weights: [400], scope: (cp) => cp < 0x2000 || (cp >= 0x3000 && cp < 0x3100) },
];

// Every character the page may render, taken from text sources.
export async function collectCodePoints(uiDir) {
  const cps = new Set();
  const addText = (s) => { for (const ch of s) cps.add(ch.codePointAt(0)); };
  for (let cp = 0x20; cp < 0x7f; cp++) cps.add(cp);
  const walk = (v) => {
    if (typeof v === 'string') addText(v);
    else if (Array.isArray(v)) v.forEach(walk);
    else if (v && typeof v === 'object') for (const [k, x] of Object.entries(v)) { addText(k); walk(x); }
  };
  const contentDir = join(uiDir, 'content');
  for (const name of await readdir(contentDir).catch(() => [])) {
    if (extname(name) !== '.json') continue;
    const text = await readFile(join(contentDir, name), 'utf8');
    try { walk(JSON.parse(text)); } catch { addText(text); }
  }
  addText(await readFile(join(uiDir, 'index.html'), 'utf8'));
  const srcFiles = async (dir) => {
    const out = [];
    for (const e of await readdir(dir, { withFileTypes: true })) {
      const p = join(dir, e.name);
      if (e.isDirectory()) out.push(...await srcFiles(p));
      else if (/\.(js|mjs|json)$/.test(e.name)) out.push(p);
    }
    return out;
  };
  for (const f of await srcFiles(join(uiDir, 'src'))) {
    // Unescape \uXXXX so escaped literals count as the characters they are.
    const text = (await readFile(f, 'utf8')).replace(/\\u\{([0-9a-fA-F]+)\}|\\u([0-9a-fA-F]{4})/g,
      (_, a, b) => String.fromCodePoint(parseInt(a || b, 16)));
    addText(text);
  }
  return cps;
}

export function parseUnicodeRange(text) {
  return text.split(',').map((part) => {
    const m = part.trim().replace(/^U\+/i, '').split('-');
    const lo = parseInt(m[0], 16);
    const hi = m.length > 1 ? parseInt(m[1], 16) : lo;
    return [lo, hi];
  });
}

// @font-face blocks of one @fontsource weight file.
export function parseFontFaces(css) {
  const faces = [];
  for (const m of css.matchAll(/@font-face\s*\{([^}]*)\}/g)) {
    const body = m[1];
    const get = (prop) => (body.match(new RegExp(`${prop}\\s*:\\s*([^;]+);`)) || [])[1];
    const src = get('src') || '';
    const woff2 = (src.match(/url\(([^)]+\.woff2)\)/) || [])[1];
    const range = get('unicode-range');
    faces.push({
      family: (get('font-family') || '').replace(/['"]/g, '').trim(),
      weight: Number(get('font-weight')),
      style: (get('font-style') || 'normal').trim(),
      file: woff2 ? woff2.replace(/^\.\//, '') : null,
      rangeText: range ? range.trim() : null,
      ranges: range ? parseUnicodeRange(range) : [[0, 0x10ffff]],
    });
  }
  return faces;
}

// Code points of `cps` that a face covers (within `scope`).
export function coveredBy(face, cps, scope) {
  const hits = [];
  for (const cp of cps) {
    if (scope && !scope(cp)) continue;
    for (const [lo, hi] of face.ranges) if (cp >= lo && cp <= hi) { hits.push(cp); break; }
  }
  return hits;
}

// Greedy cover: the numbered CJK files repeat Latin glyphs, so take the face
// that covers the most still-uncovered characters until none is left.
export function selectFaces(faces, cps, scope) {
  const candidates = faces
    .filter((f) => f.file && f.style === 'normal')
    .map((f) => ({ face: f, hits: new Set(coveredBy(f, cps, scope)) }))
    .filter((c) => c.hits.size > 0);
  const uncovered = new Set();
  candidates.forEach((c) => c.hits.forEach((cp) => uncovered.add(cp)));
  const chosen = [];
  while (uncovered.size > 0) {
    let best = null, bestCount = 0;
    for (const c of candidates) {
      let n = 0;
      for (const cp of c.hits) if (uncovered.has(cp)) n++;
      if (n > bestCount) { best = c; bestCount = n; }
    }
    if (!best) break;
    const assigned = [...best.hits].filter((cp) => uncovered.has(cp)).sort((a, b) => a - b);
    chosen.push({ ...best.face, assigned });
    assigned.forEach((cp) => uncovered.delete(cp));
  }
  return chosen;
}

// "U+20-22,U+41" for a sorted list of code points.
export function formatUnicodeRange(cps) {
  const parts = [];
  for (let i = 0; i < cps.length; i++) {
    let j = i;
    while (j + 1 < cps.length && cps[j + 1] === cps[j] + 1) j++;
    const hex = (n) => n.toString(16);
    parts.push(i === j ? `U+${hex(cps[i])}` : `U+${hex(cps[i])}-${hex(cps[j])}`);
    i = j;
  }
  return parts.join(',');
}

// The @font-face rules of the selected files, trimmed and inlined. Each
// face declares exactly the characters it was chosen for, so faces never
// overlap.
// `cacheDir`: where the result is kept, keyed by the characters, the plan
// and the font packages' versions (trimming takes a few seconds).
export async function buildFontFaces(uiDir, { plan = FONT_PLAN, cacheDir = null } = {}) {
  const cps = await collectCodePoints(uiDir);
  let cacheFile = null;
  if (cacheDir) {
    const h = createHash('sha256');
    h.update(JSON.stringify([...cps].sort((a, b) => a - b)));
    for (const { pkg, weights, scope } of plan) {
      const { version } = require(`${pkg}/package.json`);
      h.update(`${pkg}@${version}:${weights}:${scope || ''}`);
    }
    h.update(await readFile(new URL(import.meta.url)));
    cacheFile = join(cacheDir, `fonts-${h.digest('hex').slice(0, 16)}.json`);
    try {
      return JSON.parse(await readFile(cacheFile, 'utf8'));
    } catch { /* not cached yet */ }
  }
  let css = '';
  const stats = [];
  for (const { pkg, weights, scope } of plan) {
    const pkgDir = dirname(require.resolve(`${pkg}/package.json`));
    let bytes = 0, files = 0, original = 0;
    for (const w of weights) {
      const faces = parseFontFaces(await readFile(join(pkgDir, `${w}.css`), 'utf8'));
      const chosen = selectFaces(faces, cps, scope);
      const datas = await Promise.all(chosen.map(async (face) => {
        const full = await readFile(join(pkgDir, face.file));
        original += full.length;
        const text = String.fromCodePoint(...face.assigned);
        return subsetFont(full, text, { targetFormat: 'woff2' });
      }));
      chosen.forEach((face, i) => {
        const data = datas[i];
        bytes += data.length;
        files++;
        css += `@font-face{font-family:"${face.family}";font-style:normal;font-display:swap;font-weight:${face.weight};` +
          `src:url(data:font/woff2;base64,${data.toString('base64')}) format("woff2");` +
          `unicode-range:${formatUnicodeRange(face.assigned)};}\n`;
      });
    }
    stats.push({ pkg, files, bytes, original });
  }
  const result = { css, stats, codePoints: cps.size };
  if (cacheFile) {
    await mkdir(cacheDir, { recursive: true });
    await writeFile(cacheFile, JSON.stringify(result));
  }
  return result;
}
