// Build-time font selection: range parsing, the greedy cover, and the real
// selection over the course content.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  parseUnicodeRange, formatUnicodeRange, parseFontFaces, selectFaces, collectCodePoints, FONT_PLAN,
} from '../../ui/fonts.mjs';

const uiDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'ui');
const require = createRequire(import.meta.url);

test('unicode-range parsing and writing', () => {
  assert.deepEqual(parseUnicodeRange('U+20, U+3041-307f,U+ff0c'), [[0x20, 0x20], [0x3041, 0x307f], [0xff0c, 0xff0c]]);
  assert.equal(formatUnicodeRange([0x20, 0x21, 0x22, 0x41, 0x3042, 0x3043]), 'U+20-22,U+41,U+3042-3043');
  assert.equal(formatUnicodeRange([]), '');
});

test('greedy cover prefers the face that covers most and skips redundant ones', () => {
  const css = `
    @font-face { font-family: 'X'; font-style: normal; font-weight: 400; src: url(./files/a.woff2) format('woff2'); unicode-range: U+41,U+3042; }
    @font-face { font-family: 'X'; font-style: normal; font-weight: 400; src: url(./files/latin.woff2) format('woff2'); unicode-range: U+20-7e; }
    @font-face { font-family: 'X'; font-style: normal; font-weight: 400; src: url(./files/b.woff2) format('woff2'); unicode-range: U+3042-3044; }
    @font-face { font-family: 'X'; font-style: normal; font-weight: 400; src: url(./files/c.woff2) format('woff2'); unicode-range: U+4e00; }`;
  const faces = parseFontFaces(css);
  assert.equal(faces.length, 4);
  const need = new Set([0x41, 0x42, 0x43, 0x3042, 0x3044]);
  const chosen = selectFaces(faces, need);
  assert.deepEqual(chosen.map((f) => [f.file, f.assigned]), [
    ['files/latin.woff2', [0x41, 0x42, 0x43]],
    ['files/b.woff2', [0x3042, 0x3044]],
  ]);
  assert.deepEqual(selectFaces(faces, new Set([0x9999])), []);
});

test('every character of the page is covered once in every bundled weight', async () => {
  const cps = await collectCodePoints(uiDir);
  for (const { pkg, weights, scope } of FONT_PLAN) {
    const pkgDir = dirname(require.resolve(`${pkg}/package.json`));
    for (const w of weights) {
      const faces = parseFontFaces(await readFile(join(pkgDir, `${w}.css`), 'utf8'));
      const chosen = selectFaces(faces, cps, scope);
      const inFamily = [...cps].filter((cp) => (!scope || scope(cp)) && faces.some((f) => f.ranges.some(([lo, hi]) => cp >= lo && cp <= hi)));
      const assigned = chosen.flatMap((f) => f.assigned);
      assert.equal(new Set(assigned).size, assigned.length, `${pkg} ${w}: a character is in two faces`);
      assert.deepEqual(assigned.sort((a, b) => a - b), inFamily.sort((a, b) => a - b), `${pkg} ${w}`);
      for (const f of chosen) {
        assert.ok(f.assigned.every((cp) => f.ranges.some(([lo, hi]) => cp >= lo && cp <= hi)), f.file);
      }
    }
  }
  // Kana and the tab glyphs are part of what the page shows.
  for (const ch of 'あア家案内学練語音') assert.ok(cps.has(ch.codePointAt(0)), ch);
});
