// Builds the handwriting test page (esbuild, fonts from @fontsource), serves
// it over a local HTTP server, and opens it in Chromium through the shared
// launcher of the browser tests.
//
//   const hw = handwritingSession();            // at the top of a test file
//   const { page, context, errors } = await hw.open(2);   // in a test
import * as esbuild from 'esbuild';
import { before, after } from 'node:test';
import { launch } from '../../browser.mjs';
import { createServer } from 'node:http';
import { readFile, copyFile, mkdir } from 'node:fs/promises';
import { dirname, join, extname, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..', '..', '..');
export const OUT_DIR = join(root, 'build', 'e2e', 'handwriting');

export { launch };

let built = null;
export function buildPage() {
  if (!built) {
    built = (async () => {
      await mkdir(OUT_DIR, { recursive: true });
      await esbuild.build({
        entryPoints: [join(here, 'entry.js')], bundle: true, format: 'iife', outfile: join(OUT_DIR, 'entry.js'),
        loader: { '.json': 'json' }, logLevel: 'warning', sourcemap: false,
      });
      await esbuild.build({
        entryPoints: [join(here, 'fonts.css')], bundle: true, outfile: join(OUT_DIR, 'fonts.css'),
        loader: { '.woff2': 'file', '.woff': 'file' }, assetNames: 'fonts/[name]', logLevel: 'warning',
        nodePaths: [join(root, 'node_modules')],
      });
      await copyFile(join(here, 'index.html'), join(OUT_DIR, 'index.html'));
    })();
  }
  return built;
}

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8', '.woff2': 'font/woff2', '.woff': 'font/woff' };

export async function startServer(dir = OUT_DIR) {
  const server = createServer(async (req, res) => {
    let path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^([/\\])+/, '');
    if (path === '' || path === '.') path = 'index.html';
    if (path.startsWith('..')) { res.writeHead(403).end(); return; }
    try {
      const body = await readFile(join(dir, path));
      res.writeHead(200, { 'content-type': TYPES[extname(path)] || 'application/octet-stream' }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A fresh page at the given device pixel ratio with the widgets loaded.
export async function openPage(browser, url, deviceScaleFactor = 1) {
  const context = await browser.newContext({ deviceScaleFactor, viewport: { width: 1000, height: 800 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.goto(url);
  await page.waitForFunction(() => window.__hwReady === true);
  return { page, context, errors };
}

// Registers the test file's set-up and tear-down: the page is built and
// served and Chromium launched before the first test, both closed after the
// last. `open(ratio)` opens a fresh page (see openPage).
export function handwritingSession() {
  const session = { browser: null, server: null, url: null };
  before(async () => {
    await buildPage();
    ({ server: session.server, url: session.url } = await startServer());
    session.browser = await launch();
  });
  after(async () => {
    await session.browser?.close();
    session.server?.close();
  });
  session.open = (deviceScaleFactor = 1) => openPage(session.browser, session.url, deviceScaleFactor);
  return session;
}

// For scripts (tools and benches): builds and serves the page, launches
// Chromium, and runs fn(page) on a fresh page at each device pixel ratio in
// turn; everything is closed afterwards, whatever happens.
export async function withPages(ratios, fn) {
  await buildPage();
  const { server, url } = await startServer();
  const browser = await launch();
  try {
    for (const ratio of ratios) {
      const { page, context } = await openPage(browser, url, ratio);
      try { await fn(page, ratio); } finally { await context.close(); }
    }
  } finally {
    await browser.close();
    server.close();
  }
}
