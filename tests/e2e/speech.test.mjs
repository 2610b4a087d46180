// Speech in real Chromium: the speech modules bundled on their own into a
// blank page, with a scripted stand-in for the speech engine, a stand-in
// for the host's vlFetchTTS, a play() that only records, and the page clock.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as esbuild from 'esbuild';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';
import { silentMp3 } from './speech-mp3.mjs';

let browser, bundle;
before(async () => {
  const out = await esbuild.build({
    stdin: {
      contents: `
        import * as speech from './ui/src/speech/index.js';
        import * as hq from './ui/src/speech/high-quality.js';
        import { state, markStartupApplied } from './ui/src/state/state.js';
        speech.installSpeechGlobals();
        window.T = { speech, hq, state, markStartupApplied };`,
      resolveDir: fileURLToPath(new URL('../..', import.meta.url)),
    },
    bundle: true, format: 'iife', write: false,
  });
  bundle = out.outputFiles[0].text;
  browser = await launch();
});
after(async () => { await browser?.close(); });

const MP3 = silentMp3(20).toString('base64');
const MP3_B = silentMp3(21).toString('base64');
const JA = { lang: 'ja-JP', name: 'Kyoko' };
const EN = { lang: 'en-US', name: 'Alex' };

// Runs in the page before the bundle. `plan` scripts the engine: one entry
// per speak() call, 'start' (start, end 100 ms later), 'silent' or 'error';
// calls past the plan start. cancel() interrupts the utterance it holds
// with an error event, as real engines do.
function standIns({ voices, plan, host, platform }) {
  if (platform) window.vlInit = () => Promise.resolve('{}'); // inside a host: start-up decides the hints
  const log = [];
  window.__log = log;
  window.__voices = voices;
  let current = null;
  const fire = (u, name, arg) => { if (!u.dead) u[name]?.(arg); };
  const synth = {
    getVoices: () => window.__voices,
    cancel() {
      log.push('cancel');
      const u = current;
      current = null;
      if (u) setTimeout(() => { fire(u, 'onerror', { error: 'interrupted' }); u.dead = true; }, 0);
    },
    resume() {},
    addEventListener() {},
    speak(u) {
      log.push(['speak', u.text, u.lang, u.voice ? u.voice.name : null, u.rate]);
      current = u;
      const mode = plan.shift() || 'start';
      if (mode === 'start') setTimeout(() => { fire(u, 'onstart'); setTimeout(() => { fire(u, 'onend'); u.dead = true; }, 100); }, 10);
      if (mode === 'error') setTimeout(() => { fire(u, 'onerror', { error: 'synthesis-failed' }); u.dead = true; }, 10);
    },
  };
  Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
  window.SpeechSynthesisUtterance = class { constructor(text) { this.text = text; } };
  window.__played = [];
  HTMLMediaElement.prototype.play = function play() {
    window.__played.push({ b64: this.src.replace('data:audio/mpeg;base64,', ''), rate: this.playbackRate, inBody: this.parentNode === document.body });
    this.dispatchEvent(new Event('play'));
    return window.__refusePlay ? Promise.reject(new Error('refused')) : Promise.resolve();
  };
  if (host) {
    window.__fetches = [];
    window.vlFetchTTS = (text, lang) => {
      window.__fetches.push([text, lang]);
      return Promise.resolve(window.__noId ? '' : `tts_${window.__fetches.length}`);
    };
  }
}

async function openSpeech({ voices = [JA, EN], plan = [], host = true, mode = 'server', lang = 'ja', platform } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.setContent('<body><div id="toast-container"></div></body>');
  await page.evaluate(() => {
    window.__toasts = []; // every toast shown, also those that have left again
    new MutationObserver((records) => records.forEach((r) => r.addedNodes.forEach((n) => window.__toasts.push(
      [n.querySelector('.toast-msg').textContent, n.querySelector('.toast-desc')?.textContent || null]))))
      .observe(document.getElementById('toast-container'), { childList: true });
  });
  await page.clock.install({ time: 1_000_000 });
  await page.clock.pauseAt(1_001_000);
  await page.evaluate(standIns, { voices, plan, host, platform });
  await page.addScriptTag({ content: bundle });
  await page.evaluate(([m, l]) => { window.T.state.audioMode = m; window.T.state.learningLang = l; }, [mode, lang]);
  return { page, errors };
}

