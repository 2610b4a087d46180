// High-quality speech and the one routing function every audio button calls.
// In audio mode "server" the host fetches synthesized audio (vlFetchTTS); the
// page keeps recent audio in a small cache, shares one fetch between requests
// for the same text, waits a bounded time for the host and falls back to
// browser speech whenever no audio can be played.
import { state } from '../state/state.js';
import { speak, aborted } from './browser-speech.js';
import { playClip, stopClip, clipPlaying } from './player.js';
import { showToast } from '../widgets/toast.js';

export const TTS_CACHE_LIMIT = 80;
// The host gives up on a speech server after 3.5 s without an answer and
// 10 s in all; this is the page's backstop should no result come at all.
export const TTS_RESULT_TIMEOUT_MS = 11000;
// When the high-quality voice fails, a short note says the system's voice
// speaks instead: at most once in this long, not on every tap.
export const FALLBACK_NOTE_INTERVAL_MS = 60000;
let lastFallbackNote = -Infinity;
function noteFallback() {
  const now = Date.now();
  if (now - lastFallbackNote < FALLBACK_NOTE_INTERVAL_MS) return;
  lastFallbackNote = now;
  showToast('صدای باکیفیت در دسترس نیست؛ با صدای سیستم پخش شد.', 'info', 'High-quality voice unavailable — using the system voice.');
}
export const DEFAULT_PLAYBACK_RATE = 0.9;

const g = globalThis;

// key → { dataUrl, ts }; insertion order breaks ties of ts.
export const ttsAudioCache = {};
// key → promise of a data URL or null, while the host is fetching it.
export const ttsInflight = {};
// The audio element while a clip plays in it, else null.
export let ttsCurrentAudioEl = null;

function notify(fn, arg) {
  if (typeof fn !== 'function') return;
  try {
    fn(arg);
  } catch (err) {
    console.error('speech callback:', err);
  }
}

// The host's results are matched to waiting fetches by request id
// (published as window.__vlTTSCallbacks).
export const ttsCallbacks = {};
const callbacks = ttsCallbacks;

function normLang(lang) {
  return lang === 'ja' || lang === 'en' || lang === 'fr' ? lang : 'ja';
}

// The rate is not part of the key: one audio serves every speed.
export function ttsCacheKey(text, _speed) {
  return `${text}__tts`;
}

export function ttsCacheEvict() {
  const keys = Object.keys(ttsAudioCache);
  if (keys.length < TTS_CACHE_LIMIT) return;
  let oldest = null;
  for (const key of keys) {
    if (oldest === null || ttsAudioCache[key].ts < ttsAudioCache[oldest].ts) oldest = key;
  }
  delete ttsAudioCache[oldest];
}

// Stops the high-quality audio playing now, if any. Its caller hears
// onerror({ error: 'interrupted' }), as with a cut-off browser utterance, so
// a chain of utterances never waits for an end that cannot come.
export function stopCurrentAudio() {
  stopClip();
}

// The host's delivery: window.__vlTTSResult(reqId, b64). Unknown ids (timed
// out, or never registered) are ignored.
export function ttsResult(reqId, b64) {
  const complete = callbacks[reqId];
  if (!complete) return;
  delete callbacks[reqId];
  complete(typeof b64 === 'string' ? b64 : '');
}

function hasHostFetch() {
  return typeof g.vlFetchTTS === 'function';
}

// Asks the host for `text`; settles with the audio text or '' (never rejects).
function fetchFromHost(text, lang) {
  const reply = g.vlFetchTTS(text, lang); // may throw: the caller falls back
  return new Promise((resolve) => {
    Promise.resolve(reply).then((id) => {
      if (typeof id !== 'string' || !id) {
        resolve('');
        return;
      }
      callbacks[id] = resolve;
      setTimeout(() => {
        if (callbacks[id] === resolve) {
          delete callbacks[id];
          resolve('');
        }
      }, TTS_RESULT_TIMEOUT_MS);
    }, () => resolve(''));
  });
}

// Plays a clip through the page's one audio element (player.js), which lets
// go of the clip's media pipeline when it ends, fails or is cut off. A clip
// that cannot be played is spoken by browser speech instead.
function playDataUrl(dataUrl, text, opts) {
  const rate = typeof opts.rate === 'number' && opts.rate > 0 ? opts.rate : DEFAULT_PLAYBACK_RATE;
  playClip(dataUrl, rate, {
    onplay: () => {
      ttsCurrentAudioEl = clipPlaying();
      notify(opts.onstart);
    },
    onended: () => {
      ttsCurrentAudioEl = clipPlaying();
      notify(opts.onend);
    },
    onstopped: () => {
      ttsCurrentAudioEl = clipPlaying();
      notify(opts.onerror, { error: 'interrupted' });
    },
    onfailed: (why) => {
      ttsCurrentAudioEl = clipPlaying();
      console.warn('audio playback failed:', why);
      if (!aborted(opts)) speak(text, opts);
    },
  });
  ttsCurrentAudioEl = clipPlaying();
}

export function speakHighQuality(text, opts = {}) {
  if (!hasHostFetch()) {
    speak(text, opts);
    return;
  }
  const lang = normLang(opts.lang || state.learningLang || 'ja');
  const key = `${lang}:${ttsCacheKey(text, opts.rate)}`;
  stopCurrentAudio();

  const hit = ttsAudioCache[key];
  if (hit) {
    hit.ts = Date.now();
    playDataUrl(hit.dataUrl, text, opts);
    return;
  }
  const settle = (dataUrl) => {
    if (aborted(opts)) return;
    if (dataUrl) {
      playDataUrl(dataUrl, text, opts);
    } else {
      noteFallback();
      speak(text, opts);
    }
  };
  if (ttsInflight[key]) {
    ttsInflight[key].then(settle);
    return;
  }
  let pending;
  try {
    pending = fetchFromHost(text, lang);
  } catch (err) {
    console.error('vlFetchTTS:', err);
    speak(text, opts);
    return;
  }
  const inflight = pending.then((b64) => {
    delete ttsInflight[key];
    if (!b64) return null;
    const dataUrl = `data:audio/mpeg;base64,${b64}`;
    ttsCacheEvict();
    ttsAudioCache[key] = { dataUrl, ts: Date.now() };
    return dataUrl;
  });
  ttsInflight[key] = inflight;
  inflight.then(settle);
}

// Every audio button of the page ends here (also the page global speakChar).
export function playAudio(text, opts) {
  const o = opts || {};
  if (!o.lang) o.lang = state.learningLang || 'ja';
  if (state.audioMode === 'web') speak(text, o);
  else speakHighQuality(text, o);
}
