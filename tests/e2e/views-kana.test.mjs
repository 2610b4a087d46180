// The home, study guide, kana learn and kana practice views in Chromium over
// the built document: what they show for a learner's progress, where their
// buttons lead, the learn toggles, a traced and checked character, keyboard
// use, and screenshots of all four in a dark and a light theme at two sizes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { launch, openApp, ensureBuilt, SCREENSHOT_DIR, holdClock } from './browser.mjs';
import { traceOfA, densify } from '../fixtures/kana-trace.mjs';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const rec = (o) => ({ learned: false, stars: 0, lastScore: 0, favorite: false, ...o });
const open = ({ entries, lang, theme, viewport } = {}) => {
  const storage = {};
  if (entries) storage.vl_progress = JSON.stringify({ entries });
  if (lang) storage.vl_learning_lang = lang;
  if (theme) storage.vl_theme = theme;
  return openApp({ browser, storage, viewport });
};
const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('vl_progress') || '{"entries":{}}').entries);
const where = (page) => page.evaluate(() => ({
  tab: document.querySelector('.tab-btn.active')?.dataset.tab,
  views: [...document.querySelectorAll('.view.active')].map((v) => v.id),
}));
const goTab = (page, tab) => page.click(`.tab-btn[data-tab="${tab}"]`);
const toasts = (page) => page.locator('#toast-container .toast').evaluateAll((els) =>
  els.map((e) => [e.className, e.querySelector('.toast-msg')?.textContent]));

// What a kana view shows: the active script, the selected tile(s), the
// character in the detail pane.
const kanaView = (page, v) => page.evaluate((v) => ({
  script: document.querySelector(`#${v}-script-toggle button.active`)?.dataset.script,
  active: [...document.querySelectorAll(`#${v}-group-list .kana-tile.active`)].map((t) => t.dataset.char),
  first: document.querySelector(`#${v}-group-list .kana-tile`)?.dataset.char,
  detail: document.querySelector(v === 'learn' ? '#learn-detail .detail-glyph-box' : '#practice-detail .practice-header .glyph')?.textContent,
}), v);
const tileClass = (page, v, ch) => page.locator(`#${v}-group-list .kana-tile[data-char="${ch}"]`).getAttribute('class');

// Traces あ on the practice canvas with real mouse input, stroke by stroke.
async function traceA(page) {
  const r = await page.locator('#dc-draw').boundingBox();
  const at = ([x, y]) => [r.x + (x / 400) * r.width, r.y + (y / 400) * r.height];
  for (const line of traceOfA()) {
    const pts = densify(line);
    await page.mouse.move(...at(pts[0]));
    await page.mouse.down();
    for (const p of pts.slice(1)) await page.mouse.move(...at(p));
    await page.mouse.up();
  }
}

test('home: the progress strip counts learned items of every language and the stars of all records', async () => {
  const cases = [
    { name: 'no progress', lang: 'ja', entries: {}, strip: null },
    { name: 'stars without a learned item', lang: 'ja', entries: { 'あ': rec({ stars: 2, lastScore: 70 }) }, strip: ['۰ / ۹۲', '۲'] },
    {
      name: 'English counts learned kana and French words too',
      lang: 'en',
      entries: {
        'あ': rec({ learned: true, stars: 3 }),
        'ア': rec({ favorite: true }),
        'vl:en:animals:cat:kæt': rec({ learned: true, stars: 1 }),
        'vl:fr:animals:chat:ʃa': rec({ learned: true }),
      },
      strip: ['۳ / ۸۳۶', '۴'],
    },
    { name: 'French total', lang: 'fr', entries: { 'vl:fr:animals:chat:ʃa': rec({ stars: 1 }) }, strip: ['۰ / ۸۲۹', '۱'] },
  ];
  for (const c of cases) {
    const { page, errors, close } = await open({ entries: c.entries, lang: c.lang });
    try {
      const strip = await page.evaluate(() => {
        const s = document.getElementById('home-progress');
        return { hidden: getComputedStyle(s).display === 'none', html: s.innerHTML,
          values: [...s.querySelectorAll('.progress-value')].map((v) => v.textContent),
          labels: [...s.querySelectorAll('.progress-label')].map((v) => v.textContent) };
      });
      if (c.strip === null) {
        assert.deepEqual(strip, { hidden: true, html: '', values: [], labels: [] }, c.name);
      } else {
        assert.equal(strip.hidden, false, c.name);
        assert.deepEqual(strip.values, c.strip, c.name);
        assert.equal(strip.labels[1], 'مجموع ستاره‌ها', c.name);
      }
      const hero = await page.evaluate(() => ({
        title: document.querySelector('.hero-card h1').className,
        buttons: [...document.querySelectorAll('.hero-cta-row button')].map((b) => b.id),
        features: [...document.querySelectorAll('#home-features .feature-card')].map((f) => f.dataset.tab),
      }));
      assert.deepEqual(hero, c.lang === 'ja'
        ? { title: 'jp-text', buttons: ['home-start-hira', 'home-start-kata', 'home-go-guide'], features: ['learn', 'practice', 'lessons', 'audio', 'guide'] }
        : { title: 'en-text', buttons: ['home-start-learn', 'home-start-lessons', 'home-go-guide'], features: ['learn', 'practice', 'lessons', 'audio', 'guide'] }, c.name);
      assert.deepEqual(errors, []);
    } finally { await close(); }
  }
});