// Calls speakChar with recording callbacks; events land in window.__events.
function say(page, text, opts = {}) {
  return page.evaluate(([t, o]) => {
    window.__events ||= [];
    const tag = o.tag || t;
    window.speakChar(t, {
      ...o,
      onstart: () => window.__events.push(`${tag}:start`),
      onend: () => window.__events.push(`${tag}:end`),
      onerror: (e) => window.__events.push(`${tag}:error${e && e.error ? `:${e.error}` : ''}`),
    });
  }, [text, opts]);
}
const get = (page, expr) => page.evaluate(expr);
const events = (page) => get(page, () => window.__events || []);
const deliver = (page, id, b64) => page.evaluate(([i, b]) => window.__vlTTSResult(i, b), [id, b64]);
const toasts = (page) => get(page, () => window.__toasts);
const INSTALL_TITLE = 'پخش صدا ممکن نشد.';
// Outside a host (no platform): no system's menu path; English runs isolated.
const BROWSER_HINT = 'این مرورگر صدای ژاپنی ندارد؛ یک صدای ژاپنی در تنظیمات گفتار سیستم نصب کن — \u2066install a Japanese voice in the system\'s speech settings\u2069';
const installHint = (detail) => `${BROWSER_HINT} (\u2066${detail}\u2069)`;

test('routing: mode "web" never asks the host; "server" plays the host audio at the asked rate; no host speaks', async () => {
  const web = await openSpeech({ mode: 'web' });
  await say(web.page, 'あ', { rate: 0.6 });
  await web.page.clock.runFor(500);
  assert.deepEqual(await get(web.page, () => window.__fetches), []);
  assert.deepEqual(await get(web.page, () => window.__log), ['cancel', ['speak', 'あ', 'ja-JP', 'Kyoko', 0.6]]);
  assert.deepEqual(await events(web.page), ['あ:start', 'あ:end']);
  await web.page.close();

  const srv = await openSpeech({ lang: 'fr' });
  await say(srv.page, 'bonjour', { rate: 1.2 });
  await say(srv.page, 'chat', { tag: 'c' });
  assert.deepEqual(await get(srv.page, () => window.__fetches), [['bonjour', 'fr'], ['chat', 'fr']], 'language from the learning language');
  await deliver(srv.page, 'tts_1', MP3);
  await deliver(srv.page, 'tts_2', MP3_B);
  assert.deepEqual(await get(srv.page, () => window.__played), [{ b64: MP3, rate: 1.2, inBody: true }, { b64: MP3_B, rate: 0.9, inBody: true }]);
  // One player: the later clip cuts the earlier one off.
  assert.deepEqual(await events(srv.page), ['bonjour:start', 'bonjour:error:interrupted', 'c:start']);
  await srv.page.evaluate(() => document.querySelector('audio:last-of-type').dispatchEvent(new Event('ended')));
  assert.deepEqual(await events(srv.page), ['bonjour:start', 'bonjour:error:interrupted', 'c:start', 'c:end']);
  assert.deepEqual(await get(srv.page, () => [...document.querySelectorAll('audio')].map((a) => a.hasAttribute('src'))), [false],
    'one audio element, which let go of the ended clip');
  assert.equal(await get(srv.page, () => window.T.hq.ttsCurrentAudioEl), null);
  assert.deepEqual(await get(srv.page, () => window.__log), [], 'no browser speech');
  assert.deepEqual(srv.errors, []);
  await srv.page.close();

  const bare = await openSpeech({ host: false, lang: 'en' });
  await say(bare.page, 'hello');
  await bare.page.clock.runFor(49);
  assert.deepEqual(await get(bare.page, () => window.__log), ['cancel'], 'English waits 50 ms after cancelling');
  await bare.page.clock.runFor(200);
  assert.deepEqual(await get(bare.page, () => window.__log), ['cancel', ['speak', 'hello', 'en-US', 'Alex', 0.9]]);
  assert.deepEqual(await events(bare.page), ['hello:start', 'hello:end']);
  await bare.page.close();
});

