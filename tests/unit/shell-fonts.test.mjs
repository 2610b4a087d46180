// Build-time fonts: range parsing, the choice of files, the trimmed faces
// read back from their own character maps, and the coverage of the built
// document.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  parseUnicodeRange, formatUnicodeRange, parseFontFaces, selectFaces, documentCodePoints, needsGlyph,
  bundleFonts, fontFaceCss,
} from '../../ui/fonts.mjs';
import { buildDocument } from '../../ui/build.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

test('unicode-range parsing and writing', () => {
  assert.deepEqual(parseUnicodeRange('U+20, U+3041-307f,U+ff0c'), [[0x20, 0x20], [0x3041, 0x307f], [0xff0c, 0xff0c]]);
  assert.equal(formatUnicodeRange([0x20, 0x21, 0x22, 0x41, 0x3042, 0x3043]), 'U+20-22,U+41,U+3042-3043');
  assert.equal(formatUnicodeRange([]), '');
});

test('file choice: preferred characters first, then the file that covers most, nothing twice', () => {
  const css = `
    @font-face { font-family: 'X'; font-style: normal; font-weight: 400; src: url(./files/x-arabic-400.woff2) format('woff2'); unicode-range: U+0600-06FF,U+200C-200E; }
    @font-face { font-family: 'X'; font-style: normal; font-weight: 400; src: url(./files/x-latin-400.woff2) format('woff2'); unicode-range: U+20-7e,U+2000-206F; }
    @font-face { font-family: 'X'; font-style: normal; font-weight: 400; src: url(./files/x-1-400.woff2) format('woff2'); unicode-range: U+41,U+3042; }
    @font-face { font-family: 'X'; font-style: normal; font-weight: 400; src: url(./files/x-2-400.woff2) format('woff2'); unicode-range: U+3042-3044; }`;
  const faces = parseFontFaces(css);
  assert.equal(faces.length, 4);
  const need = new Set([0x41, 0x42, 0x2014, 0x200c, 0x3042, 0x3044, 0x0645]);
  const plain = selectFaces(faces, need);
  assert.ok(plain.find((f) => f.file === 'files/x-latin-400.woff2').assigned.includes(0x200c), 'the wider file wins without a preference');
  const chosen = selectFaces(faces, need, { 0x200c: '-arabic-' });
  assert.deepEqual(chosen.map((f) => [f.file, f.assigned]).sort(), [
    ['files/x-2-400.woff2', [0x3042, 0x3044]],
    ['files/x-arabic-400.woff2', [0x200c, 0x0645].sort((a, b) => a - b)],
    ['files/x-latin-400.woff2', [0x41, 0x42, 0x2014]],
  ]);
  assert.deepEqual(selectFaces(faces, new Set([0x9999])), []);
});

test('document characters: escapes and character references count, format and private-use characters need no glyph', () => {
  const cps = documentCodePoints('a\\u65e5<b>&#x672C;&#35486;</b>\\u{1F600}', '');
  for (const ch of 'a日本語<>/😀') assert.ok(cps.has(ch.codePointAt(0)), ch);
  assert.deepEqual([0x200c, 0x2066, 0xfeff, 0xe921, 0x0a].map(needsGlyph), [false, false, false, false, false]);
  assert.deepEqual([0x20, 0x0645, 0x65e5, 0x2605, 0x00a0].map(needsGlyph), [true, true, true, true, true]);
});

test('trimmed faces: the joiner sits with the Arabic letters, Japanese in the sans face, symbols in the symbols face, and the undrawable is listed', async () => {
  const { faces, missing } = await bundleFonts('می‌شود 日本語 ▾ ★ ᚠ Ab', { extra: '' });
  const at = (family, weight, ch) => faces.filter((f) => f.family === family && f.weight === weight && f.codePoints.includes(ch.codePointAt(0)));
  for (const w of [400, 500, 600, 700, 800]) {
    const zwnj = at('Vazirmatn', w, '\u200c');
    assert.equal(zwnj.length, 1, `Vazirmatn ${w} joiner`);
    assert.ok(zwnj[0].codePoints.includes('م'.codePointAt(0)), 'the joiner shares the face of the Persian letters');
    assert.equal(at('Vazirmatn', w, 'A').length, 1);
  }
  for (const w of [400, 700]) for (const ch of '日本語') assert.equal(at('Noto Sans JP', w, ch).length, 1, `${ch} ${w}`);
  assert.equal(at('Noto Sans Symbols 2', 400, '▾').length, 1);
  assert.equal(at('Noto Sans Symbols 2', 400, 'A').length, 0, 'the symbols face only takes what the others lack');
  assert.deepEqual(missing, [0x16a0]);
  // Faces of one family and weight never declare a character twice, and each
  // declares exactly what it draws.
  const seen = new Set();
  for (const f of faces) {
    assert.equal(f.unicodeRange, formatUnicodeRange(f.codePoints));
    assert.ok(f.bytes.length > 0 && f.bytes.subarray(0, 4).toString('latin1') === 'wOF2');
    for (const cp of f.codePoints) {
      const key = `${f.family}/${f.weight}/${cp}`;
      assert.ok(!seen.has(key), key);
      seen.add(key);
    }
  }
  const css = fontFaceCss(faces.slice(0, 1), () => 'app://fonts/x.woff2');
  assert.match(css, /^@font-face\{font-family:"Vazirmatn";font-style:normal;font-display:swap;font-weight:400;src:url\(app:\/\/fonts\/x\.woff2\) format\("woff2"\);unicode-range:U\+/);
});

test('every character of the built document is drawn by a bundled face; its Japanese by the sans face too', async () => {
  const bare = await buildDocument({ withFonts: false });
  const { faces, missing } = await bundleFonts(bare, { cacheDir: join(root, 'build', 'font-cache') });
  assert.deepEqual(missing, []);
  const sans = new Set(faces.filter((f) => f.family === 'Noto Sans JP' && f.weight === 400).flatMap((f) => f.codePoints));
  const japanese = [...documentCodePoints(bare)].filter((cp) => /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}]/u.test(String.fromCodePoint(cp)));
  assert.ok(japanese.length > 300);
  assert.deepEqual(japanese.filter((cp) => !sans.has(cp)), []);
  for (const ch of '日本語あア家案内') assert.ok(sans.has(ch.codePointAt(0)), ch);
});
