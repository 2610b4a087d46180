// The vocabulary listening view's play-all in the real program: the page asks
// the host for each word, the host fetches it from the local speech fixture
// server, the page plays it to its end and only then asks for the next word;
// the indicator's "توقف" ends the run.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { launchApp, findWindow, clickAt, tempHome, skipWithoutDisplay, ROOT } from './harness.mjs';
import { openApp } from '../e2e/browser.mjs';
import { silentMp3 } from '../e2e/speech-mp3.mjs';
import EN from '../../ui/content/en.json' with { type: 'json' };

// GStreamer's fake audio sink stands in for the missing sound card (it keeps
// time like a real one).
const SOUNDLESS = { GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX' };
const CLIP_FRAMES = 40; // about 1.04 s of silence

// The local speech endpoint: tests/host/fixture_server.mjs answering every
// speech request with the clip; each request is logged with its arrival time.
async function speechFixture(clipFile) {
  const routes = { '/translate_tts': { bodyFile: clipFile, headers: { 'content-type': 'audio/mpeg' } } };
  const child = spawn(process.execPath, [join(ROOT, 'tests', 'host', 'fixture_server.mjs'), JSON.stringify(routes)],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const requests = [];
  let resolvePort;
  const port = new Promise((r) => { resolvePort = r; });
  createInterface({ input: child.stdout }).on('line', (line) => {
    if (line.startsWith('PORT ')) resolvePort(Number(line.slice(5)));
    if (line.startsWith('REQ ')) {
      const url = new URL(JSON.parse(line.slice(4)).url, 'http://x');
      requests.push({ text: url.searchParams.get('q'), at: Date.now() });
    }
  });
  return { url: `http://127.0.0.1:${await port}`, requests, close: () => child.stdin.end() };
}

// Where the controls are: the same document laid out by Chromium at the
// window's size (the app's page fills its frameless 1280 × 860 window).
async function controlCentres() {
  const { page, close } = await openApp({ storage: { vl_learning_lang: 'en', vl_audio_mode: 'web' } });
  try {
    const centre = async (sel) => {
      const b = await page.locator(sel).boundingBox();
      return { x: Math.round(b.x + b.width / 2), y: Math.round(b.y + b.height / 2) };
    };
    const tab = await centre('.tab-btn[data-tab="audio"]');
    await page.click('.tab-btn[data-tab="audio"]');
    const playAll = await centre('#vl-audio-play-all');
    await page.click('#vl-audio-play-all');
    const stop = await centre('#vl-audio-stop');
    return { tab, playAll, stop };
  } finally { await close(); }
}

const waitUntil = async (what, cond, ms = 30000) => {
  const end = Date.now() + ms;
  while (!cond()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${typeof what === 'function' ? what() : what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
};

test('play-all in English plays the words in order through the host and stops on "توقف"', { skip: skipWithoutDisplay, timeout: 240000 }, async () => {
  const at = await controlCentres();
  const home = tempHome();
  const clip = join(home, 'clip.mp3');
  writeFileSync(clip, silentMp3(CLIP_FRAMES));
  writeFileSync(join(home, '.velmora_language_config.json'), '{"theme":"velmora","audio_mode":"server","learning_lang":"en"}');
  const server = await speechFixture(clip);
  const app = launchApp({ home, env: { ...SOUNDLESS, VELMORA_TTS_URL: server.url } });
  try {
    // The automatic update check comes 3 s after start-up has finished (the
    // bound is generous for a machine that others load too).
    await app.waitFor(/bridge: vlCheckUpdate\n/, 90000);
    const win = findWindow('Velmora Language');
    assert.ok(win, 'the app window');
    clickAt(win, at.tab.x, at.tab.y);
    await new Promise((r) => setTimeout(r, 3000)); // 836 rows to lay out
    clickAt(win, at.playAll.x, at.playAll.y);
    await waitUntil(() => `three words; asked: ${JSON.stringify(server.requests)}; app:\n${app.output}`, () => server.requests.length >= 3, 60000);
    clickAt(win, at.stop.x, at.stop.y);
    const atStop = server.requests.length;
    await new Promise((r) => setTimeout(r, 4000));

    const words = EN.categories[0].words.map((w) => w.word);
    const asked = server.requests.map((r) => r.text);
    assert.deepEqual(asked, words.slice(0, asked.length), 'the first category, word by word');
    assert.ok(asked.length <= atStop + 1, `the run ended at "توقف" (${atStop} asked then, ${asked.length} in all)`);
    // Each word is asked for only after the one before has played to its
    // end: at least the clip's length apart (browser speech instead of the
    // host's audio would move on at once).
    const clipMs = CLIP_FRAMES * 26;
    for (let i = 1; i < Math.min(asked.length, 3); i += 1) {
      const gap = server.requests[i].at - server.requests[i - 1].at;
      assert.ok(gap >= clipMs, `word ${i + 1} came ${gap} ms after word ${i}`);
    }
    assert.doesNotMatch(app.output, /crashed|Segmentation/);
  } finally {
    app.kill('SIGTERM');
    server.close();
  }
  assert.equal(await app.exited, 0);
});
