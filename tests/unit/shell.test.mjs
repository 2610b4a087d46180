// Pure parts of the page shell: escaping, icons, progress records and the
// persistence client (local-storage mode and host mode with stand-in host
// functions on globalThis).
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { escapeHtml } from '../../ui/src/widgets/escape.js';
import { ICO, svgIcon } from '../../ui/src/widgets/icons.js';
import {
  state, getProgress, setProgress, learnedCount, totalStars, persistProgress,
} from '../../ui/src/state/state.js';
import {
  hasBridge, parseReply, progressFromHost, progressToHost, vlBridgeInit,
  vlBridgeSaveSettings, vlBridgeSaveProgress, vlBridgeResetProgress, vlBridgeWinMaximize, onSaveOutcome,
} from '../../ui/src/state/bridge.js';

class MemoryStorage {
  constructor(entries = {}) { this.map = new Map(Object.entries(entries)); }
  getItem(k) { return this.map.has(k) ? this.map.get(k) : null; }
  setItem(k, v) { this.map.set(k, String(v)); }
  removeItem(k) { this.map.delete(k); }
}

const HOST_NAMES = ['vlInit', 'vlSaveSettings', 'vlSaveProgress', 'vlResetProgress', 'vlWinMaximize'];
function clearHost() { for (const n of HOST_NAMES) delete globalThis[n]; }
const tick = () => new Promise((r) => setImmediate(r));

beforeEach(() => {
  clearHost();
  globalThis.localStorage = new MemoryStorage();
  state.progress = {};
});

test('escapeHtml', () => {
  const cases = [
    [undefined, ''], [null, ''], ['', ''], [false, ''], [0, ''],
    [42, '42'],
    ['<b class="x">A & B</b>', '&lt;b class=&quot;x&quot;&gt;A &amp; B&lt;/b&gt;'],
    ['&lt;', '&amp;lt;'],
    ["l'école", "l'école"],
  ];
  for (const [input, want] of cases) assert.equal(escapeHtml(input), want, `escapeHtml(${JSON.stringify(input)})`);
});

test('icon table and svgIcon sizing', () => {
  assert.equal(Object.keys(ICO).length, 60);
  for (const [name, svg] of Object.entries(ICO)) {
    assert.match(svg, /^<svg [^>]*viewBox="0 0 24 24"/, name);
    assert.match(svg, /currentColor/, name);
  }
  assert.match(svgIcon('book'), /^<svg width="18" height="18" /);
  assert.match(svgIcon('book', 0), /^<svg width="18" height="18" /);
  assert.match(svgIcon('sound', 16), /^<svg width="16" height="16" /);
  assert.equal(svgIcon('nope', 16), '');
  assert.equal(svgIcon('toString'), '', 'inherited names are not icons');
  assert.match(ICO.check, /stroke-width="3"/);
  for (const name of ['star', 'play', 'pause', 'skipBack', 'skipFwd']) assert.match(ICO[name], /fill="currentColor" stroke="none"/, name);
});

test('progress records: defaults, patching, counting', async () => {
  const def = getProgress('あ');
  assert.deepEqual(def, { learned: false, stars: 0, lastScore: 0, favorite: false });
  def.learned = true;
  assert.equal(state.progress['あ'], undefined, 'the default record is not stored');

  setProgress('あ', { favorite: true });
  assert.deepEqual(state.progress['あ'], { learned: false, stars: 0, lastScore: 0, favorite: true });
  setProgress('い', { stars: 2, lastScore: 74, learned: true });
  setProgress('あ', { stars: 3 });
  assert.deepEqual(state.progress['あ'], { learned: false, stars: 3, lastScore: 0, favorite: true });
  await tick();
  // Without a host every change saves the whole map in page form.
  const saved = JSON.parse(globalThis.localStorage.getItem('vl_progress'));
  assert.deepEqual(Object.keys(saved.entries).sort(), ['あ', 'い']);
  assert.equal(saved.entries['い'].lastScore, 74);

  state.progress['vl:en:animals:cat:cat'] = { stars: 1 }; // missing fields count as 0 / false
  assert.equal(learnedCount(), 1);
  assert.equal(totalStars(), 6);
});

