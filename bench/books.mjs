// Generation of the four PDF books: wall-clock and CPU time of the generator
// (the content snapshot and font trimming are cached by the build and
// measured apart), and the size of each book against its budget. Not a test.
//   node bench/books.mjs [BUILD_DIR]      (default build/host; build it first)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir, loadavg } from 'node:os';

const build = process.argv[2] || 'build/host';
const inputs = join(build, 'book-inputs');
const out = mkdtempSync(join(tmpdir(), 'vl-bench-books-'));
const timed = (cmd, args) => {
  const t0 = performance.now();
  const r = spawnSync('bash', ['-c', `TIMEFORMAT='%U %S'; time ${[cmd, ...args].map((a) => `'${a}'`).join(' ')} >/dev/null`], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(r.stderr);
  const [user, sys] = r.stderr.trim().split('\n').pop().split(' ').map(Number);
  return { wall: (performance.now() - t0) / 1000, cpu: user + sys };
};
try {
  console.log(`load average ${loadavg().map((x) => x.toFixed(2)).join(' ')}`);
  const runs = [1, 2, 3].map(() => timed(join(build, 'bookgen'), [join(inputs, 'book-data.json'), join(inputs, 'fonts'), out]));
  for (const [i, r] of runs.entries()) console.log(`bookgen run ${i + 1}: ${r.wall.toFixed(2)} s wall, ${r.cpu.toFixed(2)} s CPU (budget 20 s)`);
  const budgets = { 'kana-tovari-book.pdf': 2 << 20, 'kana-tovari-book-ja.pdf': 1 << 20, 'kana-tovari-book-en.pdf': 1 << 20, 'kana-tovari-book-fr.pdf': 1 << 20 };
  let total = 0;
  for (const [name, budget] of Object.entries(budgets)) {
    const size = statSync(join(out, name)).size;
    total += size;
    console.log(`${name.padEnd(26)} ${String(size).padStart(9)} bytes  ${(100 * size / budget).toFixed(0)} % of budget`);
  }
  console.log(`${'all four'.padEnd(26)} ${String(total).padStart(9)} bytes`);
} finally {
  rmSync(out, { recursive: true, force: true });
}
