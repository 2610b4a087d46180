// The two listening views in real Chromium over the built document, with a
// scripted speech engine (and, for high-quality speech, a stand-in host) on
// the page clock.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { launch, openApp, ensureBuilt, standInHost, SCREENSHOT_DIR, holdClock } from './browser.mjs';
import { silentMp3 } from './speech-mp3.mjs';
import KANA from '../../ui/content/kana.json' with { type: 'json' };
import EN from '../../ui/content/en.json' with { type: 'json' };

let browser;
before(async () => {
  await ensureBuilt();
  await mkdir(SCREENSHOT_DIR, { recursive: true });
  browser = await launch();
});
after(async () => { await browser?.close(); });

// Runs in the page before its scripts. The engine speaks every utterance
// 10 ms after speak() for 100 ms, or fails it after 10 ms when its text is
// in window.__fail; cancel() cuts the current one off with 'interrupted'.
// Every speak() lands in window.__spoken with the page clock's time. With
// `server`, the host's vlFetchTTS hands out request ids (the test delivers
// the audio) and audio elements only record that they played.
function speechFakes({ server }) {
  window.__spoken = [];
  window.__fail = [];
  let current = null;
  const fire = (u, name, arg) => { if (!u.dead) u[name]?.(arg); };
  const finish = (u, name, arg) => { fire(u, name, arg); u.dead = true; if (current === u) current = null; };
  const synth = {
    getVoices: () => [{ lang: 'ja-JP', name: 'Kyoko' }, { lang: 'en-US', name: 'Alex' }],
    cancel() { const u = current; current = null; if (u) setTimeout(() => finish(u, 'onerror', { error: 'interrupted' }), 0); },
    resume() {},
    addEventListener() {},
    speak(u) {
      window.__spoken.push({ text: u.text, lang: u.lang, rate: u.rate, at: Date.now() });
      current = u;
      if (window.__fail.includes(u.text)) setTimeout(() => finish(u, 'onerror', { error: 'synthesis-failed' }), 10);
      else setTimeout(() => { fire(u, 'onstart'); setTimeout(() => finish(u, 'onend'), 100); }, 10);
    },
  };
  Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
  window.SpeechSynthesisUtterance = class { constructor(text) { this.text = text; } };
  if (server) {
    window.__fetches = [];
    window.vlFetchTTS = (text) => { window.__fetches.push(text); return Promise.resolve(`tts_${window.__fetches.length}`); };
    window.__played = [];
    HTMLMediaElement.prototype.play = function play() {
      window.__played.push(this.playbackRate);
      this.dispatchEvent(new Event('play'));
      return Promise.resolve();
    };
  }
  window.__toasts = [];
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver((records) => records.forEach((r) => r.addedNodes.forEach((n) => window.__toasts.push(
      [n.className.replace('toast ', ''), n.querySelector('.toast-msg').textContent])))).observe(document.getElementById('toast-container'), { childList: true });
  });
}

// Opens the app in `lang` and `mode` on the audio tab, the page clock held.
async function openAudio({ lang = 'ja', mode = 'web', viewport, theme } = {}) {
  const server = mode === 'server';
  const app = await openApp({
    browser,
    viewport,
    host: server ? standInHost : undefined,
    hostArg: { init: { learning_lang: lang, audio_mode: mode, theme: theme || 'velmora' } },
    storage: server ? undefined : { vl_learning_lang: lang, vl_audio_mode: mode, vl_theme: theme || 'velmora' },
    scripts: [[speechFakes, { server }]],
  });
  const { page } = app;
  await page.clock.install();
  await holdClock(page);
  await page.click('.tab-btn[data-tab="audio"]');
  return app;
}

const get = (page, fn, arg) => page.evaluate(fn, arg);
const spoken = (page) => get(page, () => window.__spoken.map((s) => s.text));
const toasts = (page) => get(page, () => window.__toasts);
const column = (page, sel) => page.locator(sel).allTextContents();
const trim = (s) => s.replace(/\s+/g, ' ').trim();
const MP3 = silentMp3(20).toString('base64');

async function choose(page, hostId, label) {
  await page.click(`#${hostId}-btn`);
  await page.locator(`#${hostId}-menu .dd-item`, { hasText: label }).click();
}

