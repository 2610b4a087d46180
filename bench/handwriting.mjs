// Handwriting timings in Chromium at device pixel ratios 1 and 2: guide
// rendering with both masks, the animator's mask and stroke regions, scoring,
// one animation frame; for the heaviest kana and a 15-letter word.
//   node bench/handwriting.mjs
// Prints medians in milliseconds. Not a test.
import { buildPage, startServer, launch, openPage } from '../tests/e2e/pages/handwriting/harness.mjs';

const KANA = ['な', 'ほ', 'ぬ'];
const WORD = 'extraordinarily'; // 15 letters
const RUNS = 31;

await buildPage();
const { server, url } = await startServer();
const browser = await launch();
try {
  for (const dpr of [1, 2]) {
    const { page, context } = await openPage(browser, url, dpr);
    const rows = await page.evaluate(async ({ KANA, WORD, RUNS }) => {
      const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[s.length >> 1]; };
      // median and best of RUNS runs
      const time = (fn) => { const t = []; for (let i = 0; i < RUNS; i++) { const a = performance.now(); fn(i); t.push(performance.now() - a); } return [median(t), Math.min(...t)]; };
      const ratio = window.devicePixelRatio || 1;
      const out = [];
      HW.manualFrames();
      for (const ch of KANA) {
        const rec = HW.kanaRecord(ch);
        HW.mountPractice('kana-table', ch);
        await HW.masksReady();
        const draw = document.getElementById('dc-draw');
        const surf = draw.__surface;
        for (const [x1, y, x2] of HW.guideRuns(8, 400)) HW.pointerStroke([[x1, y], [x2, y]], 400, 'pen');
        const guideMs = time(() => surf.renderGuide());
        const scoreMs = time(() => surf.score());
        const dev = Math.round(240 * ratio);
        let built;
        const regionsMs = time(() => { built = HW.buildGlyphRegions(rec, dev, ratio); });
        const host = document.getElementById('host');
        host.innerHTML = '';
        HW.mountStrokeAnimator(host, rec, 240);
        await new Promise((r) => { const poll = () => (host.__strokeAnimator.regions ? r() : setTimeout(poll, 10)); poll(); });
        host.querySelector('.sa-play').click();
        HW.step(0);
        const total = rec.strokes.length * 1300 + (rec.strokes.length - 1) * 400;
        const frameMs = time((i) => HW.step(total - 1 - i));
        out.push({ item: ch, mask: `${surf.state.size}²`, grid: `${dev}²`, ink: built.regions.reduce((a, r) => a + r.total, 0),
          guideMs, regionsMs, scoreMs, frameMs });
      }
      // a 15-letter word: its practice canvas and its animator at size 200
      HW.mountPractice('word', { word: WORD, key: 'bench', lang: 'en' });
      await HW.masksReady();
      const surf = document.getElementById('dc-draw').__surface;
      for (const [x1, y, x2] of HW.guideRuns(6, 380)) HW.pointerStroke([[x1, y], [x2, y]], 380, 'pen');
      const guideMs = time(() => surf.renderGuide());
      const scoreMs = time(() => surf.score());
      const host = document.getElementById('host');
      host.innerHTML = '';
      HW.mountWordStrokeAnimator(host, WORD, { size: 200 });
      host.querySelector('.word-anim-play').click();
      HW.step(0);
      const S = host.__wordAnimator ? HW.buildWordStrokes(WORD).length : 0;
      const end = S * 600 + (S - 1) * 150;
      const frameMs = time((i) => HW.step(end - 300 - i));
      out.push({ item: `${WORD} (${S} strokes)`, mask: `${surf.state.size}²`, grid: `${host.querySelector('canvas').width}×${host.querySelector('canvas').height}`, ink: '',
        guideMs, regionsMs: '', scoreMs, frameMs });
      return out;
    }, { KANA, WORD, RUNS });
    console.log(`\ndevice pixel ratio ${dpr}  (ms: median / best of ${RUNS} runs)`);
    const f = (v) => (Array.isArray(v) ? `${v[0].toFixed(1)} / ${v[1].toFixed(1)}` : String(v)).padStart(13);
    console.log('item'.padEnd(30), 'mask'.padStart(7), 'grid'.padStart(9), 'ink'.padStart(6), 'guide+masks'.padStart(13), 'mask+regions'.padStart(13), 'score'.padStart(13), 'frame'.padStart(13));
    for (const r of rows) {
      console.log(r.item.padEnd(30), r.mask.padStart(7), r.grid.padStart(9), String(r.ink).padStart(6), f(r.guideMs), f(r.regionsMs), f(r.scoreMs), f(r.frameMs));
    }
    await context.close();
  }
  console.log(`\ntargets at ratio 2: guide+masks < 16, mask+regions < 16, score < 8, frame < 4; load average ${(await import('node:os')).loadavg().map((x) => x.toFixed(2)).join(' ')}`);
} finally {
  await browser.close();
  server.close();
}
