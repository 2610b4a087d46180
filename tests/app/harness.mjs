// Runs the real program (or the test host) in a real WebKitGTK window on the
// display the test script started, with its home and data folders in a
// temporary directory.
//
//   const app = await launchApp({ home });
//   await app.waitFor(/bridge: vlInit/);
//   app.kill('SIGTERM'); const code = await app.exited;
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, existsSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const APP = join(ROOT, 'build', 'host', 'velmora-language');
export const TEST_HOST = join(ROOT, 'build', 'host', 'tests', 'host', 'webview_host');

export const hasDisplay = () => Boolean(process.env.DISPLAY);
export const skipWithoutDisplay = hasDisplay() && existsSync(APP) ? false : 'needs a display and the built app (run scripts/test.sh)';

export function tempHome() {
  return mkdtempSync(join(tmpdir(), 'vl-app-'));
}

// Starts `binary` with `args`; HOME and the data folders point into `home`.
export function launchApp({ home = tempHome(), env = {}, binary = APP, args = [] } = {}) {
  const child = spawn(binary, args, {
    env: {
      ...process.env,
      HOME: home,
      USERPROFILE: '',
      LOCALAPPDATA: '',
      XDG_DATA_HOME: join(home, '.local', 'share'),
      XDG_CACHE_HOME: join(home, '.cache'),
      VELMORA_TRACE_BRIDGE: '1',
      // No test reaches the internet: the online services point at a closed local port.
      VELMORA_SITE_URL: 'http://127.0.0.1:9',
      VELMORA_TTS_URL: 'http://127.0.0.1:9',
      // WebKitGTK's DMA-BUF renderer leaves the composited layers (top bar,
      // scrolling views) out of what a virtual display without a GPU shows.
      WEBKIT_DISABLE_DMABUF_RENDERER: '1',
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const waiters = [];
  const onData = (chunk) => {
    output += chunk.toString();
    for (const w of [...waiters]) {
      if (w.re.test(output)) {
        waiters.splice(waiters.indexOf(w), 1);
        clearTimeout(w.timer);
        w.resolve(output);
      }
    }
  };
  child.stdout.on('data', onData);
  child.stderr.on('data', onData);
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve(signal ? signal : code)));
  return {
    child,
    home,
    exited,
    get output() { return output; },
    // Resolves with all output so far once `re` matches it.
    waitFor(re, ms = 30000) {
      if (re.test(output)) return Promise.resolve(output);
      return new Promise((resolve, reject) => {
        const w = { re, resolve };
        w.timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(w), 1);
          reject(new Error(`timed out waiting for ${re}; output so far:\n${output}`));
        }, ms);
        waiters.push(w);
      });
    },
    kill(signal = 'SIGTERM') { child.kill(signal); },
  };
}

// The X window of a program by its title, with its geometry.
export function findWindow(title) {
  try {
    const id = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', `^${title}$`], { timeout: 20000 })
      .toString().trim().split('\n')[0];
    const geo = execFileSync('xdotool', ['getwindowgeometry', '--shell', id]).toString();
    const val = (k) => Number(geo.match(new RegExp(`${k}=(\\d+)`))[1]);
    return { id, x: val('X'), y: val('Y'), width: val('WIDTH'), height: val('HEIGHT') };
  } catch {
    return null;
  }
}

// A real pointer click at a point inside a window.
export function clickAt(win, x, y) {
  execFileSync('xdotool', ['mousemove', '--window', win.id, '--sync', String(x), String(y), 'click', '1']);
}

export function screenSize() {
  const out = execFileSync('xdotool', ['getdisplaygeometry']).toString().trim().split(/\s+/).map(Number);
  return { width: out[0], height: out[1] };
}

// The process `pid` and all its descendants (the WebKit web and network
// processes of the app), each as { pid, ppid, name }; processes that end
// while they are listed are left out.
export function processTree(pid) {
  const all = [];
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      all.push({ pid: Number(d), ppid, name });
    } catch { /* gone */ }
  }
  const tree = all.filter((p) => p.pid === pid);
  for (let i = 0; i < tree.length; i++) tree.push(...all.filter((p) => p.ppid === tree[i].pid));
  return tree;
}

// The app's web process (the one that runs the page), or null.
export function webProcessOf(pid) {
  return processTree(pid).find((p) => p.name.startsWith('WebKitWebProces')) || null;
}

// Open file descriptors of a process, or -1 when it is gone.
export function fdCount(pid) {
  try {
    return readdirSync(`/proc/${pid}/fd`).length;
  } catch {
    return -1;
  }
}

// Memory of a process in KiB: resident (rss), proportional (pss) and
// anonymous (anon), from smaps_rollup; null when it is gone.
export function memoryOf(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const field = (name) => Number((text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm')) || [])[1] || 0);
    return { rss: field('Rss'), pss: field('Pss'), anon: field('Anonymous') };
  } catch {
    return null;
  }
}
