// The page's binary assets: inline in the stand-alone document, a pack of
// files beside the app's document.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { externalizeDataUrls, packFiles, unpackFiles } from '../../ui/assets.mjs';

test('font data URLs become files named by their content, each once, and the pack gives them back', () => {
  const a = Buffer.from([0, 1, 2, 10, 255]).toString('base64');
  const b = Buffer.from('second font').toString('base64');
  const css = `@font-face{src:url(data:font/woff2;base64,${a}) format("woff2")}` +
    `@font-face{src:url("data:font/woff;base64,${b}")}` +
    `@font-face{src:url(data:font/woff2;base64,${a})}.x{background:url(data:image/png;base64,AAAA)}`;
  const { css: out, files } = externalizeDataUrls(css);
  assert.equal(files.length, 2);
  assert.match(files[0].name, /^assets\/[0-9a-f]{16}\.woff2$/);
  assert.match(files[1].name, /^assets\/[0-9a-f]{16}\.woff$/);
  assert.equal(out, `@font-face{src:url(${files[0].name}) format("woff2")}@font-face{src:url(${files[1].name})}` +
    `@font-face{src:url(${files[0].name})}.x{background:url(data:image/png;base64,AAAA)}`);
  const back = unpackFiles(packFiles(files));
  assert.deepEqual(back.map((f) => [f.name, Buffer.from(f.bytes).toString('base64')]), [[files[0].name, a], [files[1].name, b]]);
});

test("the app's document leaves the courses read on first use to files in its pack; the stand-alone one carries them", async () => {
  const { buildDocument, DEFERRED_DATA } = await import('../../ui/build.mjs');
  const { readFile } = await import('node:fs/promises');
  const { join, dirname } = await import('node:path');
  const { fileURLToPath } = await import('node:url');
  const ui = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'ui');
  const assets = {};
  const [app, alone] = await Promise.all([buildDocument({ assets }), buildDocument()]);
  for (const [name, file] of Object.entries(DEFERRED_DATA)) {
    const course = JSON.parse(await readFile(join(ui, file), 'utf8'));
    assert.match(app, new RegExp(`<script type="application/json" id="vl-data-${name}" data-src="data/${name}.json"></script>`));
    const packed = assets.files.filter((f) => f.name === `data/${name}.json`);
    assert.equal(packed.length, 1, `data/${name}.json in the pack`);
    assert.deepEqual(JSON.parse(Buffer.from(packed[0].bytes).toString('utf8')), course);
    const inline = alone.match(new RegExp(`<script type="application/json" id="vl-data-${name}">(.*?)</script>`, 's'));
    assert.ok(inline, `the stand-alone document carries ${name}`);
    assert.deepEqual(JSON.parse(inline[1]), course);
  }
  assert.ok(!/data:font\//.test(app), 'no font inside the app document');
});
