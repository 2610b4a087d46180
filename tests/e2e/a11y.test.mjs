// axe-core over every view and state of the page, for the three learning
// languages, and its colour rules over every theme. One page load per
// language (all states walked in it) and one for the themes (each screen
// audited in every theme); no serious or critical violation may remain. The
// table of what was found is written to build/a11y/axe-<document>.json for
// the record.
//
//   AXE_DOCUMENT=/path/to/index.html   audit another build of the page
//   AXE_REPORT_ONLY=1                  write the table, assert nothing
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, basename, dirname } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch, ensureBuilt, waitReady, DOCUMENT, SCREENSHOT_DIR } from './browser.mjs';

const require = createRequire(import.meta.url);
const AXE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const DOC = process.env.AXE_DOCUMENT || DOCUMENT;
const REPORT_ONLY = !!process.env.AXE_REPORT_ONLY;
const THEMES = ['velmora', 'dark', 'light', 'purple', 'pink', 'black', 'claude', 'ocean', 'forest'];
const BAD = new Set(['serious', 'critical']);
const QUIZ_STEP_MS = 1300; // the quiz's pause after an answer (views/quiz/rules.js)

let browser;
const table = {}; // state -> { rule: impact }
before(async () => {
  if (!process.env.AXE_DOCUMENT) await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });
function writeTable() {
  const dir = join(dirname(SCREENSHOT_DIR), 'a11y');
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, `axe-${basename(dirname(DOC))}.json`), JSON.stringify(table, null, 1));
}

async function openAt(lang, theme) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 }, reducedMotion: 'reduce' });
  const page = await context.newPage();
  await page.addInitScript(([l, t]) => {
    localStorage.setItem('vl_learning_lang', l);
    localStorage.setItem('vl_theme', t);
  }, [lang, theme]);
  // The page's clock runs in real time; the walk moves it on where the page
  // only waits (the quiz's pause between questions).
  await page.clock.install();
  await page.goto(pathToFileURL(DOC).href);
  await waitReady(page);
  await page.addScriptTag({ content: AXE });
  // The theme as the learner picks it (the stored key is read at start-up;
  // applying it here as well keeps the walk independent of storage names).
  await page.evaluate((t) => {
    document.documentElement.setAttribute('data-theme', t);
    document.body.setAttribute('data-theme', t);
  }, theme);
  return { context, page };
}

// Runs axe on the page as it is; records and returns the violations.
async function audit(page, name, rules) {
  await page.waitForTimeout(150); // transitions settle (motion is reduced)
  const res = await page.evaluate(async (only) => {
    // Only violations are read: axe skips gathering the details of what
    // passed or was left undecided, most of its time on a page this size.
    const r = await globalThis.axe.run(document, {
      runOnly: only ? { type: 'rule', values: only } : { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] },
      resultTypes: ['violations'],
    });
    return r.violations.map((v) => ({ id: v.id, impact: v.impact, n: v.nodes.length,
      targets: v.nodes.slice(0, 3).map((x) => x.target.join(' ')) }));
  }, rules || null);
  table[name] = Object.fromEntries(res.map((v) => [v.id, `${v.impact} ×${v.n}`]));
  writeTable();
  return res.map((v) => ({ ...v, state: name }));
}

const tab = (page, t) => page.click(`#tab-strip [data-tab="${t}"]`);
const visible = async (page, sel) => (await page.locator(sel).count()) > 0 && page.locator(sel).first().isVisible();

// The states whose colours differ most, for the per-theme pass.
async function colourWalk(page, check) {
  await check('home');
  await tab(page, 'learn');
  await page.locator('#learn-group-list .kana-tile').first().click();
  await check('learn');
  await tab(page, 'practice');
  await page.locator('#practice-group-list .kana-tile').first().click();
  const checkBtn = page.locator('#view-practice button[id$="check"]:visible').first();
  if (await checkBtn.count()) await checkBtn.click();
  await check('practice-checked');
  await tab(page, 'audio'); await check('listening');
  await tab(page, 'lessons');
  await page.locator('.lesson-card').first().click(); await check('lesson');
  await tab(page, 'review');
  await page.click('#review-start');
  await page.keyboard.press('Space'); await check('review-answered');
  await page.click('#review-end');
  await page.click('#settings-btn');
  await page.click('#theme-btn'); await check('settings theme-menu');
}

