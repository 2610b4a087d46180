// Screenshots of the practice views' result panel after a check (for looking
// at, not for tests): the kana practice with あ traced by a hand and with its
// last stroke left out, and the word practice with one letter of the word
// drawn as its look-alike (an h for the n); a dark and the light theme, at
// 1280×860 and 900×700.
//   node tools/result-shots.mjs
// Writes build/screenshots/result-<kana|word>-<good|fault>-<theme>-<width>.png
// (the window) and …-panel.png (the canvas and the result).
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { launch, openApp, ensureBuilt, SCREENSHOT_DIR } from '../tests/e2e/browser.mjs';
import { traceOnCanvas } from '../tests/e2e/vocab-helpers.mjs';
import { handTrace, rng } from '../tests/unit/handwriting-panel.mjs';
import { kanaReference, wordReference } from '../ui/src/handwriting/references.js';

const LOOK_ALIKE = { n: 'h', h: 'n', b: 'd', d: 'b', p: 'q', q: 'p', u: 'n', i: 'j', j: 'i', é: 'e', E: 'É' };
const hand = (ref, seed) => { const rand = rng(seed); return ref.strokes.map((m) => handTrace(m, ref.size, rand)); };
// the kana canvas is 400 logical units, the word canvas 380: traceOnCanvas
// maps 380, so kana points are scaled to it
const toWordUnits = (strokes) => strokes.map((s) => s.map(([x, y]) => [(x * 380) / 400, (y * 380) / 400]));

await ensureBuilt();
await mkdir(SCREENSHOT_DIR, { recursive: true });
const browser = await launch();
const files = [];
try {
  for (const viewport of [{ width: 1280, height: 860 }, { width: 900, height: 700 }]) {
    for (const theme of ['dark', 'light']) {
      // the page with the toast, then the canvas and the result alone
      const shot = async (page, what) => {
        const file = join(SCREENSHOT_DIR, `result-${what}-${theme}-${viewport.width}.png`);
        await page.locator('#dc-result').scrollIntoViewIfNeeded();
        await page.waitForTimeout(150);
        await page.screenshot({ path: file });
        await page.evaluate(() => { document.getElementById('toast-container').style.visibility = 'hidden'; });
        const panel = file.replace(/\.png$/, '-panel.png');
        const box = await page.evaluate(() => {
          const a = document.getElementById('dc-container').getBoundingClientRect(), b = document.getElementById('dc-result').getBoundingClientRect();
          return { x: Math.min(a.left, b.left), y: Math.min(a.top, b.top), width: Math.max(a.right, b.right) - Math.min(a.left, b.left), height: Math.max(a.bottom, b.bottom) - Math.min(a.top, b.top) };
        });
        await page.screenshot({ path: panel, fullPage: true, clip: { ...box, y: box.y + await page.evaluate(() => scrollY) } });
        await page.evaluate(() => { document.getElementById('toast-container').style.visibility = ''; });
        files.push(file, panel);
      };
      const draw = async (page, strokes) => {
        await page.locator('#dc-draw').scrollIntoViewIfNeeded();
        await traceOnCanvas(page, strokes);
      };
      {
        const { page, close } = await openApp({ browser, viewport, storage: { vl_theme: theme } });
        await page.click('.tab-btn[data-tab="practice"]');
        await page.evaluate(() => document.fonts.ready);
        const a = hand(kanaReference('あ'), 3);
        await draw(page, toWordUnits(a));
        await page.click('#dc-check');
        await shot(page, 'kana-good');
        await page.click('#dc-clear');
        await draw(page, toWordUnits(a.slice(0, 2)));
        await page.click('#dc-check');
        await shot(page, 'kana-fault');
        await close();
      }
      {
        const { page, close } = await openApp({ browser, viewport, storage: { vl_theme: theme, vl_learning_lang: 'en' } });
        await page.click('.tab-btn[data-tab="practice"]');
        await page.waitForFunction(() => document.getElementById('dc-draw')?.__tracing);
        const word = await page.evaluate(() => document.querySelector('#practice-detail .vl-word-box').textContent.trim());
        await draw(page, hand(wordReference(word), 4));
        await page.click('#dc-check');
        await shot(page, 'word-good');
        await page.click('#dc-clear');
        // the first letter that has a look-alike drawn as it (n as h, b as
        // d ...), else the last letter as another of the same width
        const chars = [...word];
        const at = chars.findIndex((c) => LOOK_ALIKE[c]);
        if (at >= 0) chars[at] = LOOK_ALIKE[chars[at]];
        else chars[chars.length - 1] = chars.at(-1) === 'o' ? 'a' : 'o';
        await draw(page, hand(wordReference(chars.join('')), 5));
        await page.click('#dc-check');
        await shot(page, 'word-fault');
        await close();
      }
    }
  }
} finally {
  await browser.close();
}
console.log(`wrote ${files.join(', ')}`);
