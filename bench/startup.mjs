// Start-up time and memory at rest of the real app against the engine's own
// floor (bench/floor.cpp: a bare web view window of the same size and set-up
// that loads a one-line document and posts one script message), run
// alternately in one run so that both see the same machine load.
//
//   scripts/build.sh -DVL_BUILD_BENCH=ON
//   node bench/startup.mjs [runs]          (default 7 of each)
//   VL_BENCH_APP=path VL_BENCH_DOCUMENT=path node bench/startup.mjs
//                                          (another build of the app and its page)
//
// Uses $DISPLAY when set, otherwise starts its own Xvfb (display :99, or
// $VL_BENCH_DISPLAY) with openbox. Prints, as medians over the runs:
//   ready     floor: process start to its script message;
//             app: process start to the page's first vlInit call
//   painted   app: process start to the home view's first paint with the
//             loading overlay gone (the page reports it after the frame)
//   (medians, and the ratio of the lower quartiles: see row() below)
//   PSS       5 s after start (at least 1 s after the last mark), the process and all its descendants (the
//             WebKit web and network processes), from smaps_rollup
// and, once, the size of the embedded document and the page's JS heap at rest
// in Chromium (the stand-alone document opened as a file, 5 s after load,
// after a garbage collection; WebKitGTK offers no reading of its own).
import { spawn, execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir, loadavg } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchApp, ROOT, APP as BUILT_APP } from '../tests/app/harness.mjs';

const runs = Number(process.argv[2] || 7);
// VL_BENCH_APP runs another build of the app (a copy kept from before a change).
const APP = process.env.VL_BENCH_APP || BUILT_APP;
const FLOOR = join(ROOT, 'build', 'host', 'velmora-floor');
// The app's document and its fonts as the app embeds them.
const APP_DOCUMENT = join(ROOT, 'build', 'host', 'ui', 'index.html');
const APP_ASSETS = join(ROOT, 'build', 'host', 'ui', 'assets.pack');
const REST_MS = 5000;

for (const f of [APP, FLOOR]) {
  if (!existsSync(f)) {
    console.error(`missing ${f}: build with scripts/build.sh -DVL_BUILD_BENCH=ON`);
    process.exit(1);
  }
}

const started = [];
if (!process.env.DISPLAY) {
  const display = `:${process.env.VL_BENCH_DISPLAY || 99}`;
  const xvfb = spawn('Xvfb', [display, '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  started.push(xvfb);
  await new Promise((r) => setTimeout(r, 1000));
  process.env.DISPLAY = display;
  started.push(spawn('openbox', [], { stdio: 'ignore', env: process.env }));
  await new Promise((r) => setTimeout(r, 500));
}
process.env.WEBKIT_DISABLE_DMABUF_RENDERER ??= '1';

// A session bus and a runtime folder shared by all runs, as a desktop session
// has them. Without them, GLib autolaunches a bus on the display, and the
// accessibility bus that it starts keeps its socket in the first run's
// temporary home: later runs (floor and app alike) stalled for ≈ 0.5 s at
// random waiting for it.
const runtimeDir = mkdtempSync(join(tmpdir(), 'vl-bench-run-'));
process.env.XDG_RUNTIME_DIR = runtimeDir;
try {
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'ignore'] });
  started.push(bus);
  process.env.DBUS_SESSION_BUS_ADDRESS = await new Promise((resolve, reject) => {
    let out = '';
    bus.on('error', reject);
    bus.stdout.on('data', (chunk) => {
      out += chunk;
      if (out.includes('\n')) resolve(out.trim());
    });
  });
} catch (err) {
  console.error(`no session bus of its own (${err.message}): runs may stall at random`);
}

function descendants(pid) {
  const parent = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone */ }
  }
  const out = [pid];
  for (let i = 0; i < out.length; i++) {
    for (const [child, p] of parent) if (p === out[i]) out.push(child);
  }
  return out;
}

// Proportional and anonymous memory of one process, in KiB. Anonymous memory
// (heaps, JS, decoded resources) is the process's own; the proportional size
// also counts library pages, whose share depends on what else runs.
function memKiB(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const field = (name) => Number((text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm')) || [])[1] || 0);
    return { pss: field('Pss'), anon: field('Anonymous') };
  } catch {
    return { pss: 0, anon: 0 };
  }
}

function treeMemMiB(pid) {
  const sum = { pss: 0, anon: 0 };
  for (const p of descendants(pid)) {
    const m = memKiB(p);
    sum.pss += m.pss / 1024;
    sum.anon += m.anon / 1024;
  }
  return sum;
}

// CPU time (user + system) the process and its living descendants have used, in ms.
const TICK_MS = 1000 / Number(execFileSync('getconf', ['CLK_TCK']).toString().trim() || 100);
function treeCpuMs(pid) {
  let ticks = 0;
  for (const p of descendants(pid)) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(f[11]) + Number(f[12]);
    } catch { /* gone */ }
  }
  return ticks * TICK_MS;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One process from spawn to rest; `marks` are [name, regex] pairs timed from the spawn.
async function measure(launch, marks) {
  const t0 = performance.now();
  const proc = launch();
  const out = {};
  for (const [name, re] of marks) {
    await proc.waitFor(re, 60000);
    out[name] = performance.now() - t0;
    out[`${name}Cpu`] = treeCpuMs(proc.child.pid);
  }
  // At rest: 5 s after start, and a second after the last mark when a loaded
  // machine stretched the start past that.
  await sleep(Math.max(REST_MS - (performance.now() - t0), 1000 - (performance.now() - t0 - (out[marks.at(-1)[0]] ?? 0)), 0));
  Object.assign(out, treeMemMiB(proc.child.pid));
  proc.kill('SIGTERM');
  await proc.exited;
  return out;
}

