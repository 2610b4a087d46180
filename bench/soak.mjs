// A long session of the real app driven the way a learner would use it, with
// real pointer and keyboard input (xdotool) on a virtual display, speech and
// the update check answered by a local server on 127.0.0.1.
//
//   node bench/soak.mjs [minutes]            (default 10)
//   VL_BENCH_APP=path node bench/soak.mjs 8   (another build of the app)
//
// Uses $DISPLAY when set, otherwise starts its own Xvfb (display :98, or
// $VL_BENCH_DISPLAY) with openbox. Each round of the learner: every tab; in
// the listening tab a search for a new letter, play-all for 20 s, stop, and
// eight single words; a word traced in practice and checked; every third
// round the learning language switched (English and French in turn, through
// the settings dialog); every fifth round the book saved.
//
// Prints once a minute, for the web process (which runs the page) and for
// the whole process tree: resident memory (RSS), anonymous memory and open
// descriptors, with the clips fetched so far (single words are counted as
// they are pressed; play-all words only when fetched, so the count is a lower
// bound). At the end: the slope of each (per hour, least squares) over the
// minutes after the first third of the run (after minute 10 for runs of 30
// minutes and more), the descriptors' change over the whole run, the page's
// errors and whether the page's process ended.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { tmpdir, loadavg, cpus } from 'node:os';
import { join } from 'node:path';
import {
  launchApp, APP as BUILT_APP, findWindow, clickAt, processTree, webProcessOf, fdCount, memoryOf,
} from '../tests/app/harness.mjs';
import { openApp } from '../tests/e2e/browser.mjs';
import { silentMp3 } from '../tests/e2e/speech-mp3.mjs';
import { wordTrace, LOGICAL } from '../tests/e2e/vocab-helpers.mjs';