// Types `text` one key at a time, `gap` ms of page time apart.
async function typeSlowly(page, selector, text, gap) {
  await page.focus(selector);
  for (const ch of text) {
    await page.keyboard.type(ch);
    await page.clock.runFor(gap);
  }
}

async function screenshot(page, name) {
  await page.screenshot({ path: join(SCREENSHOT_DIR, `listening-${name}.png`) });
}

test('kana table: search and script filter, the empty result, the example words', async () => {
  const { page, errors, close } = await openAudio();
  try {
    // Every kana of the course at first; the basic set is the 92 (the sets
    // beyond them: tests/e2e/views-kana-extended.test.mjs).
    assert.equal(await page.locator('#audio-tbody tr').count(), 228);
    await choose(page, 'audio-set-filter', 'پایه');
    assert.equal(await page.locator('#audio-tbody tr').count(), 92);
    assert.equal(await page.locator('#audio-examples .ex-row').count(), 177, '180 examples, three words twice');
    const firstRow = await page.locator('#audio-tbody tr').first().locator('td').allTextContents();
    assert.deepEqual(firstRow.map(trim), ['あ', 'a', KANA[0].pron_fa, 'هیرا', '']);

    await typeSlowly(page, '#audio-search', 'ka', 50);
    await page.clock.runFor(150);
    const all = await column(page, '#audio-tbody .glyph-cell');
    assert.equal(all.length, 8);
    assert.equal(all[0], 'か');
    // Under katakana, "ka" keeps カ and every katakana whose description
    // names its script ("Katakana …"): the search covers the descriptions.
    await choose(page, 'audio-script-filter', 'کاتاکانا');
    const kata = await column(page, '#audio-tbody .glyph-cell');
    const expected = KANA.filter((k) => k.script === 'katakana' &&
      [k.char, k.romaji, k.pron_en, k.pron_fa, k.desc_fa, k.desc_en].join(' ').toLowerCase().includes('ka'));
    assert.deepEqual(kata, expected.map((k) => k.char));
    assert.deepEqual(kata, ['ア', 'イ', 'ウ', 'エ', 'オ', 'カ', 'ヲ']);
    assert.ok(expected.filter((k) => k.romaji !== 'ka').every((k) => /katakana/i.test(k.desc_en)));
    assert.equal(await page.inputValue('#audio-search'), 'ka', 'the box keeps its text');
    assert.deepEqual(await column(page, '#audio-tbody .script-tag'), Array(7).fill('کاتا'));

    await page.fill('#audio-search', 'zzz');
    await page.clock.runFor(200);
    assert.deepEqual(await page.locator('#audio-tbody td').evaluateAll((tds) => tds.map((td) => [td.colSpan, td.textContent])),
      [[5, 'نتیجه‌ای یافت نشد.']]);
    assert.equal(await page.locator('#audio-examples .ex-row').count(), 177, 'the examples ignore the search');

    // A row speaks at the default speed whatever the sequence speed is.
    await choose(page, 'audio-speed', 'آهسته');
    await page.fill('#audio-search', '');
    await page.clock.runFor(200);
    await page.click('#audio-tbody tr:nth-child(2) .play-btn');
    await page.clock.runFor(1000);
    await page.click('#audio-examples .ex-row:first-child .play');
    await page.clock.runFor(1000);
    assert.deepEqual(await get(page, () => window.__spoken.map((s) => [s.text, s.rate])), [['イ', 0.85], ['あい', 0.85]], 'the katakana filter still holds');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('kana runs: twenty kana then the toast; a failing kana is skipped after 300 ms; a new run or stop ends the old one', async () => {
  const { page, errors, close } = await openAudio({ theme: 'light' });
  try {
    await choose(page, 'audio-speed', 'آهسته');
    await page.evaluate(() => { window.__fail = ['う']; });
    await page.click('#audio-play-all');
    assert.equal(trim(await page.textContent('#audio-play-all')), 'توقف');
    assert.equal(await page.isVisible('#audio-playing-indicator'), true);
    assert.equal(await page.textContent('#audio-playing-label'), 'در حال پخش ۲۰ کاراکتر اول…');
    await page.clock.runFor(1500);
    await screenshot(page, 'kana-running-light');
    await page.clock.runFor(20_000);
    const log = await get(page, () => window.__spoken);
    assert.deepEqual(log.map((s) => s.text), KANA.slice(0, 20).map((k) => k.char));
    assert.ok(log.every((s) => s.rate === 0.6), 'the speed chosen before the run');
    // Between two requests: 10 ms to the answer, the pause, and speech's own
    // 200 ms between cancelling and speaking.
    const gaps = log.slice(1).map((s, i) => s.at - log[i].at);
    assert.deepEqual(gaps.slice(0, 3), [10 + 100 + 450 + 200, 10 + 100 + 450 + 200, 10 + 300 + 200]);
    assert.deepEqual(await toasts(page), [
      ['info', '۲۰ کاراکتر اول — در حال پخش ۲۰ مورد…'],
      ['success', '۲۰ کاراکتر اول تمام شد.'],
    ]);
    assert.equal(trim(await page.textContent('#audio-play-all')), 'پخش ۲۰ تای اول');
    assert.equal(await page.isVisible('#audio-playing-indicator'), false);

    // A new run ends the one going; it does not come back.
    await page.evaluate(() => { window.__spoken = []; window.__toasts = []; window.__fail = []; });
    await page.click('#audio-play-hira');
    await page.clock.runFor(1000);
    await page.click('#audio-play-kata');
    await page.clock.runFor(2000);
    await page.click('#audio-stop');
    await page.clock.runFor(5000);
    assert.deepEqual(await spoken(page), ['あ', 'い', 'ア', 'イ', 'ウ']);
    assert.deepEqual(await toasts(page), [
      ['info', 'همه‌ی هیراگانا — در حال پخش ۴۶ مورد…'],
      ['info', 'همه‌ی کاتاکانا — در حال پخش ۴۶ مورد…'],
    ]);
    assert.deepEqual((await column(page, '.audio-run-btn')).map(trim), ['پخش هیراگانا', 'پخش کاتاکانا', 'پخش ۲۰ تای اول', 'پخش جدول']);
    assert.equal(await page.isVisible('#audio-playing-indicator'), false);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('English, then Japanese: the kana view comes back with its choices, working controls and one render per pause', async () => {
  const { page, errors, close } = await openAudio();
  try {
    await choose(page, 'audio-script-filter', 'کاتاکانا');
    await choose(page, 'audio-set-filter', 'پایه');
    await choose(page, 'audio-speed', 'سریع');
    const pickLang = async (name) => {
      await page.click('#settings-btn');
      await page.click('#lang-btn');
      await page.locator('#lang-menu .dd-item', { hasText: name }).click();
      await page.click('#settings-close');
    };
    await pickLang('English');
    assert.equal(await page.locator('#audio-tbody').count(), 0, 'the vocabulary view took the tab');
    await pickLang('日本語');
    assert.equal(await page.locator('#audio-tbody tr').count(), 46);
    assert.equal(await page.inputValue('#audio-search'), '');
    assert.equal(await page.textContent('#audio-script-filter-btn .text'), 'کاتاکانا');
    assert.equal(await page.textContent('#audio-set-filter-btn .text'), 'پایه');
    assert.equal(await page.textContent('#audio-speed-btn .text'), 'سریع — \u2066Fast\u2069');

    await page.evaluate(() => {
      window.__renders = 0;
      new MutationObserver((r) => { window.__renders += r.length; }).observe(document.getElementById('audio-tbody'), { childList: true });
    });
    await typeSlowly(page, '#audio-search', 'ka', 150);
    assert.equal(await get(page, () => window.__renders), 0, 'still typing');
    await page.clock.runFor(50);
    assert.equal(await get(page, () => window.__renders), 1);
    assert.equal(await page.locator('#audio-tbody tr').count(), 7);
    await page.clock.runFor(1000);
    assert.equal(await get(page, () => window.__renders), 1, 'one render per pause, not two');

    await page.click('#audio-play-kata');
    await page.clock.runFor(300);
    assert.deepEqual(await get(page, () => window.__spoken.map((s) => [s.text, s.rate])), [['ア', 1]]);
    await page.click('#audio-play-kata');
    assert.equal(await page.isVisible('#audio-playing-indicator'), false, 'the running button stops its run');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

const sectionTitles = (page) => column(page, '.vl-audio-cat .vl-audio-cat-en');

test('vocabulary view: counts, the example note, search by word, case and Persian meaning, speeds', async () => {
  const { page, errors, close } = await openAudio({ lang: 'en' });
  try {
    assert.equal(await page.locator('.vl-audio-cat').count(), 35);
    assert.equal(await page.locator('.vl-audio-cat tbody tr').count(), 836);
    // Bilingual heads; the English column, which would repeat every word, is not shown.
    const heads = await page.locator('.vl-audio-cat >> nth=0').locator('th').evaluateAll((ths) =>
      ths.filter((th) => getComputedStyle(th).display !== 'none').map((th) => th.textContent));
    assert.deepEqual(heads, ['کلمه · Word', 'تلفظ · Reading', 'معنی فارسی · Persian', 'پخش']);
    assert.equal(await page.locator('.vl-audio-cat td:nth-child(3)').first().isVisible(), false);
    assert.equal(trim(await page.textContent('#vl-audio-play-all')), 'پخش همه (۸۳۶)');
    assert.equal(await page.locator('.vl-audio-example').count(), 24);
    assert.equal(await page.textContent('.vl-audio-note'), 'نمایش ۲۴ جمله از ۸۳۶ کلمه‌ی فیلتر‌شده.');
    await screenshot(page, 'vocab-dark');

    await choose(page, 'vl-audio-cat', 'اعداد');
    assert.equal(trim(await page.textContent('#vl-audio-play-all')), 'پخش همه (۲۴)');
    assert.deepEqual(await sectionTitles(page), ['Numbers (1-20)']);
    assert.equal(await page.locator('.vl-audio-note').count(), 0, 'no note for 24 words');
    await choose(page, 'vl-audio-cat', 'All categories');
    assert.equal(trim(await page.textContent('#vl-audio-play-all')), 'پخش همه (۸۳۶)');

    // A pause in the middle of a word, then an edit in the middle of it:
    // the rebuilt box keeps the focus and the caret.
    await typeSlowly(page, '#vl-audio-search', 'Helo', 50);
    await page.clock.runFor(200);
    assert.equal(await get(page, () => document.activeElement.id), 'vl-audio-search');
    await page.evaluate(() => document.activeElement.setSelectionRange(3, 3));
    await page.keyboard.type('l');
    await page.clock.runFor(200);
    assert.deepEqual(await get(page, () => [document.activeElement.id, document.activeElement.value, document.activeElement.selectionStart]),
      ['vl-audio-search', 'Hello', 4]);
    assert.deepEqual(await sectionTitles(page), ['Greetings']);
    assert.deepEqual(await column(page, '.vl-audio-cat td:first-child'), ['hello']);

    const persian = 'سلام';
    const expected = EN.categories.flatMap((c) => c.words.filter((w) => w.meaning_fa.includes(persian)).map((w) => w.word));
    await page.fill('#vl-audio-search', persian);
    await page.clock.runFor(200);
    assert.deepEqual(await column(page, '.vl-audio-cat td:first-child'), expected);
    assert.deepEqual(expected, ['hello', 'hi', 'hey', 'health'], 'سلامت contains سلام');
    assert.deepEqual(await sectionTitles(page), ['Greetings', 'Health']);

    // Typed without the zero-width non-joiner the meaning is written with,
    // a Persian word is found all the same.
    const joined = EN.categories.flatMap((c) => c.words).find((w) => /\S\u200c\S/.test(w.meaning_fa));
    await page.fill('#vl-audio-search', joined.meaning_fa.replace(/\u200c/g, ''));
    await page.clock.runFor(200);
    assert.ok((await column(page, '.vl-audio-cat td:first-child')).includes(joined.word), joined.meaning_fa);

    await page.fill('#vl-audio-search', 'qqqq');
    await page.clock.runFor(200);
    assert.equal(await page.textContent('.vl-audio-sections'), 'نتیجه‌ای پیدا نشد. عبارت دیگری را امتحان کن.');
    assert.equal(await page.locator('.vl-audio-examples').count(), 0);
    await page.click('#vl-audio-play-all');
    assert.deepEqual((await toasts(page)).at(-1), ['info', 'چیزی برای پخش نیست.']);

    await page.fill('#vl-audio-search', 'hello');
    await page.clock.runFor(200);
    await page.click('.vl-speed-btn[data-speed="1.2"]');
    assert.deepEqual(await page.locator('.vl-speed-btn.active').evaluateAll((b) => b.map((x) => x.dataset.speed)), ['1.2']);
    await page.click('.vl-audio-cat .play-btn');
    await page.clock.runFor(500);
    await page.click('.vl-audio-example .play-btn');
    await page.clock.runFor(500);
    const example = EN.categories.find((c) => c.id === 'greetings').words.find((w) => w.word === 'hello').example;
    assert.deepEqual(await get(page, () => window.__spoken.map((s) => [s.text, s.lang, s.rate])),
      [['hello', 'en-US', 1.2], [example, 'en-US', 1.2]]);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('vocabulary play-all: words in order, the speed read at every word, stop by the button or by "توقف", in both audio modes', async () => {
  for (const mode of ['web', 'server']) {
    const { page, errors, close } = await openAudio({ lang: 'en', mode, theme: mode === 'web' ? 'dark' : 'light' });
    try {
      const words = EN.categories[0].words.map((w) => w.word);
      await choose(page, 'vl-audio-cat', 'اعداد');
      await page.click('#vl-audio-play-all');
      assert.equal(trim(await page.textContent('#vl-audio-play-all')), 'توقف (۲۴)', mode);
      assert.equal(await page.isVisible('#vl-audio-playing-indicator'), true);
      const deliverAndEnd = async (id) => {
        await page.evaluate(([n, b64]) => window.__vlTTSResult(`tts_${n}`, b64), [id, MP3]);
        await page.evaluate(() => document.querySelector('body > audio').dispatchEvent(new Event('ended')));
      };
      // The first word ends; the speed changes in the pause before the second.
      if (mode === 'web') await page.clock.runFor(50 + 10 + 100 + 100);
      else { await deliverAndEnd(1); await page.clock.runFor(100); }
      await page.click('.vl-speed-btn[data-speed="0.6"]');
      assert.equal(trim(await page.textContent('#vl-audio-play-all')), 'توقف (۲۴)', 'a rebuilt view shows the run');
      assert.equal(await page.isVisible('#vl-audio-playing-indicator'), true);
      // The second word ends, and the third is asked for but not yet heard.
      if (mode === 'web') await page.clock.runFor(100 + 50 + 10 + 100 + 200 + 20);
      else { await page.clock.runFor(100); await deliverAndEnd(2); await page.clock.runFor(200); }
      await screenshot(page, `vocab-running-${mode}`);
      await page.click('#vl-audio-play-all');
      assert.equal(trim(await page.textContent('#vl-audio-play-all')), 'پخش همه (۲۴)', mode);
      assert.equal(await page.isVisible('#vl-audio-playing-indicator'), false);
      if (mode === 'server') await page.evaluate((b64) => window.__vlTTSResult('tts_3', b64), MP3);
      await page.clock.runFor(5000);
      if (mode === 'web') {
        assert.deepEqual(await get(page, () => window.__spoken.map((s) => [s.text, s.rate])), [[words[0], 0.9], [words[1], 0.6]],
          'the third word, stopped before it was spoken, is never heard');
      } else {
        assert.deepEqual(await get(page, () => window.__fetches), words.slice(0, 3));
        assert.deepEqual(await get(page, () => window.__played), [0.9, 0.6], 'the third word, stopped in flight, never plays');
        assert.deepEqual(await spoken(page), [], 'no browser speech');
      }

      // The indicator's own button stops a run as well.
      await page.click('#vl-audio-play-all');
      await page.click('#vl-audio-stop');
      assert.equal(trim(await page.textContent('#vl-audio-play-all')), 'پخش همه (۲۴)');
      assert.equal(await page.isVisible('#vl-audio-playing-indicator'), false);
      const activity = () => get(page, () => [window.__spoken.length, window.__fetches?.length, window.__played?.length]);
      const before = await activity();
      await page.clock.runFor(5000);
      assert.deepEqual(await activity(), before);
      assert.deepEqual(errors, []);
    } finally { await close(); }
  }
});

test('screenshots: both listening views at the small window, dark and light', async () => {
  for (const theme of ['dark', 'light']) {
    for (const lang of ['ja', 'fr']) {
      const { page, close } = await openAudio({ lang, theme, viewport: { width: 900, height: 700 } });
      try {
        await screenshot(page, `${lang}-${theme}-900`);
      } finally { await close(); }
    }
  }
});