test('cache: a second rate plays from the cache; taps during a fetch share it; the 81st entry evicts the least recently used', async () => {
  const { page, errors } = await openSpeech();
  await say(page, 'ねこ', { rate: 0.6, tag: 'a' });
  await say(page, 'ねこ', { rate: 0.8, tag: 'b' });
  assert.deepEqual(await get(page, () => window.__fetches), [['ねこ', 'ja']], 'one host request for both taps');
  await deliver(page, 'tts_1', MP3);
  assert.deepEqual((await get(page, () => window.__played)).map((p) => p.rate), [0.6, 0.8], 'both taps play');
  assert.equal(await get(page, () => window.T.hq.ttsCurrentAudioEl === document.querySelector('audio:last-of-type')), true);
  await say(page, 'ねこ', { rate: 1.2, tag: 'c' });
  assert.equal((await get(page, () => window.__fetches)).length, 1, 'the second speed comes from the cache');
  assert.deepEqual((await get(page, () => window.__played)).map((p) => p.rate), [0.6, 0.8, 1.2]);
  assert.deepEqual(await get(page, () => Object.keys(window.T.hq.ttsAudioCache)), ['ja:ねこ__tts']);

  // 80 entries, one stored per millisecond; then ねこ (the first) is used again.
  for (let i = 1; i < 80; i += 1) {
    await page.clock.runFor(1);
    await say(page, `w${i}`);
    await deliver(page, `tts_${i + 1}`, MP3);
  }
  assert.equal(await get(page, () => Object.keys(window.T.hq.ttsAudioCache).length), 80);
  await page.clock.runFor(1);
  await say(page, 'ねこ');
  await page.clock.runFor(1);
  await say(page, 'w80');
  await deliver(page, 'tts_81', MP3);
  const keys = await get(page, () => Object.keys(window.T.hq.ttsAudioCache));
  assert.equal(keys.length, 80);
  assert.ok(keys.includes('ja:ねこ__tts') && keys.includes('ja:w80__tts'));
  assert.ok(!keys.includes('ja:w1__tts'), 'w1 was stored or played longest ago');
  assert.deepEqual(errors, []);
  await page.close();
});

test('one player: each clip holds the page\'s one audio element until it ends, fails or is cut off, then the element lets go of it', async () => {
  const { page, errors } = await openSpeech({ lang: 'en' });
  const player = () => get(page, () => [...document.querySelectorAll('audio')].map((a) => ({ src: a.hasAttribute('src'), current: window.T.hq.ttsCurrentAudioEl === a })));
  const fire = (type) => page.evaluate((t) => document.querySelector('audio').dispatchEvent(new Event(t)), type);
  const reset = () => page.evaluate(() => { window.__events = []; window.__log.length = 0; });
  // Two words fetched and cached first; every case below plays from the cache.
  await say(page, 'one');
  await deliver(page, 'tts_1', MP3);
  await say(page, 'two');
  await deliver(page, 'tts_2', MP3_B);
  await fire('ended');
  const cases = [
    ['ends', async () => { await say(page, 'one'); await fire('ended'); }, ['one:start', 'one:end'], []],
    ['is stopped', async () => { await say(page, 'one'); await page.evaluate(() => window.T.speech.stopPlayback()); },
      ['one:start', 'one:error:interrupted'], ['cancel']],
    ['is cut off by the next word', async () => { await say(page, 'one'); await say(page, 'two'); await fire('ended'); },
      ['one:start', 'one:error:interrupted', 'two:start', 'two:end'], []],
    ['fails to load: browser speech says it', async () => { await say(page, 'two'); await fire('error'); await page.clock.runFor(500); },
      ['two:start', 'two:start', 'two:end'], ['cancel', ['speak', 'two', 'en-US', 'Alex', 0.9]]],
  ];
  for (const [name, run, heard, spoken] of cases) {
    await reset();
    await run();
    assert.deepEqual(await events(page), heard, name);
    assert.deepEqual(await get(page, () => window.__log), spoken, name);
    assert.deepEqual(await player(), [{ src: false, current: false }], `${name}: one element, without a source`);
    // What a clip already let go of may still send never reaches a caller.
    await fire('ended');
    await fire('error');
    await page.clock.runFor(500);
    assert.deepEqual(await events(page), heard, `${name}: nothing more`);
  }
  await say(page, 'one');
  assert.deepEqual(await player(), [{ src: true, current: true }], 'while a clip plays');
  assert.equal((await get(page, () => window.__fetches)).length, 2);
  assert.deepEqual(errors, []);
  await page.close();
});