const minutes = Number(process.argv[2] || 10);
const APP = process.env.VL_BENCH_APP || BUILT_APP;
if (!existsSync(APP)) {
  console.error(`missing ${APP}: build with scripts/build.sh`);
  process.exit(1);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const xdo = (...args) => execFileSync('xdotool', args.map(String));

const started = [];
const stopAll = () => { for (const p of started.reverse()) p.kill(); };
process.on('exit', stopAll);
if (!process.env.DISPLAY) {
  const display = `:${process.env.VL_BENCH_DISPLAY || 98}`;
  started.push(spawn('Xvfb', [display, '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], { stdio: 'ignore' }));
  await sleep(1000);
  process.env.DISPLAY = display;
  started.push(spawn('openbox', ['--sm-disable'], { stdio: 'ignore', env: process.env }));
  await sleep(500);
}

// ---- the local server: speech (a clip of about a second, like a word) and the catalogue
const CLIP = silentMp3(40);
let fetched = 0;
const server = http.createServer((req, res) => {
  if (req.url.startsWith('/translate_tts')) {
    fetched += 1;
    res.writeHead(200, { 'content-type': 'audio/mpeg', 'content-length': CLIP.length });
    res.end(CLIP);
  } else if (req.url.startsWith('/api/content')) {
    const body = JSON.stringify({ apps: [{ id: 'velmora-language', version: '1.6' }] });
    res.writeHead(200, { 'content-type': 'application/json' });
    res.end(body);
  } else {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}`;

// ---- where the controls are: the same document laid out by Chromium at the window's size
const centre = (page, sel) => page.locator(sel).first().evaluate((e) => {
  const r = e.getBoundingClientRect();
  return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
});
async function plan() {
  const { page, close } = await openApp({ storage: { vl_learning_lang: 'en', vl_audio_mode: 'web' } });
  try {
    const p = { tabs: {} };
    for (const tab of ['home', 'guide', 'learn', 'practice', 'lessons', 'audio']) {
      p.tabs[tab] = await centre(page, `.tab-btn[data-tab="${tab}"]`);
    }
    p.settings = await centre(page, '#settings-btn');
    await page.click('#settings-btn');
    p.book = await centre(page, '#download-pdf-btn');
    p.langBtn = await centre(page, '#lang-btn');
    await page.click('#lang-btn');
    p.lang = {
      en: await centre(page, '#lang-menu .dd-item[data-lang="en"]'),
      fr: await centre(page, '#lang-menu .dd-item[data-lang="fr"]'),
    };
    await page.click('#lang-btn');
    p.close = await centre(page, '#settings-close');
    await page.click('#settings-close');
    await page.click('.tab-btn[data-tab="practice"]');
    p.check = await centre(page, '#dc-check');
    const word = await page.locator('#practice-group-list .vl-word-row.active').getAttribute('data-key');
    const r = await page.locator('#dc-draw').evaluate((e) => { const b = e.getBoundingClientRect(); return [b.left, b.top, b.width]; });
    p.strokes = wordTrace(word.split(':')[3]).map((pts) =>
      pts.map(([x, y]) => [Math.round(r[0] + (x / LOGICAL) * r[2]), Math.round(r[1] + (y / LOGICAL) * r[2])]));
    await page.click('.tab-btn[data-tab="audio"]');
    p.search = await centre(page, '#vl-audio-search');
    p.playAll = await centre(page, '#vl-audio-play-all');
    p.words = [];
    for (let i = 0; i < 8; i += 1) p.words.push(await centre(page, `#view-audio tbody tr:nth-child(${i + 1}) .sound-btn`));
    await page.click('#vl-audio-play-all');
    p.stop = await centre(page, '#vl-audio-stop');
    return p;
  } finally { await close(); }
}
const at = await plan();

// ---- the app
const home = mkdtempSync(join(tmpdir(), 'vl-soak-'));
writeFileSync(join(home, '.velmora_language_config.json'), '{"theme":"velmora","audio_mode":"server","learning_lang":"en"}');
const app = launchApp({
  home,
  binary: APP,
  env: {
    VELMORA_TTS_URL: base,
    VELMORA_SITE_URL: base,
    VELMORA_PAGE_CONSOLE: '1',
    VELMORA_TRACE_BRIDGE: '1',
    // GStreamer's fake audio sink stands in for a sound card the display lacks.
    GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX',
  },
});
await app.waitFor(/bridge: vlCheckUpdate\n/, 120000);
const win = findWindow('Velmora Language');
if (!win) throw new Error('no app window');
const click = async ([x, y], ms = 700) => { clickAt(win, x, y); await sleep(ms); };

// ---- figures
const MiB = (kib) => kib / 1024;
function sample(minute) {
  const tree = processTree(app.child.pid);
  const web = webProcessOf(app.child.pid);
  const sum = { rss: 0, anon: 0, fds: 0 };
  for (const p of tree) {
    const m = memoryOf(p.pid);
    const f = fdCount(p.pid);
    if (m) { sum.rss += m.rss; sum.anon += m.anon; }
    if (f > 0) sum.fds += f;
  }
  const wm = web ? memoryOf(web.pid) : null;
  return {
    minute,
    clips: fetched + singles,
    round,
    webPid: web ? web.pid : 0,
    webRss: wm ? MiB(wm.rss) : 0,
    webAnon: wm ? MiB(wm.anon) : 0,
    webFds: web ? fdCount(web.pid) : 0,
    treeRss: MiB(sum.rss),
    treeAnon: MiB(sum.anon),
    treeFds: sum.fds,
    load: loadavg()[0],
  };
}
const rows = [];
const pad = (v, n) => String(v).padStart(n);
const line = (s) => console.log(
  `${pad(s.minute, 4)} ${pad(s.clips, 6)}  ${pad(s.webRss.toFixed(1), 8)} ${pad(s.webAnon.toFixed(1), 8)} ${pad(s.webFds, 6)}` +
  `  ${pad(s.treeRss.toFixed(1), 8)} ${pad(s.treeAnon.toFixed(1), 8)} ${pad(s.treeFds, 6)}  ${s.load.toFixed(1).padStart(4)}` +
  `  ${pad(s.round, 5)}`);
console.log(`soak: ${minutes} min, ${APP}, ${cpus().length} cores`);
console.log(' min  clips   web RSS web anon web fd  tree RSS treeanon tree fd  load  round');
console.log('                   MiB      MiB              MiB      MiB');
let singles = 0;
let round = 0;
let next = Date.now() + 60000;
const first = sample(0);
rows.push(first);
line(first);

// ---- the learner
const LETTERS = 'bcdfghklmnprstw'.split('');
const langs = ['fr', 'en'];
const end = Date.now() + minutes * 60000;
const tick = () => {
  if (Date.now() >= next) {
    const s = sample(rows.length);
    rows.push(s);
    line(s);
    next += 60000;
  }
  return Date.now() < end;
};
const wait = async (ms) => {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    tick();
    await sleep(Math.min(500, until - Date.now()));
  }
};
while (tick()) {
  round += 1;
  for (const tab of ['home', 'guide', 'learn', 'practice', 'lessons']) await click(at.tabs[tab], 1200);
  // a word traced and checked
  await click(at.tabs.practice, 1000);
  for (const [firstPoint, ...rest] of at.strokes) {
    const move = ([x, y]) => ['mousemove', '--window', win.id, '--sync', x, y, 'sleep', 0.02];
    xdo(...move(firstPoint), 'mousedown', 1, ...rest.flatMap(move), 'mouseup', 1);
    await sleep(300);
  }
  await click(at.check, 1500);
  if (!tick()) break;
  // listening: new words by a search, play-all for a while, then single words
  await click(at.tabs.audio, 2500);
  await click(at.search, 300);
  xdo('key', '--clearmodifiers', 'ctrl+a');
  xdo('type', '--delay', 80, LETTERS[round % LETTERS.length]);
  await wait(1500);
  await click(at.playAll, 300);
  await wait(20000);
  await click(at.stop, 800);
  for (const w of at.words) {
    await click(w, 1400);
    singles += 1;
  }
  if (round % 3 === 0) {
    const lang = langs[(round / 3) % 2];
    await click(at.settings);
    await click(at.langBtn);
    await click(at.lang[lang], 1500);
    await click(at.close);
  }
  if (round % 5 === 0) {
    await click(at.settings);
    await click(at.book, 2000);
    await click(at.close);
  }
}
const last = sample(rows.length);
rows.push(last);
line(last);

// ---- slopes
function slope(points) {
  const n = points.length;
  if (n < 2) return NaN;
  const mx = points.reduce((a, [x]) => a + x, 0) / n;
  const my = points.reduce((a, [, y]) => a + y, 0) / n;
  let num = 0;
  let den = 0;
  for (const [x, y] of points) { num += (x - mx) * (y - my); den += (x - mx) ** 2; }
  return num / den;
}
const from = minutes >= 30 ? 10 : Math.floor(minutes / 3);
const later = rows.filter((r) => r.minute >= from && r.webPid === last.webPid);
const perHour = (field) => slope(later.map((r) => [r.minute / 60, r[field]]));
const errors = app.output.split('\n').filter((l) => /CONSOLE (ERROR|JS ERROR)|Unhandled|TypeError|ReferenceError/.test(l));
const endings = app.output.split('\n').filter((l) => /the page's process ended/.test(l));
const ended = endings.length ? `${endings.length} (${endings.map((l) => l.replace(/.*ended /, '')).join(', ')})` : 0;
console.log(`\nslopes per hour from minute ${from} (${later.length} samples):` +
  ` web RSS ${perHour('webRss').toFixed(1)} MiB, web anon ${perHour('webAnon').toFixed(1)} MiB,` +
  ` web fds ${perHour('webFds').toFixed(1)}, tree RSS ${perHour('treeRss').toFixed(1)} MiB, tree fds ${perHour('treeFds').toFixed(1)}`);
// From minute 1: the first clips load the media framework once.
const warm = rows.find((r) => r.minute === 1 && r.webPid === last.webPid) || first;
const signed = (d) => `${d >= 0 ? '+' : ''}${d}`;
console.log(`descriptors: web ${warm.webFds} at minute ${warm.minute} -> ${last.webFds} (${signed(last.webFds - warm.webFds)}` +
  ` over ${last.clips - warm.clips} clips), tree ${warm.treeFds} -> ${last.treeFds} (${signed(last.treeFds - warm.treeFds)});` +
  ` clips ${last.clips} (${fetched} fetched, ${singles} single words); rounds ${round}`);
console.log(`page errors: ${errors.length}${errors.length ? `\n  ${errors.slice(0, 10).join('\n  ')}` : ''}; page process ended: ${ended}`);
app.kill('SIGTERM');
await app.exited;
server.close();
stopAll();
