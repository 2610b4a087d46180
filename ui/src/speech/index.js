// Speech: browser speech, the high-quality client and the routing between them.
import { startVoiceLoading } from './browser-speech.js';
import { playAudio, ttsResult, ttsCallbacks } from './high-quality.js';

export {
  speak, speakWestern, pickJapaneseVoice, checkStartupJapaneseVoice, showInstallJapaneseVoiceToast,
  startVoiceLoading, ttsSupported,
} from './browser-speech.js';
export {
  playAudio, speakHighQuality, ttsCacheKey, ttsCacheEvict, stopCurrentAudio, ttsAudioCache, ttsInflight,
  ttsCurrentAudioEl, TTS_CACHE_LIMIT,
} from './high-quality.js';

// Publishes what the host and the views' inline handlers call by name, and
// starts probing for voices (they may load late).
export function installSpeechGlobals() {
  const g = globalThis;
  g.speakChar = playAudio;
  g.__vlTTSCallbacks = ttsCallbacks;
  g.__vlTTSResult = ttsResult;
  startVoiceLoading();
}
