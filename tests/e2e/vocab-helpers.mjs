// Helpers of the vocabulary view tests and screenshots.
//
// Faithful traces of a word on the word practice canvas: every letter's own
// stroke paths (the letter table, accents composed), laid out where the
// canvas lays the word and judges it, as pen strokes in the canvas's logical
// units (0..380).
import { wordReference, WORD_LOGICAL } from '../../ui/src/handwriting/references.js';

export const LOGICAL = WORD_LOGICAL;

// The strokes of `word` as lists of [x, y] points.
export function wordTrace(word) {
  return wordReference(word).strokes;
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
    if (tab === 'practice') await page.waitForFunction(() => document.getElementById('dc-draw')?.__tracing);
    const stop = tab === 'learn' ? 'learn-words' : 'practice';
    out[stop] = await overflow();
    await visit(stop);
  }
  return out;
}
