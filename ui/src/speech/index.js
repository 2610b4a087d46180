// The speech layer (speech/), above state/ and widgets/: browser speech, the
// high-quality client and the routing between them.
import { startVoiceLoading, cancelSpeech } from './browser-speech.js';
import { playAudio, ttsResult, ttsCallbacks, stopCurrentAudio } from './high-quality.js';

export {
  speak, speakWestern, pickJapaneseVoice, checkStartupJapaneseVoice, showInstallJapaneseVoiceToast,
  startVoiceLoading, startVoiceProbing, ttsSupported, cancelSpeech,
} from './browser-speech.js';
export {
  playAudio, speakHighQuality, ttsCacheKey, ttsCacheEvict, stopCurrentAudio, ttsAudioCache, ttsInflight,
  ttsCurrentAudioEl, TTS_CACHE_LIMIT,
} from './high-quality.js';

// Stops the current playback: the high-quality clip is cut off (the audio
// element lets go of it) and the browser's speech synthesis is cancelled.
export function stopPlayback() {
  stopCurrentAudio();
  cancelSpeech();
}

// Publishes what the host and the views' inline handlers call by name, and
// starts probing for voices (they may load late) unless `probeVoices` is
// false: the page starts that itself once the home view is on screen
// (startVoiceProbing).
export function installSpeechGlobals({ probeVoices = true } = {}) {
  const g = globalThis;
  g.speakChar = playAudio;
  g.__vlTTSCallbacks = ttsCallbacks;
  g.__vlTTSResult = ttsResult;
  startVoiceLoading({ probe: probeVoices });
}
