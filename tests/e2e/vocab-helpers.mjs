// Helpers of the vocabulary view tests and screenshots.
//
// Faithful traces of a word on the word practice canvas: every letter's own
// stroke paths (the letter table, accents composed), fitted onto that
// letter's glyph in the canvas's guide, as pen strokes in the canvas's
// logical units (0..380). This is the one place that knows how the guide
// lays a word out; when the canvas lays its guide out differently, adapt
// `wordTrace` and every test that traces follows.
import { getLetterStrokes } from '../../ui/src/handwriting/letter-strokes.js';
import { pickFontSize } from '../../ui/src/handwriting/scoring.js';
import { LATIN_FONT_FAMILY } from '../../ui/src/handwriting/dom.js';

export const LOGICAL = 380;

// The strokes of `word` as lists of [x, y] points, computed in `page` (which
// has the guide's fonts loaded).
export async function wordTrace(page, word) {
  const chars = Array.from(word);
  const font = `700 ${pickFontSize(chars.length, LOGICAL)}px ${LATIN_FONT_FAMILY}`;
  const strokes = chars.map((ch) => getLetterStrokes(ch).map((s) => s.d));
  return page.evaluate(async ({ chars, font, strokes, logical }) => {
    await document.fonts.load(font, chars.join(''));
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.font = font;
    ctx.textBaseline = 'middle';
    const mid = logical / 2;
    const start = mid - ctx.measureText(chars.join('')).width / 2;
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    document.body.appendChild(svg);
    const out = [];
    chars.forEach((ch, i) => {
      if (!strokes[i].length) return;
      const origin = start + ctx.measureText(chars.slice(0, i).join('')).width;
      const m = ctx.measureText(ch);
      // the glyph's ink box (the canvas draws with a middle baseline at mid),
      // narrowed by half a glyph stem so the pen runs along the stems' middle
      const em = parseFloat(font.split(' ')[1]);
      const inset = Math.min(em * 0.05, (m.actualBoundingBoxRight + m.actualBoundingBoxLeft) / 4);
      const box = {
        x0: origin - m.actualBoundingBoxLeft + inset, x1: origin + m.actualBoundingBoxRight - inset,
        y0: mid - m.actualBoundingBoxAscent + inset, y1: mid + m.actualBoundingBoxDescent - inset,
      };
      // sample the letter's paths, then map their joint box onto the glyph's
      const sampled = strokes[i].map((d) => {
        const p = document.createElementNS('http://www.w3.org/2000/svg', 'path');
        p.setAttribute('d', d);
        svg.appendChild(p);
        const L = p.getTotalLength();
        const n = Math.max(2, Math.ceil(L / 4));
        const pts = [];
        for (let k = 0; k <= n; k++) { const q = p.getPointAtLength((L * k) / n); pts.push([q.x, q.y]); }
        p.remove();
        return pts;
      });
      const all = sampled.flat();
      const lx0 = Math.min(...all.map((q) => q[0])), lx1 = Math.max(...all.map((q) => q[0]));
      const ly0 = Math.min(...all.map((q) => q[1])), ly1 = Math.max(...all.map((q) => q[1]));
      const fit = (v, a0, a1, b0, b1) => (a1 > a0 ? b0 + ((v - a0) / (a1 - a0)) * (b1 - b0) : (b0 + b1) / 2);
      for (const pts of sampled) out.push(pts.map(([x, y]) => [fit(x, lx0, lx1, box.x0, box.x1), fit(y, ly0, ly1, box.y0, box.y1)]));
    });
    svg.remove();
    return out;
  }, { chars, font, strokes, logical: LOGICAL });
}

// Draws the strokes on #dc-draw with real mouse input (press, moves, release).
export async function traceOnCanvas(page, strokes) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('dc-draw').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  const at = ([x, y]) => [r.x + (x / LOGICAL) * r.w, r.y + (y / LOGICAL) * r.h];
  for (const pts of strokes) {
    const [x0, y0] = at(pts[0]);
    await page.mouse.move(x0, y0);
    await page.mouse.down();
    for (const p of pts.slice(1)) await page.mouse.move(...at(p));
    await page.mouse.up();
  }
}

// The longest word of each course, shown in the layout checks.
export const LONGEST = {
  en: { cat: 'phrases', word: 'Could you repeat that?' },
  fr: { cat: 'greetings', word: "comment tu t'appelles ?" },
};

// Walks an open page through both views in both modes, with the course's
// longest word in the word detail and the practice, calling
// `visit(name)` at each of the three stops ('learn-letters', 'learn-words',
// 'practice'); French letters mode shows é. Returns what sticks out
// sideways at each stop (class names of the boxes that overflow).
export async function walkVocabViews(page, lang, visit) {
  const overflow = () => page.evaluate(() => [...document.querySelectorAll(
    '.view.active .split-right, .view.active .group-list, .view.active .vl-word-box, .view.active .vl-card, ' +
    '.view.active .vl-head, .view.active .vl-draw-area, .view.active .vl-example, .view.active .vl-letter-grid')]
    .filter((e) => e.scrollWidth > e.clientWidth + 1).map((e) => e.className));
  const { cat, word } = LONGEST[lang];
  const k = await page.evaluate(({ lang, cat, word }) => {
    const w = window.MULTILANG_getCategory(lang, cat).words.find((x) => x.word === word);
    return `vl:${lang}:${cat}:${w.word}:${w.reading}`;
  }, { lang, cat, word });
  const catIndex = await page.evaluate(({ lang, cat }) => window.MULTILANG_getLanguage(lang).categories.findIndex((c) => c.id === cat), { lang, cat });
  const out = {};

  for (const tab of ['learn', 'practice']) {
    await page.click(`.tab-btn[data-tab="${tab}"]`);
    if (tab === 'learn') {
      if (lang === 'fr') await page.click('#learn-group-list .vl-letter-tile[data-letter="é"]');
      out['learn-letters'] = await overflow();
      await visit('learn-letters');
      await page.click('#learn-group-list .vl-mode-btn[data-mode="words"]');
    }
    await page.click(`#vl-${tab}-cat-btn`);
    await page.click(`#vl-${tab}-cat-menu .dd-item >> nth=${catIndex}`);
    await page.click(`#${tab}-group-list .vl-word-row[data-key="${k.replace(/"/g, '\\"')}"]`);
    if (tab === 'practice') await page.waitForFunction(() => document.getElementById('dc-draw')?.__tracing?.guideMask);
    const stop = tab === 'learn' ? 'learn-words' : 'practice';
    out[stop] = await overflow();
    await visit(stop);
  }
  return out;
}
