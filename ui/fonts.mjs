// Build-time fonts: which faces the page carries and which characters each
// of them holds.
//
// The page carries its fonts with it. @fontsource splits every weight of a
// family into files by unicode range; for each family and weight we take the
// files whose range holds a character of the built document (skeleton, style
// sheet, bundled script and the notices, scanned as the final text), trim
// each file to those characters with HarfBuzz's subsetter (files a plan
// entry marks `whole` travel as published), and read back the font's own
// character map, so a face declares exactly the characters it really draws. Characters that no bundled face draws stop the
// build with their list.
//
//   const { faces, missing } = await bundleFonts(documentText, { cacheDir });
//   faces: [{ family, weight, style, unicodeRange, bytes }]  (bytes: woff2)
//   fontFaceCss(faces, src?)  the @font-face rules (data URLs by default)
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { createHash } from 'node:crypto';
import { join, dirname } from 'node:path';
import { createRequire } from 'node:module';
import subsetFont from 'subset-font';
import fontverter from 'fontverter';
import * as hb from 'harfbuzzjs';

const require = createRequire(import.meta.url);

// Families in the order the style sheet falls back through them (see the
// --font-* stacks in styles/palettes.css). Weights follow the style sheet:
// Vazirmatn 400 body, 500/600 labels, 700 bold, 800 figures; the Japanese
// sans face 400 and 700 (the browser takes the nearer one for 500/600); the
// serif face 400, 700 and 900 (stamp, glyphs).
//   prefer: code point -> part of a file name; such a character goes to that
//     file even when another file of the family also declares it.
//   rest: the family only receives what the families before it lack.
export const FONT_PLAN = [
  {
    family: 'Vazirmatn', pkg: '@fontsource/vazirmatn', weights: [400, 500, 600, 700, 800],
    // The joiners belong with the Arabic letters: when the Latin file held
    // U+200C, WebKit split a Persian word at its non-joiner into two fonts
    // and the letters either side lost their joining forms.
    prefer: { 0x200c: '-arabic-', 0x200d: '-arabic-' },
    // The Arabic file travels whole: WebKitGTK (with the system's HarfBuzz)
    // drops the letter after a non-joiner when it shapes a trimmed copy of
    // it, while the file as published shapes right in every engine.
    whole: ['-arabic-'],
  },
  { family: 'Noto Sans JP', pkg: '@fontsource/noto-sans-jp', weights: [400, 700] },
  { family: 'Noto Serif JP', pkg: '@fontsource/noto-serif-jp', weights: [400, 700, 900] },
  { family: 'Noto Sans Symbols 2', pkg: '@fontsource/noto-sans-symbols-2', weights: [400], rest: true },
];

// Characters a learner can type into the page's search fields, beyond those
// the document holds: ASCII, the Persian keyboard and the two syllabaries.
export const INPUT_CHARS = (() => {
  let s = '';
  for (let cp = 0x20; cp < 0x7f; cp++) s += String.fromCodePoint(cp);
  s += 'آابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهیءأؤئةيكۀ،؛؟«»٪٫٬۰۱۲۳۴۵۶۷۸۹\u200c';
  for (let cp = 0x3041; cp <= 0x3096; cp++) s += String.fromCodePoint(cp);
  for (let cp = 0x30a1; cp <= 0x30fc; cp++) s += String.fromCodePoint(cp);
  return s;
})();

// Characters that need no glyph: controls, format characters (joiners,
// direction isolates, the byte-order mark), line and paragraph separators,
// variation selectors, and the private use area (the caption buttons' icon
// glyphs come from the system's icon font, with drawn glyphs where it is
// absent).
const NO_GLYPH = /[\p{Cc}\p{Cf}\p{Co}\p{Zl}\p{Zp}\uFE00-\uFE0F]/u;
const NO_FACE = /[\p{Cc}\p{Co}\p{Zl}\p{Zp}]/u;
export function needsGlyph(cp) {
  return !NO_GLYPH.test(String.fromCodePoint(cp));
}

