// Stroke inks against the nine theme palettes of the style sheet: the
// finished strokes, the animators' ink and the tracing guide stand out
// (at least 3:1) on every theme's canvas background.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  parseColor, over, contrast, ensureContrast, alphaForContrast, strokeInks, canvasBackground, MIN_CONTRAST,
} from '../../ui/src/handwriting/colors.js';
import { SA_INK_COLOR } from '../../ui/src/handwriting/stroke-animator.js';
import { WG_INK_COLOR } from '../../ui/src/handwriting/writing-guide.js';
import { DC_GUIDE_ALPHA, DC_HINT_BOOST } from '../../ui/src/handwriting/drawing-canvas.js';

const THEMES = ['velmora', 'dark', 'light', 'purple', 'pink', 'black', 'claude', 'ocean', 'forest'];

// The custom properties of each theme's rule in the palette sheet.
function palettes() {
  const css = readFileSync(new URL('../../ui/styles/palettes.css', import.meta.url), 'utf8');
  const out = {};
  for (const [, name, body] of css.matchAll(/\[data-theme="(\w+)"\]\s*\{([^}]*)\}/g)) {
    const vars = {};
    for (const [, k, v] of body.matchAll(/--([\w-]+):\s*([^;]+);/g)) vars[k] = v.trim();
    out[name] = { bg: vars.bg, panel: vars.panel, panel2: vars['panel-2'], text: vars.text };
  }
  return out;
}

test('colour parsing, compositing and contrast', () => {
  assert.deepEqual(parseColor('#fff'), [255, 255, 255, 1]);
  assert.deepEqual(parseColor(' #1F1B16 '), [31, 27, 22, 1]);
  assert.deepEqual(parseColor('rgba(40,12,14,.92)'), [40, 12, 14, 0.92]);
  assert.deepEqual(parseColor('rgb(1 2 3 / 0.5)'), [1, 2, 3, 0.5]);
  assert.equal(parseColor('teal'), null);
  assert.deepEqual(over([255, 255, 255, 0.5], [0, 0, 0, 1]), [127.5, 127.5, 127.5, 1]);
  assert.ok(Math.abs(contrast([255, 255, 255], [0, 0, 0]) - 21) < 1e-9);
  assert.equal(contrast([10, 20, 30], [10, 20, 30]), 1);
  // too dark on dark: lightened just enough; fine colours stay as they are
  const dark = [18, 4, 6, 1];
  const lifted = ensureContrast([31, 27, 22], dark);
  assert.ok(contrast(lifted, dark) >= MIN_CONTRAST && contrast(lifted, dark) < MIN_CONTRAST + 0.2);
  assert.deepEqual(ensureContrast([255, 255, 255], dark), [255, 255, 255, 1]);
  assert.equal(alphaForContrast([255, 255, 255], dark, 3, 0.9), 0.9);
  assert.equal(alphaForContrast([20, 5, 7], dark, 3), 1, 'no opacity is enough');
});

test('on every theme the stroke inks reach 3:1 against the canvas background', () => {
  const themes = palettes();
  assert.deepEqual(Object.keys(themes).sort(), [...THEMES].sort());
  for (const name of THEMES) {
    const vars = themes[name];
    const bg = canvasBackground(vars);
    for (const ink of [SA_INK_COLOR, WG_INK_COLOR]) {
      const inks = strokeInks(vars, ink, DC_GUIDE_ALPHA);
      assert.ok(contrast(inks.done, bg) >= MIN_CONTRAST, `${name}: finished strokes`);
      assert.ok(contrast(inks.active, bg) >= MIN_CONTRAST, `${name}: ink`);
      const guide = over([...inks.guide.color.slice(0, 3), inks.guide.alpha], bg);
      assert.ok(contrast(guide, bg) >= MIN_CONTRAST, `${name}: guide at ${inks.guide.alpha}`);
      assert.ok(inks.guide.alpha >= DC_GUIDE_ALPHA && inks.guide.alpha + DC_HINT_BOOST <= 1, name);
    }
  }
});
