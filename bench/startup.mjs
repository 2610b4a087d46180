// Start-up time and memory at rest of the real app, on the current display.
//   DISPLAY=:99 node bench/startup.mjs [runs]
// Prints the time from process start to the page's first vlInit call, and the
// proportional set size of the host plus its web processes 5 s after start.
import { readFileSync, readdirSync } from 'node:fs';
import { launchApp } from '../tests/app/harness.mjs';

const runs = Number(process.argv[2] || 5);

function children(pid) {
  const out = [];
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === pid) out.push(Number(d), ...children(Number(d)));
    } catch { /* gone */ }
  }
  return out;
}

function pssKiB(pid) {
  try {
    const m = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const starts = [];
const mems = [];
for (let i = 0; i < runs; i++) {
  const t0 = performance.now();
  const app = launchApp();
  await app.waitFor(/bridge: vlInit\n/, 60000);
  starts.push(performance.now() - t0);
  await new Promise((r) => setTimeout(r, 5000));
  const pids = [app.child.pid, ...children(app.child.pid)];
  mems.push(pids.reduce((sum, p) => sum + pssKiB(p), 0) / 1024);
  app.kill('SIGTERM');
  await app.exited;
}
console.log(`start to first vlInit: median ${median(starts).toFixed(0)} ms (min ${Math.min(...starts).toFixed(0)}, max ${Math.max(...starts).toFixed(0)}) over ${runs} runs`);
console.log(`memory at rest (PSS, host + web processes): median ${median(mems).toFixed(1)} MiB (min ${Math.min(...mems).toFixed(1)}, max ${Math.max(...mems).toFixed(1)})`);