// Every character of a document text: \u escapes of scripts and numeric
// character references of markup count as the characters they stand for.
export function documentCodePoints(text, extra = INPUT_CHARS) {
  const decoded = text
    .replace(/\\u\{([0-9a-fA-F]+)\}|\\u([0-9a-fA-F]{4})/g, (_, a, b) => safeChar(parseInt(a || b, 16)))
    .replace(/&#x([0-9a-fA-F]+);|&#([0-9]+);/g, (_, a, b) => safeChar(a ? parseInt(a, 16) : parseInt(b, 10)));
  const cps = new Set();
  for (const ch of decoded) cps.add(ch.codePointAt(0));
  for (const ch of extra) cps.add(ch.codePointAt(0));
  return cps;
}

function safeChar(cp) {
  return cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff) ? String.fromCodePoint(cp) : '';
}

export function parseUnicodeRange(text) {
  return text.split(',').map((part) => {
    const m = part.trim().replace(/^U\+/i, '').split('-');
    const lo = parseInt(m[0], 16);
    const hi = m.length > 1 ? parseInt(m[1], 16) : lo;
    return [lo, hi];
  });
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
      ranges: range ? parseUnicodeRange(range) : [[0, 0x10ffff]],
    });
  }
  return faces;
}

const inRanges = (ranges, cp) => ranges.some(([lo, hi]) => cp >= lo && cp <= hi);

// Which file of a family draws which of `cps`, by the files' declared ranges:
// preferred characters first, then a greedy cover (the numbered CJK files
// repeat the Latin glyphs, so the file that covers most of what is still
// uncovered is taken until nothing is left). Returns the chosen faces with
// their `assigned` code points; no code point is assigned twice.
export function selectFaces(faces, cps, prefer = {}) {
  const candidates = faces
    .filter((f) => f.file && f.style === 'normal')
    .map((f) => ({ face: f, hits: new Set([...cps].filter((cp) => inRanges(f.ranges, cp))) }))
    .filter((c) => c.hits.size > 0);
  const uncovered = new Set();
  candidates.forEach((c) => c.hits.forEach((cp) => uncovered.add(cp)));
  const assigned = new Map(); // candidate -> code points
  const give = (c, cp) => {
    if (!assigned.has(c)) assigned.set(c, []);
    assigned.get(c).push(cp);
    uncovered.delete(cp);
  };
  for (const [key, part] of Object.entries(prefer)) {
    const cp = Number(key);
    const c = uncovered.has(cp) && candidates.find((x) => x.face.file.includes(part) && x.hits.has(cp));
    if (c) give(c, cp);
  }
  while (uncovered.size > 0) {
    let best = null, bestCount = 0;
    for (const c of candidates) {
      let n = 0;
      for (const cp of c.hits) if (uncovered.has(cp)) n++;
      if (n > bestCount) { best = c; bestCount = n; }
    }
    if (!best) break;
    for (const cp of best.hits) if (uncovered.has(cp)) give(best, cp);
  }
  return [...assigned].map(([c, list]) => ({ ...c.face, assigned: list.sort((a, b) => a - b) }));
}

// The code points a font file (sfnt) maps to glyphs.
export function fontCodePoints(sfnt) {
  const blob = new hb.Blob(sfnt);
  const face = new hb.Face(blob, 0);
  try {
    return new Set(face.collectUnicodes());
  } finally {
    face.destroy?.();
    blob.destroy?.();
  }
}

// One family at one weight: the trimmed faces for the characters of `want`
// it draws. A character a chosen file declares but does not draw is tried in
// the family's other files.
async function subsetFamilyWeight(entry, weight, want) {
  const pkgDir = dirname(require.resolve(`${entry.pkg}/package.json`));
  const faces = parseFontFaces(await readFile(join(pkgDir, `${weight}.css`), 'utf8'));
  const tried = new Set();
  const out = [];
  const left = new Set(want);
  for (;;) {
    const chosen = selectFaces(faces.filter((f) => !tried.has(f.file)), left, entry.prefer);
    if (chosen.length === 0) break;
    const taken = new Set(chosen.flatMap((f) => f.assigned));
    const done = await Promise.all(chosen.map(async (face) => {
      tried.add(face.file);
      const full = await readFile(join(pkgDir, face.file));
      if ((entry.whole || []).some((part) => face.file.includes(part))) {
        // Shipped as published; it declares every character of its range it
        // draws, except those another file of this round took.
        const own = new Set(face.assigned);
        const drawn = [...fontCodePoints(await fontverter.convert(full, 'sfnt'))]
          .filter((cp) => inRanges(face.ranges, cp) && (own.has(cp) || !taken.has(cp)) && !NO_FACE.test(String.fromCodePoint(cp)))
          .sort((a, b) => a - b);
        if (drawn.length === 0) return null;
        return { family: entry.family, weight, style: 'normal', unicodeRange: formatUnicodeRange(drawn), codePoints: drawn, bytes: full };
      }
      const sfnt = await subsetFont(full, String.fromCodePoint(...face.assigned), { targetFormat: 'sfnt' });
      const drawn = fontCodePoints(sfnt);
      const got = face.assigned.filter((cp) => drawn.has(cp));
      if (got.length === 0) return null;
      const bytes = Buffer.from(await fontverter.convert(sfnt, 'woff2'));
      return { family: entry.family, weight, style: 'normal', unicodeRange: formatUnicodeRange(got), codePoints: got, bytes };
    }));
    for (const face of done) {
      if (!face) continue;
      out.push(face);
      face.codePoints.forEach((cp) => left.delete(cp));
    }
  }
  return out;
}