test('parseReply and the host/page forms of progress', () => {
  assert.deepEqual(parseReply('{"status":"ok"}'), { status: 'ok' });
  const obj = { status: 'ok' };
  assert.equal(parseReply(obj), obj);
  assert.ok(parseReply('not json').error);

  const host = { 'あ': { learned: true, stars: 2, last_score: 74, favorite: false } };
  const page = progressFromHost(host);
  assert.deepEqual({ ...page }, { 'あ': { learned: true, stars: 2, lastScore: 74, favorite: false } });
  assert.deepEqual({ ...progressToHost(page) }, host);
  assert.deepEqual({ ...progressFromHost(null) }, {});
  assert.deepEqual({ ...progressFromHost({ bad: 3 }) }, {});

  // Stored numbers beyond their meaning read as the nearest bound.
  const odd = progressFromHost({
    high: { stars: 18, last_score: 9223372036854775807 },
    low: { stars: -1, last_score: -40 },
    junk: { stars: 'x', last_score: null },
  });
  assert.deepEqual([odd.high.stars, odd.high.lastScore], [3, 100]);
  assert.deepEqual([odd.low.stars, odd.low.lastScore], [0, 0]);
  assert.deepEqual([odd.junk.stars, odd.junk.lastScore], [0, 0]);
});

test('vlBridgeInit without host: defaults, stored values, broken progress', async () => {
  assert.equal(hasBridge(), false);
  const first = await vlBridgeInit();
  assert.deepEqual({ ...first, progress: { ...first.progress }, review: { ...first.review } },
    { version: '1.6', theme: 'velmora', audio_mode: 'server', learning_lang: 'ja', progress: {}, review: {} });

  globalThis.localStorage = new MemoryStorage({
    vl_theme: 'ocean', vl_audio_mode: 'web', vl_learning_lang: 'fr',
    vl_progress: JSON.stringify({ entries: { 'か': { learned: true, stars: 1, lastScore: 50, favorite: false } } }),
  });
  const rec = await vlBridgeInit();
  assert.equal(rec.theme, 'ocean');
  assert.equal(rec.audio_mode, 'web');
  assert.equal(rec.learning_lang, 'fr');
  assert.equal(rec.progress['か'].lastScore, 50);
  assert.deepEqual({ ...rec.review }, {}, 'progress kept before review cards existed: nothing reviewed yet');

  globalThis.localStorage = new MemoryStorage({
    vl_progress: JSON.stringify({ entries: {}, review: { 'か|read': '1 2 3 1 0 1 0 0 0', odd: 4 } }),
  });
  assert.deepEqual({ ...(await vlBridgeInit()).review }, { 'か|read': '1 2 3 1 0 1 0 0 0' });

  globalThis.localStorage = new MemoryStorage({
    vl_progress: JSON.stringify({ entries: { 'き': { stars: 7, lastScore: 250 }, 'く': { learned: true } } }),
  });
  const clamped = (await vlBridgeInit()).progress;
  assert.deepEqual({ ...clamped }, { 'き': { stars: 3, lastScore: 100 }, 'く': { learned: true } });

  // A newer version's members of the stored progress survive this version's saves.
  globalThis.localStorage = new MemoryStorage({
    vl_progress: JSON.stringify({ entries: {}, review: { 'か|read': '1 2 3 1 0 1 0 0 0' }, streaks: { best: 4 } }),
  });
  await vlBridgeSaveProgress({ 'か': { stars: 2 } }, { 'か|read': '5 2 3 2 0 2 4 0 1' });
  assert.deepEqual(JSON.parse(localStorage.getItem('vl_progress')),
    { streaks: { best: 4 }, entries: { 'か': { stars: 2 } }, review: { 'か|read': '5 2 3 2 0 2 4 0 1' } });

  globalThis.localStorage = new MemoryStorage({ vl_progress: '{oops', vl_theme: '' });
  const broken = await vlBridgeInit();
  assert.deepEqual({ ...broken.progress }, {});
  assert.equal(broken.theme, 'velmora');

  // Storage that throws on access leaves the defaults.
  Object.defineProperty(globalThis, 'localStorage', { configurable: true, get() { throw new Error('denied'); } });
  assert.equal((await vlBridgeInit()).theme, 'velmora');
  assert.deepEqual(await vlBridgeSaveSettings({ theme: 'dark' }), { status: 'ok' });
  Object.defineProperty(globalThis, 'localStorage', { configurable: true, writable: true, value: new MemoryStorage() });
});

test('settings without host store only non-empty members', async () => {
  await vlBridgeSaveSettings({ theme: 'dark', audio_mode: '', learning_lang: 'en' });
  assert.equal(localStorage.getItem('vl_theme'), 'dark');
  assert.equal(localStorage.getItem('vl_audio_mode'), null);
  assert.equal(localStorage.getItem('vl_learning_lang'), 'en');
});

