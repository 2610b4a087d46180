// Prepares what the book generator reads: one JSON snapshot of the course
// content the page shows (kana table with the strokes the animation draws,
// vocabulary catalogue, the guide's reading key, the books' own texts) and
// the app's font files trimmed to the characters the books use.
//   node tools/bookgen/inputs.mjs --out DIR
// writes DIR/book-data.json and DIR/fonts/*.ttf. The fonts are kept in a
// cache keyed by the characters and the font packages, so a content change
// that adds no character costs no trimming.
import { readFile, writeFile, mkdir, rm, utimes } from 'node:fs/promises';
import { createHash } from 'node:crypto';
import { join, dirname, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import subsetFont from 'subset-font';
import { parseFontFaces, selectFaces } from '../../ui/fonts.mjs';
import { KANA, GROUP_META, KANA_SETS, KANA_SET_KEYS, kanaExtended } from '../../ui/src/content/kana.js';
import { rawStrokes } from '../../ui/src/handwriting/kana-strokes.js';
import { faMixedText } from '../../ui/src/widgets/text.js';
import { MULTILANG } from '../../ui/src/content/multilang.js';
import { GUIDE_READING_KEY } from '../../ui/src/content/guide.js';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));

// Families and weights the books set text in.
export const BOOK_FONTS = [
  { pkg: '@fontsource/vazirmatn', weights: [400, 700] },
  { pkg: '@fontsource/noto-sans-jp', weights: [400, 700] },
];

function codePointsOf(value) {
  const cps = new Set();
  const walk = (v) => {
    if (typeof v === 'string') for (const ch of v) cps.add(ch.codePointAt(0));
    else if (Array.isArray(v)) v.forEach(walk);
    else if (v && typeof v === 'object') Object.values(v).forEach(walk);
  };
  walk(value);
  // Digits, punctuation and the page numbers' characters in every book.
  for (let cp = 0x20; cp < 0x7f; cp++) cps.add(cp);
  for (const ch of '۰۱۲۳۴۵۶۷۸۹«»·—–’‘“”…\u200c\u200f') cps.add(ch.codePointAt(0));
  // The Arabic presentation forms stay in the Persian font's character map:
  // Cairo names each joined letter form by them in the text map, so readers
  // that take text from the glyphs alone (not from the lines' ActualText)
  // still get letters.
  if ([...cps].some((cp) => cp >= 0x600 && cp <= 0x6ff)) {
    for (let cp = 0xfb50; cp <= 0xfdff; cp++) cps.add(cp);
    for (let cp = 0xfe70; cp <= 0xfefc; cp++) cps.add(cp);
  }
  return cps;
}

// The fontconfig setup of the generator: only this folder, and the family
// and weight of each file set from the package it came from. The @fontsource
// files are instances of variable fonts whose own names say "Thin" or
// "ExtraLight" whatever their weight, which would hide the real family.
function fontConfig(fontDir) {
  const xml = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  let rules = '';
  for (const { pkg, weights } of BOOK_FONTS) {
    const family = { vazirmatn: 'Vazirmatn', 'noto-sans-jp': 'Noto Sans JP', 'noto-serif-jp': 'Noto Serif JP' }[pkg.split('/')[1]];
    for (const w of weights) {
      rules += `  <match target="scan">
    <test name="file" compare="contains"><string>/${pkg.split('/')[1]}-${w}-</string></test>
    <edit name="family" mode="assign_replace"><string>${family}</string></edit>
    <edit name="style" mode="assign_replace"><string>${w >= 700 ? 'Bold' : 'Regular'}</string></edit>
    <edit name="weight" mode="assign_replace"><const>${w >= 700 ? 'bold' : 'regular'}</const></edit>
  </match>
`;
    }
  }
  return `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>${xml(fontDir)}</dir>
  <cachedir>${xml(join(fontDir, 'cache'))}</cachedir>
${rules}</fontconfig>
`;
}

