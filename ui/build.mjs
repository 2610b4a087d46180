// Bundles the page into one self-contained HTML document:
// the skeleton (ui/index.html) with the fonts, the style sheet and the
// script inlined, and the third-party notices (resources/) in the settings
// dialog. Every data file the script imports (the kana table, the lessons,
// the stroke data, the home and guide texts, ...) travels as an inert JSON
// block that the script parses with JSON.parse, rather than as script that
// the engine would have to compile at start-up; the data no start needs
// (DEFERRED_DATA: the English and French courses, the lessons, the kana
// strokes, the kana beyond the basic 92) follows the script and is parsed on first use.
//   node ui/build.mjs [--out FILE]      (default: build/ui/index.html)
//   node ui/build.mjs --out FILE --assets PACK
//       the app's form: the fonts and the data read on first use go to
//       PACK, which the host serves through its scheme, and FILE names them
//       (see ui/assets.mjs and ui/src/content/data-block.js)
import * as esbuild from 'esbuild';
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { bundleFonts, fontFaceCss, describeCodePoints } from './fonts.mjs';
import { externalizeDataUrls, packFiles } from './assets.mjs';

const uiDir = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const outIdx = args.indexOf('--out');
const outFile = resolve(outIdx >= 0 ? args[outIdx + 1] : join(uiDir, '..', 'build', 'ui', 'index.html'));
const assetsIdx = args.indexOf('--assets');
const assetsFile = assetsIdx >= 0 ? resolve(args[assetsIdx + 1]) : null;

// Data blocks read on first use: block name -> data file (under ui/). The
// page reads them through ui/src/content/deferred-files.js, which the build
// replaces.
export const DEFERRED_DATA = {
  en: 'content/en.json',
  fr: 'content/fr.json',
  lessons: 'content/lessons.json',
  'kana-strokes': 'src/handwriting/kana-strokes.json',
  'kana-extended': 'content/kana-extended.json',
};

export const deferredData = {
  name: 'deferred-data',
  setup(build) {
    build.onLoad({ filter: /[\\/]src[\\/]content[\\/]deferred-files\.js$/ }, () => ({
      resolveDir: join(uiDir, 'src', 'content'),
      loader: 'js',
      contents: "import { readDataBlock } from './data-block.js';\n" +
        `export const DEFERRED_FILES = {${Object.keys(DEFERRED_DATA)
          .map((name) => `${JSON.stringify(name)}: () => readDataBlock(${JSON.stringify(name)})`).join(', ')}};\n`,
    }));
  },
};

// Every other JSON module of the script becomes one that reads its data
// block when it is evaluated (where the bundle would have evaluated the
// data as a literal). A block is named after its file; `files` receives
// name -> path for each one met.
function dataModules(files) {
  return {
    name: 'data-modules',
    setup(build) {
      build.onLoad({ filter: /\.json$/ }, (args) => {
        const name = basename(args.path, '.json').replace(/_/g, '-');
        if (Object.hasOwn(DEFERRED_DATA, name) || (files.has(name) && files.get(name) !== args.path)) {
          throw new Error(`two data files would share the block name ${name}`);
        }
        files.set(name, args.path);
        return {
          resolveDir: join(uiDir, 'src', 'content'),
          loader: 'js',
          contents: `import { readDataBlock } from './data-block.js';\nexport default readDataBlock(${JSON.stringify(name)});\n`,
        };
      });
    },
  };
}

// One inert block per data file (name -> path); "<" is written as its JSON
// escape, so no text inside can end the block. With `external` the blocks
// stay empty and name a file instead (data/NAME.json beside the document),
// which `external` receives as { name, bytes }.
async function dataBlocks(files, external = null) {
  let out = '';
  for (const [name, file] of files) {
    const json = JSON.stringify(JSON.parse(await readFile(file, 'utf8')));
    if (external) {
      const src = `data/${name}.json`;
      external.push({ name: src, bytes: Buffer.from(json) });
      out += `<script type="application/json" id="vl-data-${name}" data-src="${src}"></script>\n`;
    } else {
      out += `<script type="application/json" id="vl-data-${name}">${json.replace(/</g, '\\u003c')}</script>\n`;
    }
  }
  return out;
}

// The document; with `assets` the fonts are left out of it as files
// (`assets.files` receives them) for the host to serve.
export async function buildDocument({ withFonts = true, assets = null } = {}) {
  const common = {
    bundle: true,
    write: false,
    minify: true,
    legalComments: 'none',
    logLevel: 'warning',
    loader: { '.woff2': 'dataurl', '.woff': 'dataurl', '.svg': 'text', '.json': 'json' },
  };
  const dataFiles = new Map(Object.entries(DEFERRED_DATA).map(([name, file]) => [name, join(uiDir, file)]));
  const js = await esbuild.build({
    ...common,
    entryPoints: [join(uiDir, 'src', 'main.js')],
    plugins: [deferredData, dataModules(dataFiles)],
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
  // The data read on first use comes after the script: the script starts
  // (and asks the host for its init record) while the parser is still
  // reading it.
  const later = new Map([...dataFiles].filter(([name]) => Object.hasOwn(DEFERRED_DATA, name)));
  // In name order: the bundler meets the data files in no fixed order.
  const first = new Map([...dataFiles].filter(([name]) => !later.has(name)).sort(([a], [b]) => (a < b ? -1 : 1)));
  const blocks = await dataBlocks(first);
  const laterBlocks = await dataBlocks(later);
  // Replacement functions, so "$&" and friends inside the bundle stay literal.
  const assemble = (style, later = laterBlocks) => skeleton
    .replace('<!-- @notices -->', () => escapeText(notices))
    .replace('<!-- @styles -->', () => `<style>${style}</style>`)
    .replace('<!-- @script -->', () => `${blocks}<script>${script}</script>\n${later}`);
  const bare = assemble(sheet);
  if (!withFonts) return bare;
  // The fonts are trimmed to the characters of the finished document.
  const fonts = await bundleFonts(bare, { cacheDir: join(uiDir, '..', 'build', 'font-cache') });
  if (fonts.missing.length > 0) {
    throw new Error(`no bundled font draws these characters of the page: ${describeCodePoints(fonts.missing)}`);
  }
  let style = fontFaceCss(fonts.faces) + sheet;
  if (!assets) return assemble(style);
  // The app's form: the fonts and the data read on first use are files the
  // host serves beside the document. Its start-up no longer waits for the
  // engine to take in that data (more than half of the document), which the
  // host would otherwise send ahead of its answers to the page's first calls.
  const split = externalizeDataUrls(style);
  const external = [];
  const laterFiles = await dataBlocks(later, external);
  assets.files = [...split.files, ...external];
  return assemble(split.css, laterFiles);
}

function escapeText(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// Builds and writes the document (and with `pack` the app's form and its
// asset pack); returns its path and size in bytes.
export async function writeDocument(file = outFile, pack = null) {
  const assets = pack ? {} : null;
  const html = await buildDocument({ assets });
  await mkdir(dirname(file), { recursive: true });
  await writeFile(file, html);
  if (pack) {
    await mkdir(dirname(pack), { recursive: true });
    await writeFile(pack, packFiles(assets.files));
  }
  return { file, bytes: Buffer.byteLength(html), assets: assets?.files.length };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const { file, bytes, assets } = await writeDocument(outFile, assetsFile);
  console.log(`ui: wrote ${file} (${(bytes / 1024).toFixed(1)} KiB)${assetsFile ? `, ${assets} assets in ${assetsFile}` : ''}`);
}