test('host mode: init parses JSON text, saves send host form, reset empties', async () => {
  const calls = [];
  globalThis.vlInit = async () => JSON.stringify({
    audio_mode: 'web', learning_lang: 'en', progress: { 'あ': { learned: true, stars: 3, last_score: 74, favorite: true } },
    theme: 'dark', version: '1.6',
  });
  globalThis.vlSaveSettings = async (text) => { calls.push(['settings', text]); return '{"status":"ok"}'; };
  globalThis.vlSaveProgress = async (text) => { calls.push(['progress', text]); return { status: 'ok' }; };
  globalThis.vlResetProgress = async () => { calls.push(['reset']); return '{"status":"ok"}'; };
  assert.equal(hasBridge(), true);

  const rec = await vlBridgeInit();
  assert.equal(rec.progress['あ'].lastScore, 74);
  assert.equal(rec.progress['あ'].last_score, undefined);

  assert.deepEqual(await vlBridgeSaveSettings({ theme: 'pink' }), { status: 'ok' });
  assert.deepEqual(calls.at(-1), ['settings', '{"theme":"pink"}']);

  state.progress = rec.progress;
  setProgress('い', { stars: 1, lastScore: 50 });
  await tick();
  const sent = JSON.parse(calls.at(-1)[1]);
  assert.deepEqual(sent.entries['あ'], { learned: true, stars: 3, last_score: 74, favorite: true });
  assert.equal(sent.entries['い'].last_score, 50);
  assert.equal(localStorage.getItem('vl_progress'), null, 'host mode never writes local progress');

  assert.deepEqual(await vlBridgeResetProgress(), { status: 'ok' });
  assert.deepEqual({ ...state.progress }, {});
  assert.equal(learnedCount() + totalStars(), 0);
  setProgress('う', { learned: true });
  await tick();
  assert.deepEqual(Object.keys(JSON.parse(calls.at(-1)[1]).entries), ['う'], 'old records do not come back');
});

test('host mode failures', async () => {
  // A save that throws at once falls back to local storage.
  globalThis.vlInit = async () => '{}';
  globalThis.vlSaveProgress = () => { throw new Error('boom'); };
  assert.deepEqual(await vlBridgeSaveProgress({ 'あ': { learned: true } }), { status: 'ok' });
  assert.ok(localStorage.getItem('vl_progress'));

  // A rejected save resolves with an error reply instead of throwing.
  globalThis.vlSaveSettings = () => Promise.reject(new Error('gone'));
  const reply = await vlBridgeSaveSettings({ theme: 'dark' });
  assert.match(reply.error, /gone/);

  // vlInit throwing at once reads local storage.
  globalThis.vlInit = () => { throw new Error('no'); };
  localStorage.setItem('vl_theme', 'forest');
  assert.equal((await vlBridgeInit()).theme, 'forest');
});

test('unreadable init record holds back progress saves until a reset', async () => {
  const sent = [];
  globalThis.vlInit = async () => 'garbage';
  globalThis.vlSaveProgress = async (t) => { sent.push(t); return '{"status":"ok"}'; };
  globalThis.vlResetProgress = async () => '{"status":"ok"}';
  const rec = await vlBridgeInit();
  assert.deepEqual({ ...rec.progress }, {});
  assert.equal(rec.theme, 'velmora');
  const r = await vlBridgeSaveProgress({ 'あ': { learned: true } });
  assert.ok(r.error);
  assert.equal(sent.length, 0, 'the stored progress file is not overwritten');
  await vlBridgeResetProgress();
  await vlBridgeSaveProgress({ 'あ': { learned: true } });
  assert.equal(sent.length, 1);
});

test('vlBridgeWinMaximize passes the reply to its callback, promise or not', async () => {
  const got = [];
  vlBridgeWinMaximize((v) => got.push(v)); // no host: nothing happens
  globalThis.vlInit = async () => '{}';
  globalThis.vlWinMaximize = async () => 'maximized';
  vlBridgeWinMaximize((v) => got.push(v));
  await tick();
  globalThis.vlWinMaximize = () => 'restored';
  vlBridgeWinMaximize((v) => got.push(v));
  globalThis.vlWinMaximize = () => { throw new Error('x'); };
  vlBridgeWinMaximize((v) => got.push(v));
  assert.deepEqual(got, ['maximized', 'restored']);
});

