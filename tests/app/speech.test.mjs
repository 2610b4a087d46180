// Speech end to end in a real WebKitGTK window: the page's speech code asks
// the host (vlFetchTTS), the host's speech service fetches from a local HTTP
// server, and the audio comes back to the page and starts playing. Runs on
// the test host build/host/tests/host/speech_host (the real window, bridge
// and speech service around a test document), because the app's own page
// offers no way to observe playback from outside.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as esbuild from 'esbuild';
import { launchApp, tempHome, hasDisplay, ROOT } from './harness.mjs';
import { silentMp3 } from '../e2e/speech-mp3.mjs';

const SPEECH_HOST = join(ROOT, 'build', 'host', 'tests', 'host', 'speech_host');
// The test machines have no sound card: GStreamer's fake audio sink (it keeps
// time like a real one) stands in for it, ahead of sinks that cannot open a
// device.
// Playback here stays at rate 1: on such a machine WebKitGTK's web process
// now and then crashes when a rate other than 1 is set (the rate itself is
// tested in Chromium, tests/e2e/speech.test.mjs).
const SOUNDLESS = { GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX' };
const skip = hasDisplay() && existsSync(SPEECH_HOST) ? false : 'needs a display and the built test host (run scripts/test.sh)';

let bundle;
before(async () => {
  if (skip) return;
  const out = await esbuild.build({
    stdin: {
      contents: `
        import { installSpeechGlobals, playAudio } from './ui/src/speech/index.js';
        import { state } from './ui/src/state/state.js';
        installSpeechGlobals();
        window.T = { playAudio, state };`,
      resolveDir: ROOT,
    },
    bundle: true, format: 'iife', write: false,
  });
  bundle = out.outputFiles[0].text;
});

// A local speech endpoint; `answer(req, res)` decides per request.
async function speechServer(answer) {
  const requests = [];
  const server = http.createServer((req, res) => {
    requests.push({ url: req.url, ua: req.headers['user-agent'] });
    answer(req, res);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return { requests, url: `http://127.0.0.1:${server.address().port}`, close: () => server.closeAllConnections() || server.close() };
}

function testDocument(home, script) {
  const path = join(home, 'speech.html');
  writeFileSync(path, `<!DOCTYPE html><meta charset="utf-8"><body><div id="toast-container"></div>
    <script>${bundle.replace(/<\/script/g, '<\\/script')}</script>
    <script>
      const done = (v) => vlTestDone(JSON.stringify(v));
      // Browser speech would mean the host's audio never played.
      if (window.speechSynthesis) speechSynthesis.speak = () => done({ ok: false, why: 'fell back to browser speech' });
      T.state.audioMode = 'server';
      ${script}
    </script>`);
  return path;
}

test('a speech request travels page → host → HTTP server → page and starts playing', { skip, timeout: 60000 }, async () => {
  const mp3 = silentMp3(40);
  const server = await speechServer((req, res) => {
    res.writeHead(200, { 'content-type': 'audio/mpeg', 'content-length': mp3.length });
    res.end(mp3);
  });
  const home = tempHome();
  const doc = testDocument(home, `
    const events = [];
    document.addEventListener('playing', (e) => {
      const el = e.target;
      done({ ok: true, events: [...events, 'playing'], src: el.src, rate: el.playbackRate, inBody: el.parentNode === document.body });
    }, true);
    T.playAudio('こんにちは', { lang: 'ja', rate: 1, onstart: () => events.push('start'), onerror: (e) => done({ ok: false, why: 'onerror ' + e }) });
  `);
  const app = launchApp({ home, binary: SPEECH_HOST, args: [doc], env: { ...SOUNDLESS, VELMORA_TTS_URL: server.url } });
  const code = await app.exited;
  server.close();
  assert.equal(code, 0, app.output);
  const verdict = JSON.parse(app.output.split('\n').find((l) => l.startsWith('{')));
  assert.deepEqual(verdict, {
    ok: true, events: ['start', 'playing'], src: `data:audio/mpeg;base64,${mp3.toString('base64')}`, rate: 1, inBody: true,
  });
  assert.deepEqual(server.requests, [{
    url: '/translate_tts?ie=UTF-8&q=%E3%81%93%E3%82%93%E3%81%AB%E3%81%A1%E3%81%AF&tl=ja&client=tw-ob',
    ua: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36',
  }]);
});

test('closing the window with requests in flight ends the process at once with status 0', { skip, timeout: 60000 }, async () => {
  const server = await speechServer(() => {}); // never answers
  const home = tempHome();
  const doc = testDocument(home, `
    for (let i = 0; i < 30; i += 1) T.playAudio('word ' + i, { lang: 'en' });
    setTimeout(() => done({ ok: true }), 500);
  `);
  const app = launchApp({ home, binary: SPEECH_HOST, args: [doc], env: { ...SOUNDLESS, VELMORA_TTS_URL: server.url } });
  await app.waitFor(/"ok":true/);
  const closedAt = Date.now();
  const code = await app.exited;
  const took = Date.now() - closedAt;
  server.close();
  assert.equal(code, 0, app.output);
  assert.ok(took < 3000, `exit took ${took} ms`);
  assert.equal(server.requests.length, 4, 'four requests at a time, the rest wait in the pool');
  assert.doesNotMatch(app.output, /vlFetchTTS:|abort|terminate|Segmentation|crashed/);
});
