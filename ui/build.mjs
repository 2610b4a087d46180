// Bundles the page into one self-contained HTML document:
// the skeleton (ui/index.html) with the fonts, the style sheet and the
// script inlined, and the third-party notices (resources/) in the settings
// dialog.
//   node ui/build.mjs [--out FILE]      (default: build/ui/index.html)
import * as esbuild from 'esbuild';
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { bundleFonts, fontFaceCss, describeCodePoints } from './fonts.mjs';

const uiDir = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const outIdx = args.indexOf('--out');
const outFile = resolve(outIdx >= 0 ? args[outIdx + 1] : join(uiDir, '..', 'build', 'ui', 'index.html'));

export async function buildDocument({ withFonts = true } = {}) {
  const common = {
    bundle: true,
    write: false,
    minify: true,
    legalComments: 'none',
    logLevel: 'warning',
    loader: { '.woff2': 'dataurl', '.woff': 'dataurl', '.svg': 'text', '.json': 'json' },
  };
  const js = await esbuild.build({
    ...common,
    entryPoints: [join(uiDir, 'src', 'main.js')],
    format: 'iife',
    target: ['chrome100', 'safari15'],
    charset: 'utf8',
  });
  const css = await esbuild.build({
    ...common,
    entryPoints: [join(uiDir, 'styles', 'index.css')],
    charset: 'utf8',
  });
  const script = js.outputFiles[0].text;
  const sheet = css.outputFiles[0].text;
  if (/<\/script/i.test(script)) throw new Error('bundled script contains a closing script tag');
  if (/<\/style/i.test(sheet)) throw new Error('bundled style sheet contains a closing style tag');
  const skeleton = await readFile(join(uiDir, 'index.html'), 'utf8');
  const notices = await readFile(join(uiDir, '..', 'resources', 'third-party-notices.txt'), 'utf8');
  for (const marker of ['<!-- @styles -->', '<!-- @script -->', '<!-- @notices -->']) {
    if (!skeleton.includes(marker)) throw new Error(`ui/index.html lacks the marker ${marker}`);
  }
  // Replacement functions, so "$&" and friends inside the bundle stay literal.
  const assemble = (style) => skeleton
    .replace('<!-- @notices -->', () => escapeText(notices))
    .replace('<!-- @styles -->', () => `<style>${style}</style>`)
    .replace('<!-- @script -->', () => `<script>${script}</script>`);
  const bare = assemble(sheet);
  if (!withFonts) return bare;
  // The fonts are trimmed to the characters of the finished document.
  const fonts = await bundleFonts(bare, { cacheDir: join(uiDir, '..', 'build', 'font-cache') });
  if (fonts.missing.length > 0) {
    throw new Error(`no bundled font draws these characters of the page: ${describeCodePoints(fonts.missing)}`);
  }
  return assemble(fontFaceCss(fonts.faces) + sheet);
}

function escapeText(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// Builds and writes the document; returns its path and size in bytes.
export async function writeDocument(file = outFile) {
  const html = await buildDocument();
  await mkdir(dirname(file), { recursive: true });
  await writeFile(file, html);
  return { file, bytes: Buffer.byteLength(html) };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const { file, bytes } = await writeDocument();
  console.log(`ui: wrote ${file} (${(bytes / 1024).toFixed(1)} KiB)`);
}