// A stored key may be any text, "__proto__" included: it is an entry like
// any other, read, shown, changed and sent back.
test('a stored "__proto__" key is kept through every form', async () => {
  const hostText = '{"__proto__":{"learned":true,"stars":2,"last_score":70,"favorite":false},"あ":{"learned":false,"stars":1,"last_score":0,"favorite":true}}';
  const page = progressFromHost(JSON.parse(hostText));
  assert.equal(Object.getPrototypeOf(page), null);
  assert.deepEqual(Object.keys(page), ['__proto__', 'あ']);
  assert.equal(page['__proto__'].lastScore, 70);
  assert.deepEqual(JSON.parse(JSON.stringify(progressToHost(page))), JSON.parse(hostText));

  globalThis.localStorage = new MemoryStorage({ vl_progress: JSON.stringify({ entries: JSON.parse('{"__proto__":{"learned":true}}') }) });
  const local = (await vlBridgeInit()).progress;
  assert.deepEqual(Object.keys(local), ['__proto__']);

  const sent = [];
  globalThis.vlInit = async () => '{}';
  globalThis.vlSaveProgress = async (t) => { sent.push(JSON.parse(t)); return '{"status":"ok"}'; };
  state.progress = page;
  setProgress('__proto__', { favorite: true });
  await tick();
  assert.equal(Object.getPrototypeOf(state.progress), null);
  assert.equal(learnedCount(), 1);
  assert.deepEqual(Object.keys(sent[0].entries), ['__proto__', 'あ']);
  assert.deepEqual(sent[0].entries['__proto__'], { learned: true, stars: 2, last_score: 70, favorite: true });
});

// Every save's outcome reaches the application, failures included; nothing
// that was not stored is reported as saved.
test('save outcomes: host errors, full local storage, merged progress', async () => {
  const outcomes = [];
  onSaveOutcome((kind, reply) => outcomes.push([kind, reply]));
  try {
    globalThis.vlInit = async () => '{}';
    globalThis.vlSaveProgress = async () => '{"error":"cannot write /home/x/.velmora_language_progress.json: No space left on device"}';
    globalThis.vlSaveSettings = async () => '{"error":"cannot create /home/x/.velmora_language_config.json: Read-only file system"}';
    globalThis.vlResetProgress = async () => '{"error":"cannot write: No space left on device"}';
    assert.match((await vlBridgeSaveProgress({ 'あ': { learned: true } })).error, /No space left/);
    assert.match((await vlBridgeSaveSettings({ theme: 'dark' })).error, /Read-only/);
    assert.match((await vlBridgeResetProgress()).error, /No space left/);
    assert.deepEqual(outcomes.map(([kind, r]) => [kind, Boolean(r.error)]),
      [['progress', true], ['settings', true], ['progress', true]]);

    // Without the host: local storage that refuses the write is an error too.
    clearHost();
    globalThis.localStorage = { getItem: () => null, setItem() { throw new Error('QuotaExceededError'); }, removeItem() {} };
    outcomes.length = 0;
    assert.ok((await vlBridgeSaveProgress({ 'あ': { learned: true } })).error);
    assert.ok((await vlBridgeSaveSettings({ theme: 'dark' })).error);
    assert.deepEqual(outcomes.map(([kind, r]) => [kind, Boolean(r.error)]), [['progress', true], ['settings', true]]);

    // The host merged another copy's change: the page shows the merged map,
    // unless a newer save is under way.
    globalThis.localStorage = new MemoryStorage();
    globalThis.vlInit = async () => '{}';
    const replies = [];
    globalThis.vlSaveProgress = () => new Promise((resolve) => replies.push(resolve));
    state.progress = progressFromHost({ 'あ': { favorite: true } });
    const first = persistProgress();
    const second = persistProgress();
    await tick();
    const merged = (learned) => JSON.stringify({
      progress: { 'あ': { learned, stars: 0, last_score: 0, favorite: true } },
      review: { 'あ|read': learned ? '9 1 5 2 0 2 8 0 1' : '5 1 5 1 0 1 4 0 0' }, status: 'ok',
    });
    state.review = { 'い|read': '1 1 5 1 0 1 1 0 0' };
    replies[0](merged(false));
    await first;
    assert.equal(state.progress['あ'].learned, undefined, 'an older reply does not replace the page\'s newer map');
    assert.deepEqual(Object.keys(state.review), ['い|read'], 'nor its newer cards');
    replies[1](merged(true));
    await second;
    assert.equal(state.progress['あ'].learned, true);
    assert.equal(Object.getPrototypeOf(state.progress), null);
    // The merged cards replace the page's, in a map without a prototype.
    assert.deepEqual({ ...state.review }, { 'あ|read': '9 1 5 2 0 2 8 0 1' });
    assert.equal(Object.getPrototypeOf(state.review), null);
  } finally {
    onSaveOutcome(() => {});
  }
});