test('failures fall back to browser speech with the caller\'s callbacks; late results are ignored', async () => {
  const { page } = await openSpeech();
  await say(page, 'い', { tag: 'x' });
  await say(page, 'い', { tag: 'y' });                 // joins the fetch
  await page.clock.runFor(10_999);
  assert.deepEqual(await get(page, () => window.__log), [], 'still waiting for the host');
  await page.clock.runFor(1);                          // 11 s: both fall back
  await page.clock.runFor(1000);
  const spoken = (await get(page, () => window.__log)).filter((e) => e[0] === 'speak');
  assert.deepEqual(spoken.map((e) => e[1]), ['い', 'い']);
  assert.deepEqual((await events(page)).filter((e) => e.endsWith('end')).sort(), ['x:end', 'y:end']);
  await deliver(page, 'tts_1', MP3);                   // too late
  assert.deepEqual(await get(page, () => [window.__played.length, Object.keys(window.T.hq.ttsAudioCache).length]), [0, 0]);
  await say(page, 'い', { tag: 'z' });
  assert.equal((await get(page, () => window.__fetches)).length, 2, 'failures are not cached: the host is asked again');

  // An empty result, an empty id and a refused play() each end in browser speech.
  const cases = [
    ['empty result', async () => { await say(page, 'う'); await deliver(page, 'tts_3', ''); }],
    ['empty id', async () => { await page.evaluate(() => { window.__noId = true; }); await say(page, 'え'); }],
    ['refused play', async () => {
      await page.evaluate(() => { window.__noId = false; window.__refusePlay = true; });
      await say(page, 'お');
      await deliver(page, 'tts_5', MP3);
    }],
  ];
  for (const [name, run] of cases) {
    await page.evaluate(() => { window.__log.length = 0; window.__events = []; });
    await run();
    await page.clock.runFor(1000);
    const last = (await get(page, () => window.__log)).filter((e) => e[0] === 'speak');
    assert.equal(last.length, 1, name);
    assert.deepEqual((await events(page)).filter((e) => e.endsWith(':end')).length, 1, name);
  }
  assert.deepEqual(await get(page, () => [...document.querySelectorAll('audio')].map((a) => a.hasAttribute('src'))), [false],
    'the player let go of the refused clip');
  await page.close();
});

