// Prints the tracing panel (tests/unit/handwriting-panel.mjs): per class of
// trace, over all 92 kana, ten words and words of the courses, the stars given, the share meeting
// the class's outcome against the share required, the range of scores, and
// the worst items. Not a test; the panel test asserts the same outcomes.
//   node bench/handwriting-panel.mjs [--items]   (--items: the failing judgements)
import { loadavg } from 'node:os';
import {
  panelItems, runItem, runOthers, runLetters, runCourseWords, runWarnings, WANT, REQUIRED, SEED, PANEL_WORDS, COURSE_WORD_STEP,
} from '../tests/unit/handwriting-panel.mjs';
import KANA from '../ui/content/kana.json' with { type: 'json' };

const t0 = performance.now();
const rows = panelItems().map((item) => ({ item, out: runItem(item) }));
const others = KANA.flatMap(({ char }) => runOthers(char).map((o) => ({ asked: char, ...o })));
const letters = runLetters();
const course = runCourseWords();
const warned = runWarnings();
const ms = performance.now() - t0;

const pad = (s, n) => String(s).padEnd(n);
const table = [];
function line(name, list, want, required) {
  const rs = list.map((x) => x.r);
  const stars = [0, 1, 2, 3].map((k) => rs.filter((r) => r && r.stars === k).length);
  const none = rs.filter((r) => r === null).length;
  const ok = rs.filter(want).length;
  const scores = rs.filter(Boolean).map((r) => r.score);
  const range = scores.length ? `${Math.min(...scores)}-${Math.max(...scores)}` : '-';
  const share = rs.length ? ok / rs.length : 1;
  table.push(`${pad(name, 30)}${pad(rs.length, 7)}${stars.map((n) => pad(n, 6)).join('')}${pad(none, 6)}${pad(range, 8)}` +
    `${pad(`${(100 * share).toFixed(1)} %`, 9)}${pad(`${Math.round(100 * required)} %`, 6)}${share >= required ? '' : 'MISSED'}`);
  return list.filter((x) => !want(x.r));
}

console.log(`tracing panel: 92 kana and the words ${PANEL_WORDS.join(' ')}, seed ${SEED}, ratio 2; ` +
  `wrong letters and right words from the courses (every ${COURSE_WORD_STEP}th word)`);
table.push(`${pad('class', 30)}${pad('n', 7)}${['0★', '1★', '2★', '3★', '—'].map((s) => pad(s, 6)).join('')}${pad('scores', 8)}${pad('meets', 9)}${pad('needs', 6)}`);
const misses = {};
for (const cls of ['faithful', 'placed', 'missing', 'extra', 'joined', 'scribble', 'backwards', 'swapped', 'dot']) {
  const list = rows.flatMap(({ item, out }) => (out[cls] || []).map((r, k) => ({ name: item.name, label: out.labels[cls][k], r })));
  misses[cls] = line(cls, list, WANT[cls], REQUIRED[cls]);
}
const other = (x) => ({ name: x.asked, label: `drawn ${x.drawn}`, r: x.r });
misses.other = line('other kana, same count', others.filter((x) => x.same && !x.alike).map(other), WANT.other, REQUIRED.other);
misses.confusable = line('confusable pairs', others.filter((x) => x.confusable).map(other), WANT.other, REQUIRED.confusable);
line('same shape (へ/ヘ, り/リ)', others.filter((x) => x.alike).map(other), () => true, 0);
misses.letter = line('wrong letter in a word', letters.map((x) => ({ name: x.word, label: `drawn ${x.drawn}`, r: x.r })), WANT.letter, REQUIRED.letter);
misses.courseFaithful = line('course words, faithful', course.faithful.map((x) => ({ name: x.word, label: 'hand', r: x.r })), WANT.faithful, REQUIRED.faithful);
misses.coursePlaced = line('course words, placed', course.placed.map((x) => ({ name: x.word, label: x.label, r: x.r })), WANT.placed, REQUIRED.placed);
console.log(table.join('\n'));

// Whether the faults are named as the class says.
const count = (list, pred) => `${list.filter(pred).length} of ${list.length}`;
const all = (cls) => rows.flatMap(({ out }) => (out[cls] || []).map((r, k) => ({ r, label: out.labels[cls][k] })));
const strokeNo = (label) => Number(/stroke (\d+)/.exec(label)[1]) - 1;
console.log(`backwards stroke named "direction": ${count(all('backwards'), ({ r, label }) => r && r.strokes[strokeNo(label)].faults.includes('direction'))}`);
console.log(`joined strokes named "joined": ${count(all('joined'), ({ r, label }) => r && r.strokes[Number(/strokes (\d+)/.exec(label)[1]) - 1].faults.includes('joined'))}`);
console.log(`missing stroke named "missing": ${count(all('missing'), ({ r, label }) => r && r.strokes[strokeNo(label)].faults.includes('missing'))}`);
console.log(`wrong letter named: ${count(letters, (x) => x.r && Array.isArray(x.r.letters) && x.r.letters.some((l) => l.index === x.letter && l.faulty))}`);

// The off-path warning while drawing, per class of trace.
console.log(`\nwarning while drawing${' '.repeat(19)}warned`);
for (const [cls, [w, n]] of Object.entries(warned)) console.log(`${pad(cls, 40)}${pad(`${w} of ${n}`, 12)}${(100 * w / n).toFixed(1)} %`);
console.log('');

const faithful = rows.flatMap(({ item, out }) => out.faithful.map((r) => ({ name: item.name, s: r ? r.score : -1 })));
faithful.sort((a, b) => a.s - b.s);
console.log(`lowest faithful scores: ${faithful.slice(0, 6).map((x) => `${x.name} ${x.s}`).join(', ')}`);
const worstOther = others.filter((x) => x.same && !x.alike && x.r).sort((a, b) => b.r.score - a.r.score);
console.log(`highest other-kana scores: ${worstOther.slice(0, 8).map((x) => `${x.drawn}→${x.asked} ${x.r.score}`).join(', ')}`);
if (process.argv.includes('--items')) {
  for (const [cls, list] of Object.entries(misses)) {
    for (const x of list) console.log(`${pad(cls, 14)} ${pad(x.name, 8)} ${pad(x.label, 30)} ${x.r ? `${x.r.score}/${x.r.stars}★ ${JSON.stringify(x.r.strokes.map((s) => s.faults.join('+') || 'ok'))}` : 'no score'}`);
  }
}
console.log(`${(ms / 1000).toFixed(1)} s in node; load average ${loadavg().map((x) => x.toFixed(2)).join(' ')}`);