// A run's home, once the run has ended (a helper process may still be
// writing into it for a moment).
function removeHome(dir) {
  try {
    rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  } catch (err) {
    console.error(`left ${dir}: ${err.message}`);
  }
}

function launchFloor() {
  const dir = mkdtempSync(join(tmpdir(), 'vl-floor-'));
  const p = launchApp({ binary: FLOOR, args: [dir], home: dir });
  p.exited.then(() => removeHome(dir));
  return p;
}

function launchAppRun() {
  const p = launchApp({ binary: APP, env: { VELMORA_TRACE_STARTUP: '1' } });
  p.exited.then(() => removeHome(p.home));
  return p;
}

const floor = [];
const app = [];
for (let i = 0; i < runs; i++) {
  floor.push(await measure(launchFloor, [['ready', /floor: message\n/]]));
  app.push(await measure(launchAppRun, [['ready', /bridge: vlInit\n/], ['painted', /startup: home-painted\n/]]));
  process.stderr.write(`run ${i + 1}/${runs}: floor ${floor[i].ready.toFixed(0)} ms ${floor[i].pss.toFixed(0)}/${floor[i].anon.toFixed(0)} MiB; ` +
    `app ${app[i].ready.toFixed(0)}/${app[i].painted.toFixed(0)} ms ${app[i].pss.toFixed(0)}/${app[i].anon.toFixed(0)} MiB\n`);
}

// JS heap of the page at rest, in Chromium (the engine the page tests run in).
async function chromiumHeap() {
  try {
    const { launch, ensureBuilt } = await import('../tests/e2e/browser.mjs');
    // The stand-alone form (fonts inline) unless another document was named.
    const doc = process.env.VL_BENCH_DOCUMENT || (await ensureBuilt()).file;
    const browser = await launch();
    const page = await browser.newPage({ viewport: { width: 1280, height: 860 } });
    const cdp = await page.context().newCDPSession(page);
    await page.goto(pathToFileURL(doc).href);
    await page.waitForFunction(() => document.getElementById('loading-overlay')?.classList.contains('hidden'));
    const dcl = await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return nav ? nav.domContentLoadedEventEnd : NaN;
    });
    await sleep(REST_MS);
    await cdp.send('HeapProfiler.collectGarbage');
    const { usedSize } = await cdp.send('Runtime.getHeapUsage');
    await browser.close();
    return { heap: usedSize / 1048576, dcl, bytes: statSync(doc).size };
  } catch (err) {
    return { error: String(err.message || err) };
  }
}

const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) * q + 0.5)];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const med = (rows, k) => median(rows.map((r) => r[k]));
const q1 = (rows, k) => quantile(rows.map((r) => r[k]), 0.25);
const spread = (rows, k) => `${Math.min(...rows.map((r) => r[k])).toFixed(0)}–${Math.max(...rows.map((r) => r[k])).toFixed(0)}`;
const page = await chromiumHeap();
for (const p of started) p.kill('SIGTERM');
removeHome(runtimeDir);

const load = loadavg().map((x) => x.toFixed(2)).join(' ');
console.log(`start-up against the engine's floor: ${runs} alternating runs each, load average ${load}`);
console.log(`${''.padEnd(28)}${'floor'.padEnd(26)}${'app'.padEnd(26)}app/floor (painted: against the floor's ready); lower quartiles`);
// A figure of the app against the same figure of the floor, or against
// `floorKey` when the floor has none (painted against ready).
const row = (label, k, unit, floorKey = k) => {
  const digits = 0;
  const f = floor[0][k] === undefined ? null : med(floor, k);
  const a = med(app, k);
  const fmt = (v, rows) => `${v.toFixed(digits).padStart(6)} ${unit} (${spread(rows, k)})`.padEnd(26);
  // Under Xvfb a share of the runs of either program stalls ≈ 0.45 s while
  // WebKit starts its processes, so the times are bimodal and the ratio of
  // medians moves with how the stalls fell; the lower quartiles compare
  // runs without the stall.
  const quartiles = `${(q1(app, k) / (floor[0][k] === undefined ? q1(floor, floorKey) : q1(floor, k))).toFixed(2)}×`;
  console.log(`${label.padEnd(28)}${f === null ? ''.padEnd(26) : fmt(f, floor)}${fmt(a, app)}${`${(a / (f ?? med(floor, floorKey))).toFixed(2)}×`.padEnd(7)}${quartiles}`);
};
row('ready (message / vlInit)', 'ready', 'ms');
row('home painted', 'painted', 'ms', 'ready');
row('CPU to ready (all procs)', 'readyCpu', 'ms');
row('CPU to painted', 'paintedCpu', 'ms', 'readyCpu');
row('PSS at rest', 'pss', 'MiB');
row('anonymous memory at rest', 'anon', 'MiB');
const kib = (f) => (existsSync(f) ? `${(statSync(f).size / 1024).toFixed(0)} KiB` : 'none');
console.log(`embedded document           ${kib(APP_DOCUMENT)} (fonts and deferred data beside it: ${kib(APP_ASSETS)}); stand-alone ${page.bytes ? `${(page.bytes / 1024).toFixed(0)} KiB` : '?'}`);
if (page.error) console.log(`JS heap at rest           (Chromium failed: ${page.error})`);
else console.log(`JS heap at rest             ${page.heap.toFixed(1)} MiB (Chromium; DOMContentLoaded at ${page.dcl.toFixed(0)} ms)`);
