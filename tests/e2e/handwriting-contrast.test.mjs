// The stroke widgets on all nine themes, measured on screenshots as a
// learner sees them: the animator's finished strokes and its ink, the
// writing guide's ink and the tracing guide stand out from the canvas
// background by at least 3:1. The screenshots are kept in build/screenshots.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { handwritingSession } from './pages/handwriting/harness.mjs';
import { SCREENSHOT_DIR } from './browser.mjs';
import { contrast } from '../../ui/src/handwriting/colors.js';
import { kanaReference } from '../../ui/src/handwriting/references.js';

const hw = handwritingSession();
const THEMES = ['velmora', 'dark', 'light', 'purple', 'pink', 'black', 'claude', 'ocean', 'forest'];

test('stroke inks and the tracing guide reach 3:1 on every theme', async () => {
  const { page, context, errors } = await hw.open(1);
  await page.setViewportSize({ width: 1000, height: 760 });
  await mkdir(SCREENSHOT_DIR, { recursive: true });
  const guideAt = kanaReference('な').strokes[0][Math.floor(kanaReference('な').strokes[0].length / 2)];
  const report = [];
  for (const theme of THEMES) {
    // Points to read, in page coordinates: [label, ink point, background point].
    const points = await page.evaluate(async ({ theme, guideAt }) => {
      await document.fonts.ready;
      HW.manualFrames();
      HW.setTheme(theme);
      const host = document.getElementById('host');
      host.innerHTML = '<div class="card" style="display:flex;gap:18px;align-items:flex-start;direction:ltr">' +
        '<div id="done" style="width:220px"></div><div id="active" style="width:220px"></div><div id="practice"></div></div>';
      const rec = HW.kanaRecord('な');
      const done = document.getElementById('done'), active = document.getElementById('active');
      HW.mountStrokeAnimator(done, rec, 200);
      for (let i = 0; i < 4; i++) done.querySelector('.sa-fwd').click();
      HW.mountStrokeAnimator(active, rec, 200);
      active.querySelector('.sa-play').click();
      HW.step(0);
      HW.step(1300 + 400 + 1000); // stroke 2 well on its way
      active.querySelector('.sa-play').click();
      HW.mountPractice('kana', 'な', document.getElementById('practice'));
      document.getElementById('wg-play').click();
      HW.step(10000);
      HW.step(20000);
      const at = (el, [x, y], scale = 1) => { const r = el.getBoundingClientRect(); return [r.left + x * scale, r.top + y * scale]; };
      const wrapBg = (el) => { const r = el.getBoundingClientRect(); return [r.left + 20, r.bottom - 20]; };
      const sa = (host) => host.querySelector('.sa-canvas');
      const dev = (host, k, t) => HW.medianPoint('な', k, t, sa(host).width);
      const wg = document.getElementById('wg-canvas');
      const dc = document.getElementById('dc-guide');
      const dcScale = dc.getBoundingClientRect().width / 400;
      return [
        ['finished strokes', at(sa(done), dev(done, 0, 0.15)), wrapBg(sa(done))],
        ['animator ink', at(sa(active), dev(active, 1, 0.2)), wrapBg(sa(active))],
        ['writing guide ink', at(wg, HW.medianPoint('な', 3, 0.3, wg.width)), wrapBg(wg)],
        ['tracing guide', at(dc, guideAt, dcScale), at(dc, [100, 40], dcScale)],
      ];
    }, { theme, guideAt });
    // the layout settles once the fonts are in
    await page.evaluate(() => document.fonts.ready);
    const file = join(SCREENSHOT_DIR, `handwriting-${theme}.png`);
    const png = await page.screenshot({ path: file });
    // Colours of the screenshot at the points, decoded in the page.
    const colours = await page.evaluate(async ({ b64, pts }) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      const px = ([x, y]) => [...ctx.getImageData(Math.round(x), Math.round(y), 1, 1).data].slice(0, 3);
      return pts.map(([label, ink, bg]) => [label, px(ink), px(bg)]);
    }, { b64: png.toString('base64'), pts: points });
    for (const [label, ink, bg] of colours) {
      const ratio = contrast(ink, bg);
      report.push(`${theme} ${label}: ${ratio.toFixed(2)}`);
      assert.ok(ratio >= 3, `${theme}, ${label}: ${ratio.toFixed(2)}:1 (ink ${ink}, background ${bg})`);
    }
  }
  assert.equal(report.length, THEMES.length * 4);
  assert.deepEqual(errors, []);
  await context.close();
});