// Every state a learner reaches, in one load. Each step brings the page to
// a state and names it.
async function walk(page, lang, check) {
  await check('home');
  await tab(page, 'guide'); await check('guide');
  await tab(page, 'learn');
  if (await visible(page, '#learn-group-list .kana-tile')) await page.locator('#learn-group-list .kana-tile').first().click();
  await check('learn');
  await tab(page, 'practice');
  if (await visible(page, '#practice-group-list .kana-tile')) await page.locator('#practice-group-list .kana-tile').first().click();
  await check('practice');
  const checkBtn = page.locator('#view-practice button[id$="check"]:visible').first();
  if (await checkBtn.count()) { await checkBtn.click(); await check('practice-checked'); }
  await tab(page, 'audio'); await check('listening');
  for (const btn of await page.locator('#view-audio .custom-dropdown-btn:visible').all()) {
    const id = await btn.getAttribute('id');
    await btn.click(); await check(`listening-menu ${id}`);
    await page.keyboard.press('Escape');
  }
  // Before the quiz: its answers start the day's new cards.
  await tab(page, 'review'); await check('review');
  if (await visible(page, '#review-start')) {
    await page.click('#review-start'); await check('review-question');
    await page.keyboard.press('Space'); await check('review-answered');
    await page.click('#review-end'); await check('review-summary');
  }
  await tab(page, 'lessons'); await check('lessons');
  await page.locator('.lesson-card').first().click(); await check('lesson');
  if (await visible(page, '#lesson-quiz-btn')) {
    await page.click('#lesson-quiz-btn');
    await check('quiz');
    await page.locator('.quiz-opt').first().click(); await check('quiz-answered');
    for (let i = 0; i < 60 && !(await visible(page, '.quiz-results')); i++) {
      const opt = page.locator('.quiz-opt:enabled').first();
      if (await opt.count()) await opt.click().catch(() => {});
      await page.clock.fastForward(QUIZ_STEP_MS);
    }
    if (await visible(page, '.quiz-results')) await check('results');
  }
  await page.click('#settings-btn'); await check('settings');
  await page.click('#theme-btn'); await check('settings theme-menu');
  await page.keyboard.press('Escape');
  await page.click('#lang-btn'); await check('settings lang-menu');
  await page.keyboard.press('Escape');
  await page.click('#reset-progress-btn'); await check('confirm');
}

const fmt = (list) => list.map((v) => `${v.state}: ${v.id} (${v.impact} ×${v.n}) ${v.targets.join(' | ')}`).join('\n');

for (const lang of ['ja', 'en', 'fr']) {
  test(`axe: every view and state, learning ${lang}`, async () => {
    const { context, page } = await openAt(lang, 'velmora');
    const found = [];
    try {
      await walk(page, lang, async (name) => { found.push(...await audit(page, `${lang} ${name}`)); });
    } finally { await context.close(); }
    if (!REPORT_ONLY) assert.equal(fmt(found.filter((v) => BAD.has(v.impact))), '');
  });
}

// Colours per theme: the contrast rules over the main screens in Japanese,
// in one page load: at each screen every other theme is put on in turn (the
// velmora theme's colours are checked by the walks above, with every rule).
test('axe: colour contrast in every theme', async () => {
  const found = [];
  const { context, page } = await openAt('ja', 'velmora');
  try {
    // Colours are read at rest: no transition lags behind a theme change.
    await page.addStyleTag({ content: '*, *::before, *::after { transition: none !important; }' });
    await colourWalk(page, async (name) => {
      for (const theme of THEMES.filter((t) => t !== 'velmora')) {
        await page.evaluate((t) => {
          document.documentElement.setAttribute('data-theme', t);
          document.body.setAttribute('data-theme', t);
        }, theme);
        found.push(...await audit(page, `${theme} ${name}`, ['color-contrast', 'link-in-text-block']));
      }
      await page.evaluate(() => {
        document.documentElement.setAttribute('data-theme', 'velmora');
        document.body.setAttribute('data-theme', 'velmora');
      });
    });
  } finally { await context.close(); }
  if (!REPORT_ONLY) assert.equal(fmt(found.filter((v) => BAD.has(v.impact))), '');
});