async function trimFonts(cps, outDir) {
  const key = createHash('sha256');
  key.update(JSON.stringify([...cps].sort((a, b) => a - b)));
  for (const { pkg, weights } of BOOK_FONTS) key.update(`${pkg}@${require(`${pkg}/package.json`).version}:${weights}`);
  key.update(await readFile(fileURLToPath(import.meta.url)));
  const fontDir = resolve(outDir, 'fonts');
  key.update(fontDir);
  const stamp = key.digest('hex');
  try {
    if ((await readFile(join(fontDir, 'stamp'), 'utf8')) === stamp) {
      // Up to date: only mark it as made now, for the build's bookkeeping.
      const now = new Date();
      await utimes(join(fontDir, 'stamp'), now, now);
      return;
    }
  } catch { /* not made yet */ }
  await rm(fontDir, { recursive: true, force: true });
  await mkdir(fontDir, { recursive: true });
  for (const { pkg, weights } of BOOK_FONTS) {
    const pkgDir = dirname(require.resolve(`${pkg}/package.json`));
    for (const w of weights) {
      const faces = parseFontFaces(await readFile(join(pkgDir, `${w}.css`), 'utf8'));
      const chosen = selectFaces(faces, cps);
      await Promise.all(chosen.map(async (face, i) => {
        // Each file keeps every wanted character it has (not only the ones
        // it was chosen for), so a run of one script never has to change
        // files for a shared mark such as the zero-width non-joiner.
        const own = [...cps].filter((cp) => face.ranges.some(([lo, hi]) => cp >= lo && cp <= hi));
        const data = await subsetFont(await readFile(join(pkgDir, face.file)), String.fromCodePoint(...own),
          { targetFormat: 'truetype' });
        const name = `${pkg.split('/')[1]}-${w}-${String(i).padStart(3, '0')}.ttf`;
        await writeFile(join(fontDir, name), data);
      }));
    }
  }
  await writeFile(join(fontDir, 'fonts.conf'), fontConfig(fontDir));
  await writeFile(join(fontDir, 'stamp'), stamp);
}

async function main() {
  const args = process.argv.slice(2);
  const outDir = args[args.indexOf('--out') + 1];
  if (!outDir || args.indexOf('--out') < 0) throw new Error('usage: inputs.mjs --out DIR');
  const texts = JSON.parse(await readFile(join(here, 'texts.json'), 'utf8'));
  // Per kana its strokes in writing order: median (x, y pairs) and outline
  // pieces with the optional clip polygon, in a 1024-unit box, y down.
  const strokes = JSON.parse(await readFile(join(here, '../../ui/src/handwriting/kana-strokes.json'), 'utf8'));
  // A record made of two kana (きゃ, おう) or a small kana (っ) is stored as
  // its parts; they are placed here as the app places them.
  // A Persian line that begins with a kana or romaji run starts with a
  // right-to-left mark: layout takes a paragraph's direction from its first
  // letter, isolates or not.
  const persian = (text) => {
    const s = faMixedText(text || '');
    return s && !/^[\u0600-\u06ff]/.test(s) ? `\u200f${s}` : s;
  };
  const record = (k) => ({
    char: k.char, romaji: k.romaji, script: k.script, group: k.group, set: k.set || 'basic',
    pron_fa: k.pron_fa, pron_en: k.pron_en,
    // Persian sentences with kana and romaji in them keep each run in its
    // own order, as the page shows them.
    desc_fa: persian(k.desc_fa), desc_en: k.desc_en || '',
    strokeCount: k.strokeCount,
    strokes: k.strokes.map((s) => ({ order: s.order, direction_fa: s.direction_fa, direction_en: s.direction_en })),
    examples: k.examples || [],
    drawing: rawStrokes(strokes, k.char).map((st) => ({ median: st.m, outlines: st.o, clip: st.k || null })),
  });
  const data = {
    texts,
    groups: GROUP_META,
    kana: KANA.map(record),
    // The kana beyond the basic 92 and the sets they belong to, each set
    // with its groups in order and its rule in Persian and English.
    kanaExtended: kanaExtended().map(record),
    kanaSets: KANA_SET_KEYS.filter((key) => key !== 'basic')
      .map((key) => ({ key, ...KANA_SETS[key], rule_fa: persian(KANA_SETS[key].rule_fa) })),
    readingKey: GUIDE_READING_KEY,
    vocab: Object.fromEntries(['ja', 'en', 'fr'].map((code) => [code, MULTILANG[code]])),
  };
  await mkdir(outDir, { recursive: true });
  await writeFile(join(outDir, 'book-data.json'), JSON.stringify(data));
  await trimFonts(codePointsOf(data), outDir);
}

await main();