// The bundled faces for a document text. Returns
//   { faces, missing, stats }
// faces: [{ family, weight, style, unicodeRange, bytes, codePoints }] in
// plan order; missing: code points of the document that need a glyph and
// that no family draws (sorted); stats: per family the number of files and
// bytes.
// `cacheDir`: where a result is kept, keyed by the characters, the plan, the
// font packages' versions and this file (trimming takes a while).
export async function bundleFonts(text, { plan = FONT_PLAN, cacheDir = null, extra = INPUT_CHARS } = {}) {
  // Format characters go into the subsets where a face maps them (the
  // joiners must sit in the Arabic face), but only characters with a glyph
  // must be drawn by some face.
  const cps = [...documentCodePoints(text, extra)].filter((cp) => !NO_FACE.test(String.fromCodePoint(cp))).sort((a, b) => a - b);
  let cacheFile = null;
  if (cacheDir) {
    const h = createHash('sha256');
    h.update(JSON.stringify(cps));
    for (const entry of plan) {
      const { version } = require(`${entry.pkg}/package.json`);
      h.update(JSON.stringify({ ...entry, version }));
    }
    h.update(await readFile(new URL(import.meta.url)));
    cacheFile = join(cacheDir, `fonts-${h.digest('hex').slice(0, 16)}.json`);
    try {
      const cached = JSON.parse(await readFile(cacheFile, 'utf8'));
      cached.faces.forEach((f) => { f.bytes = Buffer.from(f.bytes, 'base64'); });
      return cached;
    } catch { /* not cached yet */ }
  }
  const faces = [];
  const stats = [];
  const drawn = new Set();
  for (const entry of plan) {
    const want = entry.rest ? cps.filter((cp) => !drawn.has(cp)) : cps;
    const family = [];
    for (const w of entry.weights) family.push(...await subsetFamilyWeight(entry, w, want));
    // What the family draws at its first weight counts as drawn.
    family.filter((f) => f.weight === entry.weights[0]).forEach((f) => f.codePoints.forEach((cp) => drawn.add(cp)));
    faces.push(...family);
    stats.push({ family: entry.family, files: family.length, bytes: family.reduce((n, f) => n + f.bytes.length, 0) });
  }
  const missing = cps.filter((cp) => needsGlyph(cp) && !drawn.has(cp));
  const result = { faces, missing, stats, codePoints: cps.length };
  if (cacheFile) {
    await mkdir(cacheDir, { recursive: true });
    await writeFile(cacheFile, JSON.stringify({ ...result, faces: faces.map((f) => ({ ...f, bytes: f.bytes.toString('base64') })) }));
  }
  return result;
}

// "U+2605 ★, U+16A0 ᚠ" for an error message.
export function describeCodePoints(cps) {
  return cps.map((cp) => `U+${cp.toString(16).toUpperCase().padStart(4, '0')} ${String.fromCodePoint(cp)}`).join(', ');
}

// The @font-face rules of bundled faces; `src(face)` gives the url() value
// (a data URL of the woff2 bytes by default).
export function fontFaceCss(faces, src = (f) => `data:font/woff2;base64,${f.bytes.toString('base64')}`) {
  return faces.map((f) =>
    `@font-face{font-family:"${f.family}";font-style:${f.style};font-display:swap;font-weight:${f.weight};` +
    `src:url(${src(f)}) format("woff2");unicode-range:${f.unicodeRange};}\n`).join('');
}
