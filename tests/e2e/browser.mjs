// Shared launcher for the browser tests: Debian's Chromium, headless,
// driven by playwright-core, over the built document build/ui/index.html.
//
//   const { browser, page, close } = await openApp({ host, storage });
//
// `host` is an optional function run in the page before any page script
// (page.addInitScript), e.g. to install a stand-in for the host's bound
// functions; `storage` an optional object of local-storage entries to seed.
import { chromium } from 'playwright-core';
import { existsSync, statSync } from 'node:fs';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { dirname, join } from 'node:path';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const DOCUMENT = join(root, 'build', 'ui', 'index.html');
export const SCREENSHOT_DIR = join(root, 'build', 'screenshots');
export const CHROMIUM = process.env.CHROMIUM_PATH || '/usr/bin/chromium';
export const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

let built = null;
// Builds the document once per test process (all test files share it).
export function ensureBuilt() {
  if (!built) {
    built = (async () => {
      const { writeDocument } = await import('../../ui/build.mjs');
      return writeDocument(DOCUMENT);
    })();
  }
  return built;
}

export async function launch() {
  if (!existsSync(CHROMIUM)) throw new Error(`Chromium not found at ${CHROMIUM}`);
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
}

// Opens the built document in a fresh context. Options:
//   host: function installed with addInitScript (runs before page scripts)
//   hostArg: its argument
//   scripts: further [fn, arg] pairs installed the same way, after `host`
//   storage: { key: value } seeded into local storage before page scripts
//   clock: true to install Playwright's fake clock before loading
//   viewport: defaults to the window size 1280 × 860
//   browser: reuse a launched browser (the caller closes it)
export async function openApp(opts = {}) {
  await ensureBuilt();
  const browser = opts.browser || await launch();
  const context = await browser.newContext({ viewport: opts.viewport || { width: 1280, height: 860 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  if (opts.storage) {
    await page.addInitScript((entries) => {
      if (sessionStorage.getItem('__seeded')) return; // seed once, not on reload
      sessionStorage.setItem('__seeded', '1');
      for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v);
    }, opts.storage);
  }
  if (opts.host) await page.addInitScript(opts.host, opts.hostArg);
  for (const [fn, arg] of opts.scripts || []) await page.addInitScript(fn, arg);
  if (opts.clock) await page.clock.install();
  await page.goto(pathToFileURL(DOCUMENT).href);
  if (opts.waitReady !== false) await waitReady(page);
  const close = async () => {
    await context.close();
    if (!opts.browser) await browser.close();
  };
  return { browser, context, page, errors, close };
}

// Holds the page clock `ahead` ms past the page's present time. The present
// is read from the page and read again when a slow machine overtook it before
// the pause arrived, so the pause never lands in the page's past.
export async function holdClock(page, ahead = 1000) {
  for (let attempt = 0; ; attempt++) {
    const now = await page.evaluate(() => Date.now());
    try {
      await page.clock.pauseAt(now + ahead);
      return;
    } catch (e) {
      if (attempt >= 4 || !/past/i.test(String(e && e.message))) throw e;
    }
  }
}

// Start-up has finished when the loading overlay is hidden and #app shows.
export async function waitReady(page) {
  await page.waitForFunction(() => {
    const o = document.getElementById('loading-overlay');
    const app = document.getElementById('app');
    return o && o.classList.contains('hidden') && app && getComputedStyle(app).display === 'grid';
  });
}

export function documentSize() {
  return statSync(DOCUMENT).size;
}

// A stand-in for the desktop host, for page.addInitScript: binds the host
// functions as globals that answer like the host (JSON text replies) and
// records every call in window.__hostCalls as [name, ...args].
//   openApp({ host: standInHost, hostArg: { init: { theme: 'dark', ... } } })
export function standInHost(opts) {
  const o = opts || {};
  const init = Object.assign({ audio_mode: 'server', learning_lang: 'ja', progress: {}, theme: 'velmora', version: '1.6' }, o.init || {});
  const calls = [];
  window.__hostCalls = calls;
  const ok = '{"status":"ok"}';
  const bind = (name, fn) => {
    window[name] = (...args) => { calls.push([name, ...args]); return Promise.resolve(fn(...args)); };
  };
  bind('vlInit', () => JSON.stringify(init));
  bind('vlSaveSettings', () => ok);
  // o.progressReplies: the replies of the first progress saves, in order.
  const progressReplies = [...(o.progressReplies || [])];
  bind('vlSaveProgress', () => (progressReplies.length ? progressReplies.shift() : ok));
  bind('vlResetProgress', () => ok);
  bind('vlWinDrag', () => 'ok');
  bind('vlWinMinimize', () => 'ok');
  let maximized = false;
  bind('vlWinMaximize', () => { maximized = !maximized; return maximized ? 'maximized' : 'restored'; });
  bind('vlWinIsMaximized', () => maximized);
  bind('vlWinClose', () => 'ok');
  bind('vlOpenURL', () => 'ok');
  bind('vlDownloadPDF', () => JSON.stringify({ path: '/home/u/Downloads/kana-tovari-book.pdf', status: 'ok' }));
  bind('vlDownloadPDFFor', (lang) => JSON.stringify({ path: `/home/u/Downloads/kana-tovari-book-${lang}.pdf`, status: 'ok' }));
  bind('vlFetchTTS', () => '');
  bind('vlCheckUpdate', () => '');
  bind('vlPageShown', () => undefined);
  if (o.platform) bind('vlPlatform', () => o.platform);
  if ('restarted' in o) bind('vlPageRestarted', () => JSON.stringify(o.restarted));
  if ('captionFont' in o) bind('vlCaptionFont', () => JSON.stringify(o.captionFont));
  if ('fontFamilies' in o) bind('vlFontFamilies', (asked) => JSON.stringify(asked.filter((f) => o.fontFamilies.includes(f))));
}
