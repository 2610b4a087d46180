// Handwriting timings in Chromium at device pixel ratios 1 and 2, median and
// best of 20 runs: mounting the kana stroke animator (the first mount of a
// character, which builds its outlines, and again), one animation frame
// mid-stroke (drawn through to the canvas's pixels), and judging a check of
// a faithful trace; for the heaviest kana
// and a 15-letter word.
//   node bench/handwriting.mjs
// Not a test.
import { loadavg } from 'node:os';
import { withPages } from '../tests/e2e/pages/handwriting/harness.mjs';
import { handTrace, rng } from '../tests/unit/handwriting-panel.mjs';
import { kanaReference, wordReference } from '../ui/src/handwriting/references.js';

const KANA = ['な', 'ぬ', 'ね', 'ほ', 'ヲ'];
const WORD = 'extraordinarily'; // 15 letters
const RUNS = 20;

const trace = (ref, seed) => { const rand = rng(seed); return ref.strokes.map((m) => handTrace(m, ref.size, rand)); };
const traces = Object.fromEntries([...KANA.map((ch) => [ch, trace(kanaReference(ch), 1)]), [WORD, trace(wordReference(WORD), 2)]]);

await withPages([1, 2], async (page, dpr) => {
  const rows = await page.evaluate(({ KANA, WORD, RUNS, traces }) => {
    const median = (a) => { const s = [...a].sort((x, y) => x - y); return (s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2; };
    const time = (fn) => { const t = []; for (let i = 0; i < RUNS; i++) { const a = performance.now(); fn(i); t.push(performance.now() - a); } return [median(t), Math.min(...t)]; };
    const out = [];
    HW.manualFrames();
    const host = document.getElementById('host');
    for (const ch of KANA) {
      const rec = HW.kanaRecord(ch);
      // the first mount of the character builds its outlines
      const a = performance.now();
      HW.mountStrokeAnimator(host, rec, 240);
      const firstMount = performance.now() - a;
      const mountMs = time(() => HW.mountStrokeAnimator(host, rec, 240));
      host.querySelector('.sa-play').click();
      HW.step(0);
      const n = host.__strokeAnimator.strokes;
      // frames in the middle of the last stroke, with every other stroke
      // drawn; reading a pixel back makes the canvas finish drawing
      const canvas = host.querySelector('.sa-canvas');
      const cx = canvas.getContext('2d');
      const frameMs = time((i) => { HW.step((n - 1) * 1700 + 300 + i * 20); cx.getImageData(0, 0, 1, 1); });
      HW.mountPractice('kana', ch);
      for (const s of traces[ch]) HW.pointerStroke(s, 400, 'pen');
      const surf = document.getElementById('dc-draw').__surface;
      let r;
      const judgeMs = time(() => { r = surf.score(); });
      out.push({ item: `${ch} (${n} strokes)`, firstMount, mountMs, frameMs, judgeMs, score: r && r.score });
    }
    HW.mountPractice('word', { word: WORD, key: 'bench', lang: 'en' });
    for (const s of traces[WORD]) HW.pointerStroke(s, 380, 'pen');
    const surf = document.getElementById('dc-draw').__surface;
    let r;
    const judgeMs = time(() => { r = surf.score(); });
    out.push({ item: `${WORD} (${traces[WORD].length} strokes)`, firstMount: null, mountMs: null, frameMs: null, judgeMs, score: r && r.score });
    return out;
  }, { KANA, WORD, RUNS, traces });
  console.log(`\ndevice pixel ratio ${dpr}  (ms: median / best of ${RUNS} runs)`);
  const f = (v) => (v === null ? '' : Array.isArray(v) ? `${v[0].toFixed(2)} / ${v[1].toFixed(2)}` : v.toFixed(2)).padStart(15);
  console.log('item'.padEnd(34), 'first mount'.padStart(15), 'mount'.padStart(15), 'frame'.padStart(15), 'judge a check'.padStart(15), 'score'.padStart(6));
  for (const r of rows) console.log(r.item.padEnd(34), f(r.firstMount), f(r.mountMs), f(r.frameMs), f(r.judgeMs), String(r.score).padStart(6));
});
console.log(`\ntargets at ratio 2: judge < 8, frame < 4, mount < 16; load average ${loadavg().map((x) => x.toFixed(2)).join(' ')}`);
