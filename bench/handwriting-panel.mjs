// Prints the tracing panel (tests/unit/handwriting-panel.mjs): per case, over
// all 92 kana and ten words, the stars given and the range of scores, then
// the worst items of each case. Not a test; the panel test asserts the same
// outcomes.
//   node bench/handwriting-panel.mjs [--items]   (--items: one line per item)
import { loadavg } from 'node:os';
import { panelItems, runItem, checkItem, SEED, PANEL_WORDS } from '../tests/unit/handwriting-panel.mjs';

const CASES = [
  ['faithful trace, mild jitter', (o) => [o.faithful]],
  ['one stroke backwards (each)', (o) => o.backwards.filter((r) => r !== undefined)],
  ['two strokes swapped (each pair)', (o) => o.swapped],
  ['whole trace offset 10 % (4 ways)', (o) => o.offset],
  ['random scribble (1 and 12 strokes)', (o) => o.scribble],
  ['single dot / tap', (o) => o.dot],
];

const t0 = performance.now();
const rows = panelItems().map((item) => ({ item, out: runItem(item) }));
const ms = performance.now() - t0;
const failures = rows.flatMap(({ item, out }) => checkItem(item, out).map((f) => `${item.name}: ${f}`));

const pad = (s, n) => String(s).padEnd(n);
console.log(`tracing panel: ${rows.length} items (92 kana, words ${PANEL_WORDS.join(' ')}), seed ${SEED}`);
console.log(`${pad('case', 36)}${pad('judged', 8)}${pad('0★', 6)}${pad('1★', 6)}${pad('2★', 6)}${pad('3★', 6)}${pad('no score', 10)}scores`);
for (const [name, pick] of CASES) {
  const all = rows.flatMap(({ out }) => pick(out));
  const stars = [0, 1, 2, 3].map((k) => all.filter((r) => r && r.stars === k).length);
  const none = all.filter((r) => r === null).length;
  const scores = all.filter(Boolean).map((r) => r.score);
  const range = scores.length ? `${Math.min(...scores)}-${Math.max(...scores)}` : '-';
  console.log(`${pad(name, 36)}${pad(all.length, 8)}${stars.map((n) => pad(n, 6)).join('')}${pad(none, 10)}${range}`);
}
const named = rows.flatMap(({ out }) => out.backwards.map((r, k) => (r === undefined ? null : r.strokes[k].faults.includes('direction')))).filter((x) => x !== null);
console.log(`backwards stroke named "wrong direction": ${named.filter(Boolean).length} of ${named.length}`);

// The items nearest to their case's limit.
const worst = (label, pick, key, n = 5) => {
  const list = rows.map(({ item, out }) => ({ name: item.name, v: pick(out) })).filter((x) => x.v !== null);
  list.sort((a, b) => key(a.v) - key(b.v));
  console.log(`${label}: ${list.slice(0, n).map((x) => `${x.name} ${x.v}`).join(', ')}`);
};
worst('lowest faithful scores', (o) => o.faithful.score, (v) => v);
worst('highest backwards scores', (o) => Math.max(...o.backwards.filter((r) => r !== undefined).map((r) => r.score)), (v) => -v);
worst('highest offset scores', (o) => Math.max(...o.offset.map((r) => r.score)), (v) => -v);
worst('lowest offset scores', (o) => Math.min(...o.offset.map((r) => r.score)), (v) => v);
worst('highest scribble scores', (o) => Math.max(...o.scribble.map((r) => r.score)), (v) => -v);
if (process.argv.includes('--items')) {
  const sc = (r) => (r ? `${r.score}/${r.stars}` : '-');
  for (const { item, out } of rows) {
    console.log(`${pad(item.name, 10)} F ${sc(out.faithful)} | B ${out.backwards.map(sc).join(' ')} | S ${out.swapped.map(sc).join(' ')} | O ${out.offset.map(sc).join(' ')} | X ${out.scribble.map(sc).join(' ')}`);
  }
}
console.log(failures.length ? `FAILURES:\n${failures.join('\n')}` : 'all required outcomes hold');
console.log(`${(ms / 1000).toFixed(1)} s in node; load average ${loadavg().map((x) => x.toFixed(2)).join(' ')}`);
