// Speech playback gives back what it takes: fifty clips played through the
// real window (English play-all, the host fetching each word from a local
// speech server on 127.0.0.1) leave the web process with the descriptors it
// had before them. Each clip used to keep its media pipeline, about three
// Unix sockets, until the web process ran out of descriptors.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import {
  launchApp, findWindow, clickAt, tempHome, skipWithoutDisplay, ROOT, webProcessOf, fdCount,
} from './harness.mjs';
import { openApp } from '../e2e/browser.mjs';
import { silentMp3 } from '../e2e/speech-mp3.mjs';

// GStreamer's fake audio sink stands in for the missing sound card (it keeps
// time like a real one).
const SOUNDLESS = { GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX' };
const CLIP_FRAMES = 12; // about 0.3 s of silence: fifty clips in well under a minute
const WARM_UP = 5;
const CLIPS = 50;

// The local speech endpoint (tests/host/fixture_server.mjs): every request
// gets the clip; the requested words are counted.
async function speechFixture(clipFile) {
  const routes = { '/translate_tts': { bodyFile: clipFile, headers: { 'content-type': 'audio/mpeg' } } };
  const child = spawn(process.execPath, [join(ROOT, 'tests', 'host', 'fixture_server.mjs'), JSON.stringify(routes)],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const requests = [];
  let resolvePort;
  const port = new Promise((r) => { resolvePort = r; });
  createInterface({ input: child.stdout }).on('line', (line) => {
    if (line.startsWith('PORT ')) resolvePort(Number(line.slice(5)));
    if (line.startsWith('REQ ')) requests.push(new URL(JSON.parse(line.slice(4)).url, 'http://x').searchParams.get('q'));
  });
  return { url: `http://127.0.0.1:${await port}`, requests, close: () => child.stdin.end() };
}

// Where the controls are: the same document laid out by Chromium at the
// window's size.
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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const waitUntil = async (what, cond, ms = 60000) => {
  const end = Date.now() + ms;
  while (!cond()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${typeof what === 'function' ? what() : what}`);
    await sleep(50);
  }
};

// The web process's descriptors once playback has stopped and settled: the
// count is read until it stays the same for two seconds.
async function settledFds(pid) {
  let last = fdCount(pid);
  let since = Date.now();
  const end = Date.now() + 20000;
  while (Date.now() - since < 2000 && Date.now() < end) {
    await sleep(250);
    const now = fdCount(pid);
    if (now !== last) {
      last = now;
      since = Date.now();
    }
  }
  return last;
}

test('fifty clips through the real window leave the web process with the descriptors it had', { skip: skipWithoutDisplay, timeout: 300000 }, async () => {
  const at = await controlCentres();
  const home = tempHome();
  const clip = join(home, 'clip.mp3');
  writeFileSync(clip, silentMp3(CLIP_FRAMES));
  writeFileSync(join(home, '.velmora_language_config.json'), '{"theme":"velmora","audio_mode":"server","learning_lang":"en"}');
  const server = await speechFixture(clip);
  const app = launchApp({ home, env: { ...SOUNDLESS, VELMORA_TTS_URL: server.url } });
  try {
    await app.waitFor(/bridge: vlCheckUpdate\n/, 90000);
    const win = findWindow('Velmora Language');
    assert.ok(win, 'the app window');
    const web = webProcessOf(app.child.pid);
    assert.ok(web, 'the web process');
    clickAt(win, at.tab.x, at.tab.y);
    await sleep(3000); // 836 rows to lay out

    // A few clips first: the first playback loads the media framework once.
    clickAt(win, at.playAll.x, at.playAll.y);
    await waitUntil(() => `${WARM_UP} words; asked: ${server.requests.length}; app:\n${app.output}`,
      () => server.requests.length >= WARM_UP + 1);
    clickAt(win, at.stop.x, at.stop.y);
    const before = await settledFds(web.pid);

    // Play-all starts again at the first word: the clips played so far come
    // from the page's cache, the rest from the server.
    const asked = server.requests.length;
    clickAt(win, at.playAll.x, at.playAll.y);
    await waitUntil(() => `${CLIPS} clips; asked: ${server.requests.length}; app:\n${app.output}`,
      () => server.requests.length >= CLIPS + 1, 180000);
    clickAt(win, at.stop.x, at.stop.y);
    const after = await settledFds(web.pid);

    assert.ok(server.requests.length - asked + WARM_UP >= CLIPS, 'fifty clips played');
    assert.equal(webProcessOf(app.child.pid)?.pid, web.pid, `the same web process all along; app:\n${app.output}`);
    assert.equal(after, before, `descriptors of the web process before and after ${CLIPS} clips`);
    assert.doesNotMatch(app.output, /crashed|Segmentation/);
  } finally {
    app.kill('SIGTERM');
    server.close();
  }
  assert.equal(await app.exited, 0);
});