test('Japanese: voice choice, the start watchdog with one retry without a voice, and the give-up paths', async () => {
  // The second Japanese voice carries "Natural": it is chosen.
  const a = await openSpeech({ mode: 'web', voices: [EN, JA, { lang: 'JA-jp', name: 'Nanami Natural' }], plan: ['silent'] });
  await say(a.page, 'あ', { rate: 0.6 });
  await a.page.clock.runFor(199);
  assert.deepEqual(await get(a.page, () => window.__log), ['cancel']);
  await a.page.clock.runFor(1);
  assert.deepEqual((await get(a.page, () => window.__log))[1], ['speak', 'あ', 'ja-JP', 'Nanami Natural', 0.6]);
  await a.page.clock.runFor(1499);
  assert.equal((await get(a.page, () => window.__log)).length, 2, 'no retry before 1.5 s');
  await a.page.clock.runFor(1 + 200);
  assert.deepEqual((await get(a.page, () => window.__log)).slice(2), ['cancel', ['speak', 'あ', 'ja-JP', null, 0.6]]);
  await a.page.clock.runFor(500);
  assert.deepEqual(await events(a.page), ['あ:start', 'あ:end']);
  assert.deepEqual(await toasts(a.page), []);
  await a.page.close();

  // No Japanese voice; neither attempt starts: one failure, one toast for
  // two failures within 4 s, then a toast again.
  const b = await openSpeech({ mode: 'web', voices: [EN], plan: Array(6).fill('silent') });
  await say(b.page, 'か', { tag: 'k1' });
  await b.page.clock.runFor(200 + 1500 + 200 + 1500);
  await say(b.page, 'か', { tag: 'k2' });
  await b.page.clock.runFor(200 + 1500 + 200 + 1500);
  const spoken = (await get(b.page, () => window.__log)).filter((e) => e[0] === 'speak');
  assert.deepEqual(spoken.map((e) => e[3]), [null, null, null, null], 'language tag only');
  assert.deepEqual(await events(b.page), ['k1:error:no-start', 'k2:error:no-start']);
  const hint = installHint('no voice started');
  assert.deepEqual((await toasts(b.page)).filter((t) => t[0] === INSTALL_TITLE), [[INSTALL_TITLE, hint]]);
  await b.page.clock.runFor(4000);
  await say(b.page, 'か', { tag: 'k3' });
  await b.page.clock.runFor(200 + 1500 + 200 + 1500);
  assert.deepEqual((await toasts(b.page)).filter((t) => t[0] === INSTALL_TITLE), [[INSTALL_TITLE, hint], [INSTALL_TITLE, hint]], 'shown again after 4 s');
  assert.deepEqual((await events(b.page)).slice(2), ['k3:error:no-start']);
  await b.page.close();

  // An empty voice list is polled four times, 500 ms apart.
  const c = await openSpeech({ mode: 'web', voices: [] });
  await say(c.page, 'さ');
  await c.page.clock.runFor(1499);
  assert.deepEqual(await events(c.page), []);
  await c.page.clock.runFor(1);
  assert.deepEqual(await events(c.page), ['さ:error']);
  assert.deepEqual(await toasts(c.page), [[INSTALL_TITLE, installHint('no voices available after 3 retries')]]);
  assert.deepEqual(await get(c.page, () => window.__log), []);
  await c.page.close();
});

test('an engine error reaches the caller once; the start-up check finds no Japanese voice', async () => {
  const { page } = await openSpeech({ mode: 'web', voices: [EN], plan: ['error'] });
  await say(page, 'た', { tag: 't' });
  await page.clock.runFor(1000);
  assert.deepEqual(await events(page), ['t:error:synthesis-failed']);
  // The start-up check (scheduled at script load) ran at 3.5 s: English only.
  await page.clock.runFor(3000);
  assert.deepEqual(await toasts(page), [['صدای ژاپنی یافت نشد', BROWSER_HINT]]);
  await page.close();
});