test('home and guide buttons: kana starts replace the earlier selection; cards, banner and guide buttons open their tabs', async () => {
  const { page, errors, close } = await open();
  try {
    // an earlier selection in katakana
    await goTab(page, 'learn');
    await page.click('#learn-script-toggle button[data-script="katakana"]');
    await page.click('#learn-group-list .kana-tile[data-char="ケ"]');
    assert.deepEqual(await kanaView(page, 'learn'), { script: 'katakana', active: ['ケ'], first: 'ア', detail: 'ケ' });

    const starts = [
      [['home', '#home-start-hira'], { script: 'hiragana', active: ['あ'], first: 'あ', detail: 'あ' }],
      [['home', '#home-start-kata'], { script: 'katakana', active: ['ア'], first: 'ア', detail: 'ア' }],
      [['guide', '#guide-start-btn'], { script: 'hiragana', active: ['あ'], first: 'あ', detail: 'あ' }],
    ];
    for (const [[tab, btn], want] of starts) {
      await goTab(page, 'learn');
      await page.click('#learn-group-list .kana-tile[data-char="お"], #learn-group-list .kana-tile[data-char="オ"]');
      await goTab(page, tab);
      await page.click(btn);
      assert.deepEqual(await where(page), { tab: 'learn', views: ['view-learn'] }, btn);
      assert.deepEqual(await kanaView(page, 'learn'), want, btn);
    }

    const links = [
      ['home', '#home-go-guide', 'guide'], ['home', '#home-guide-banner', 'guide'],
      ...['learn', 'practice', 'lessons', 'audio', 'guide'].map((t) => ['home', `#home-features .feature-card[data-tab="${t}"]`, t]),
      ['guide', '#guide-learn-btn', 'learn'], ['guide', '#guide-practice-btn', 'practice'],
    ];
    for (const [tab, sel, want] of links) {
      await goTab(page, tab);
      await page.click(sel);
      assert.deepEqual(await where(page), { tab: want, views: [`view-${want}`] }, sel);
    }
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('guide: eight days in every language; the lessons button and a plain start only outside Japanese', async () => {
  const guide = (page) => page.evaluate(() => ({
    badges: [...document.querySelectorAll('.day-card .day-badge')].map((b) => b.textContent).join(' '),
    lastDay: document.querySelector('.day-card:last-child .day-card-day').textContent,
    chars: document.querySelector('.day-card-chars').className,
    steps: document.querySelectorAll('.steps-grid .step-card').length,
    cta: [...document.querySelectorAll('.guide-cta-row button')].map((b) => b.id),
    day1: document.querySelector('.guide-cta p').textContent,
    // days laid out after the first frame are all shown once it is out
    waiting: document.querySelectorAll('.day-card.later').length,
  }));
  const days = '۱ ۲ ۳ ۴ ۵ ۶ ۷ ۸';
  for (const lang of ['ja', 'en', 'fr']) {
    const { page, errors, close } = await open({ lang });
    try {
      await goTab(page, 'guide');
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
      const g = await guide(page);
      const ja = lang === 'ja';
      assert.deepEqual(g, {
        badges: days, lastDay: 'روز ۸ به بعد', chars: `day-card-chars ${ja ? 'jp-text' : 'en-text'}`, steps: 4,
        cta: ['guide-start-btn', 'guide-learn-btn', 'guide-practice-btn', ...(ja ? [] : ['guide-lessons-btn'])],
        day1: ja ? 'روز ۱: مصوت‌های هیراگانا (あ い う え お)' : 'روز ۱: الفبا و تلفظ (A B C ...)',
        waiting: 0,
      }, lang);
      if (!ja) {
        await page.click('#guide-lessons-btn');
        assert.deepEqual(await where(page), { tab: 'lessons', views: ['view-lessons'] });
        await goTab(page, 'guide');
        await page.click('#guide-start-btn');
        assert.deepEqual(await where(page), { tab: 'learn', views: ['view-learn'] });
      }
      assert.deepEqual(errors, []);
    } finally { await close(); }
  }
});

test('learn: the detail of a character; the learned and favourite toggles keep the animation running and the stars', async () => {
  const { page, errors, close } = await open({ entries: { 'か': rec({ learned: true, stars: 2, lastScore: 74 }) } });
  try {
    await goTab(page, 'learn');
    assert.deepEqual(await kanaView(page, 'learn'), { script: 'hiragana', active: ['あ'], first: 'あ', detail: 'あ' });
    const grid = await page.evaluate(() => ({
      groups: [...document.querySelectorAll('#learn-group-list .group-block')].map((g) => g.querySelectorAll('.kana-tile').length).join(','),
      label: document.querySelector('#learn-group-list .group-label').textContent,
    }));
    assert.deepEqual(grid, { groups: '5,5,5,5,5,5,5,3,5,2,1', label: 'Vowels (a-i-u-e-o)مصوت‌ها (آ-ای-او-اِ-اُ)' });

    await page.click('#learn-group-list .kana-tile[data-char="か"]');
    const detail = await page.evaluate(() => {
      const lists = [...document.querySelectorAll('#learn-detail .examples-list')];
      return {
        count: document.querySelector('#learn-detail .stroke-count').textContent,
        learnedBtn: document.querySelector('#learn-detail .learned-btn').className,
        examples: lists[0].querySelectorAll('.example-row').length,
        combos: [...lists[1].querySelectorAll('.word')].map((w) => w.textContent).join(' '),
        animator: !!document.querySelector('#learn-stroke-animator .stroke-animator canvas'),
      };
    });
    assert.equal(detail.count, '۳ خط');
    assert.equal(detail.learnedBtn, 'ghost learned-btn tea');
    assert.ok(detail.examples >= 2 && detail.examples <= 7, `${detail.examples} example rows`);
    assert.equal(detail.combos, 'かあ かい かう かえ');
    assert.ok(detail.animator);
    assert.equal(await tileClass(page, 'learn', 'か'), 'kana-tile active learned has-stars');

    // a running animation is not disturbed by either toggle
    await page.clock.install();
    await holdClock(page);
    await page.evaluate(() => { document.querySelector('#learn-stroke-animator .stroke-animator').__kept = true; });
    await page.click('#learn-stroke-animator .sa-play');
    await page.clock.runFor(400);
    await page.click('#learn-detail .learned-btn');
    await page.click('#learn-detail .fav-btn');
    await page.clock.runFor(400);
    const after = await page.evaluate(() => ({
      kept: document.querySelector('#learn-stroke-animator .stroke-animator').__kept === true,
      play: document.querySelector('#learn-stroke-animator .sa-play').textContent.trim(),
      learnedBtn: document.querySelector('#learn-detail .learned-btn').className,
      fav: document.querySelector('#learn-detail .fav-btn').className,
    }));
    assert.deepEqual(after, { kept: true, play: 'مکث', learnedBtn: 'ghost learned-btn', fav: 'ghost icon-btn fav-btn faved' });
    assert.equal(await tileClass(page, 'learn', 'か'), 'kana-tile active has-stars favorited');
    assert.deepEqual((await stored(page))['か'], rec({ stars: 2, lastScore: 74, favorite: true }));
    assert.deepEqual(await toasts(page), [
      ['toast success', 'علامت «یاد گرفتم» برداشته شد.'],
      ['toast info', 'به علاقه‌مندی‌ها اضافه شد!'],
    ]);
    await page.click('#learn-detail .learned-btn');
    await page.click('#learn-detail .fav-btn');
    assert.deepEqual((await toasts(page)).slice(2), [
      ['toast success', 'علامت گذاشته شد: یاد گرفتم!'],
      ['toast info', 'از علاقه‌مندی‌ها حذف شد.'],
    ]);
    assert.deepEqual((await stored(page))['か'], rec({ learned: true, stars: 2, lastScore: 74 }));

    // a character with one example of its own: lesson words follow, none
    // twice; the canvas goes on to the new animator, and the old one, still
    // playing, stops drawing on it
    await page.evaluate(() => {
      if (!document.getElementById('learn-stroke-animator').__strokeAnimator.isPlaying) document.querySelector('#learn-stroke-animator .sa-play').click();
      const canvas = document.querySelector('#learn-stroke-animator canvas');
      canvas.__mark = true;
      window.__oldAnimator = document.getElementById('learn-stroke-animator').__strokeAnimator;
    });
    assert.equal(await page.evaluate(() => window.__oldAnimator.isPlaying), true);
    await page.click('#learn-group-list .kana-tile[data-char="る"]');
    await page.clock.runFor(400);
    assert.deepEqual(await page.evaluate(() => ({
      same: document.querySelector('#learn-stroke-animator canvas').__mark === true,
      oldPlaying: window.__oldAnimator.isPlaying,
      newPlaying: document.getElementById('learn-stroke-animator').__strokeAnimator.isPlaying,
    })), { same: true, oldPlaying: false, newPlaying: false });
    const words = await page.locator('#learn-detail .examples-list').first().locator('.word').allTextContents();
    assert.ok(words.length >= 2 && words.length <= 6, words.join(' '));
    assert.ok(words.every((w) => w.includes('る')), words.join(' '));
    assert.equal(new Set(words).size, words.length);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('practice: a traced あ scores and marks its tile while the desk stays; the guide closes again; the other script', async () => {
  const { page, errors, close } = await open({ entries: { 'う': rec({ favorite: true }) } });
  try {
    await goTab(page, 'practice');
    assert.deepEqual(await kanaView(page, 'practice'), { script: 'hiragana', active: ['あ'], first: 'あ', detail: 'あ' });
    assert.equal(await tileClass(page, 'practice', 'う'), 'kana-tile favorited');
    await page.evaluate(() => document.fonts.ready);
    await page.evaluate(() => {
      document.getElementById('dc-container').__kept = true;
      document.getElementById('dc-draw').__mark = true;
    });
    await traceA(page);
    await page.click('#dc-check');
    const inkOf = () => page.evaluate(() => {
      const c = document.getElementById('dc-draw');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let ink = 0;
      for (let i = 3; i < d.length; i += 4) if (d[i] > 40) ink++;
      return ink;
    });
    const desk = await page.evaluate(() => ({
      kept: document.getElementById('dc-container').__kept === true,
      result: !!document.querySelector('#dc-result .practice-result'),
    }));
    const ink = await inkOf();
    assert.ok(desk.kept && desk.result && ink > 1000, JSON.stringify({ ...desk, ink }));
    assert.equal(await tileClass(page, 'practice', 'あ'), 'kana-tile active learned has-stars');
    const a = (await stored(page))['あ'];
    assert.ok(a.learned === true && a.stars >= 2, JSON.stringify(a));

    // the writing guide comes back closed for the next character
    await page.click('#wg-head');
    assert.equal(await page.getAttribute('#wg-panel', 'class'), 'writing-guide-panel open');
    assert.equal(await page.locator('#wg-canvas').isVisible(), true);
    await page.click('#wg-play');
    await page.click('#practice-group-list .kana-tile[data-char="い"]');
    const next = await page.evaluate(() => ({
      panel: document.getElementById('wg-panel').className,
      expanded: document.getElementById('wg-head').getAttribute('aria-expanded'),
      note: document.querySelector('.wg-note').textContent,
      steps: [...document.querySelectorAll('#practice-stroke-list li')].map((li) => li.className).join('|'),
      result: document.getElementById('dc-result').innerHTML,
    }));
    assert.deepEqual(next, { panel: 'writing-guide-panel', expanded: 'false', note: 'نحوه‌ی نوشتن «い» (i) را ببین و بعد خودت روی بوم بکش.', steps: '|', result: '' });
    // the drawing canvas goes on to い wiped, and nothing is judged on it
    assert.equal(await page.evaluate(() => document.getElementById('dc-draw').__mark), true);
    assert.equal(await inkOf(), 0);
    await page.click('#dc-check');
    assert.equal((await stored(page))['い'], undefined);
    assert.equal(await page.locator('#wg-canvas').isVisible(), false);

    // a script switch in the learn view: practice lists katakana, keeps い, marks no tile
    await goTab(page, 'learn');
    await page.click('#learn-script-toggle button[data-script="katakana"]');
    assert.deepEqual(await kanaView(page, 'learn'), { script: 'katakana', active: ['ア'], first: 'ア', detail: 'ア' });
    await goTab(page, 'practice');
    assert.deepEqual(await kanaView(page, 'practice'), { script: 'katakana', active: [], first: 'ア', detail: 'い' });
    await page.click('#practice-script-toggle button[data-script="hiragana"]');
    assert.deepEqual(await kanaView(page, 'practice'), { script: 'hiragana', active: ['あ'], first: 'あ', detail: 'あ' });
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('keyboard: tiles, toggles, the guide head and the home cards work with Tab, Enter and Space, with a visible ring', async () => {
  const { page, errors, close } = await open();
  const focused = () => page.evaluate(() => {
    const el = document.activeElement;
    return { id: el.id, cls: el.className, char: el.dataset.char || null, ring: getComputedStyle(el).outlineStyle === 'solid' && parseFloat(getComputedStyle(el).outlineWidth) >= 2 };
  });
  // Tabs forward until the focused element matches, at most `max` times.
  const tabTo = async (test, max = 80) => {
    for (let i = 0; i < max; i++) {
      await page.keyboard.press('Tab');
      if (test(await focused())) return focused();
    }
    throw new Error('not reachable with Tab');
  };
  try {
    await goTab(page, 'learn');
    await page.locator('#learn-script-toggle button.active').focus();
    await page.keyboard.press('Tab');                   // the katakana toggle
    await page.keyboard.press('Space');
    assert.equal((await kanaView(page, 'learn')).detail, 'ア');
    // The grid is one Tab stop (its current tile); arrows move inside it, and
    // in this right-to-left grid the next tile is drawn to the left.
    await tabTo((f) => f.char === 'ア');
    await page.keyboard.press('ArrowLeft');
    const tile = await focused();
    assert.equal(tile.char, 'イ');
    assert.ok(tile.ring, 'focus ring on a tile');
    await page.keyboard.press('Enter');
    assert.deepEqual(await focused(), { id: '', cls: 'kana-tile active', char: 'イ', ring: true }, 'the tile keeps the focus');
    assert.equal((await kanaView(page, 'learn')).detail, 'イ');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Space');
    assert.equal((await kanaView(page, 'learn')).detail, 'ウ');
    const learned = await tabTo((f) => f.cls.includes('learned-btn'), 200);
    assert.ok(learned.ring);
    await page.keyboard.press('Enter');
    assert.equal(await tileClass(page, 'learn', 'ウ'), 'kana-tile active learned');

    await goTab(page, 'practice');
    await page.locator('#practice-detail .speak-btn').focus();
    await tabTo((f) => f.id === 'wg-head');
    await page.keyboard.press('Space');
    assert.equal(await page.getAttribute('#wg-panel', 'class'), 'writing-guide-panel open');

    await goTab(page, 'home');
    await page.locator('#home-go-guide').focus();
    const card = await tabTo((f) => f.cls === 'feature-card' && f.id === '' && f.ring, 10);
    assert.ok(card.ring);
    await page.keyboard.press('Enter');
    assert.deepEqual(await where(page), { tab: 'learn', views: ['view-learn'] });
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

// Lays out each view in a dark and a light theme at the window size and at
// 900 × 700: nothing overflows sideways; pictures go to build/screenshots.
test('screenshots of the four views in a dark and a light theme at 1280 × 860 and 900 × 700', async () => {
  await mkdir(SCREENSHOT_DIR, { recursive: true });
  const entries = { 'い': rec({ learned: true, stars: 3, lastScore: 90 }), 'う': rec({ favorite: true, stars: 1 }), 'か': rec({ learned: true }) };
  for (const theme of ['dark', 'light']) {
    for (const viewport of [{ width: 1280, height: 860 }, { width: 900, height: 700 }]) {
      const { page, errors, close } = await open({ entries, theme, viewport });
      try {
        const shot = async (name) => {
          await page.evaluate(() => document.fonts.ready);
          const overflow = await page.evaluate(() => [...document.querySelectorAll('.view.active, .view.active *')]
            .filter((el) => el.scrollWidth > el.clientWidth + 1 && ['auto', 'scroll'].includes(getComputedStyle(el).overflowX))
            .map((el) => el.id || el.className));
          assert.deepEqual(overflow, [], `${name}: nothing scrolls sideways`);
          await page.screenshot({ path: join(SCREENSHOT_DIR, `views-kana-${name}-${theme}-${viewport.width}x${viewport.height}.png`) });
        };
        await shot('home');
        await goTab(page, 'guide');
        await shot('guide');
        await goTab(page, 'learn');
        await page.click('#learn-group-list .kana-tile[data-char="い"]');
        await shot('learn');
        await goTab(page, 'practice');
        await page.evaluate(() => document.fonts.ready);
        await traceA(page);
        await page.click('#dc-check');
        await shot('practice');
        assert.deepEqual(errors, []);
      } finally { await close(); }
    }
  }
});