test('on Linux the voice hints point to the high-quality voice, and the start-up check is quiet when it is chosen', async () => {
  const TITLE = 'صدای ژاپنی یافت نشد';
  const online = 'صدای «با کیفیت» (آنلاین) در دسترس نبود و صدا‌های این سیستم ژاپنی ندارند؛ اتصال اینترنت را بررسی کن — \u2066the high-quality voice needs the internet\u2069';
  const useOnline = 'صدا‌های این سیستم ژاپنی ندارند؛ صدای «با کیفیت» (آنلاین) را با دکمه‌ی صدا در بالای پنجره روشن کن — \u2066turn on the high-quality (online) voice\u2069';
  const startup = 'صدا‌های این سیستم ژاپنی ندارند. برای شنیدن تلفظ‌ها صدای «با کیفیت» (آنلاین) را با دکمه‌ی صدا در بالای پنجره روشن کن — \u2066turn on the high-quality (online) voice\u2069';
  // mode, when start-up has applied the host's data (ms after script load),
  // the start-up toast expected, and the hint of a failed Japanese utterance.
  for (const [mode, appliedAt, startupToast, installHintText] of [
    ['server', 0, null, online],
    ['web', 0, startup, useOnline],
    ['web', 6000, startup, useOnline], // the check waits for start-up rather than guess
  ]) {
    const { page, errors } = await openSpeech({ mode, platform: 'linux', voices: [EN], plan: ['silent', 'silent'], host: false });
    await page.evaluate(() => { window.T.state.platform = 'linux'; });
    if (!appliedAt) await page.evaluate(() => window.T.markStartupApplied());
    await page.clock.runFor(4000);
    const startupToasts = () => toasts(page).then((all) => all.filter((t) => t[0] === TITLE));
    if (appliedAt) {
      assert.deepEqual(await startupToasts(), [], 'nothing before start-up has applied the host data');
      await page.clock.runFor(appliedAt - 4000);
      await page.evaluate(() => window.T.markStartupApplied());
      await page.clock.runFor(10);
    }
    assert.deepEqual(await startupToasts(), startupToast ? [[TITLE, startupToast]] : [], `${mode} at ${appliedAt}`);
    await say(page, 'な', { tag: 'n' });
    await page.clock.runFor(200 + 1500 + 200 + 1500 + 16000);
    // No Japanese voice among the web view's: nothing is spoken, the learner is told.
    assert.deepEqual((await toasts(page)).filter((t) => t[0] === INSTALL_TITLE), [[INSTALL_TITLE, `${installHintText} (\u2066no Japanese voice\u2069)`]]);
    assert.deepEqual(await events(page), ['n:error:no-voice']);
    assert.deepEqual((await get(page, () => window.__log)).filter((e) => e[0] === 'speak'), []);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('on Linux a play that cannot be spoken is told, and a run of plays tells it once', async () => {
  const useOnline = 'صدا‌های این سیستم ژاپنی ندارند؛ صدای «با کیفیت» (آنلاین) را با دکمه‌ی صدا در بالای پنجره روشن کن — \u2066turn on the high-quality (online) voice\u2069';
  const failures = (page) => toasts(page).then((all) => all.filter((t) => t[0] === INSTALL_TITLE));
  const linux = async (opts) => {
    const { page, errors } = await openSpeech({ mode: 'web', platform: 'linux', host: false, ...opts });
    await page.evaluate(() => { window.T.state.platform = 'linux'; window.T.markStartupApplied(); });
    await page.clock.runFor(4000); // past the start-up check
    return { page, errors };
  };

  // A "play all" run over kana the voices cannot read: its items share one
  // signal, 5 s apart (past the 4 s the message otherwise waits): one message
  // for the run, every item skipped; a single play after it is told again.
  const a = await linux({ voices: [EN] });
  await a.page.evaluate(() => {
    window.__events = [];
    const run = new AbortController();
    ['か', 'き', 'く'].forEach((t, i) => setTimeout(() => window.speakChar(t, {
      signal: run.signal, onerror: (e) => window.__events.push(`${t}:error:${e.error}`),
    }), i * 5000));
  });
  await a.page.clock.runFor(16000);
  assert.deepEqual(await events(a.page), ['か:error:no-voice', 'き:error:no-voice', 'く:error:no-voice']);
  assert.deepEqual(await failures(a.page), [[INSTALL_TITLE, `${useOnline} (\u2066no Japanese voice\u2069)`]]);
  await say(a.page, 'け', { tag: 'k' });
  await a.page.clock.runFor(100);
  assert.equal((await failures(a.page)).length, 2, 'a single play after the run is told');
  assert.deepEqual(a.errors, []);
  await a.page.close();

  // The engine fails an utterance in a Japanese voice: told, with its error;
  // an utterance cut off by the next play is not a failure.
  const b = await linux({ voices: [JA, EN], plan: ['error', 'start', 'start'] });
  await say(b.page, 'た', { tag: 't' });
  await b.page.clock.runFor(1000);
  assert.deepEqual(await events(b.page), ['t:error:synthesis-failed']);
  assert.deepEqual(await failures(b.page), [[INSTALL_TITLE, `${useOnline} (\u2066synthesis-failed\u2069)`]]);
  await b.page.clock.runFor(5000);
  await say(b.page, 'ち', { tag: 'c' });
  await b.page.clock.runFor(205);
  await say(b.page, 'つ', { tag: 'u' });
  await b.page.clock.runFor(1000);
  assert.equal((await failures(b.page)).length, 1, 'a cut-off says nothing');
  await b.page.close();
});
