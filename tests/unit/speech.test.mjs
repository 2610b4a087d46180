// Cache bookkeeping of the high-quality speech client (no browser needed).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ttsAudioCache, ttsCacheEvict, ttsCacheKey, TTS_CACHE_LIMIT } from '../../ui/src/speech/high-quality.js';

test('eviction: room below the limit, then the oldest use; equal times go by insertion', () => {
  const fill = (entries) => {
    for (const k of Object.keys(ttsAudioCache)) delete ttsAudioCache[k];
    for (const [k, ts] of entries) ttsAudioCache[k] = { dataUrl: `data:${k}`, ts };
  };
  fill(Array.from({ length: TTS_CACHE_LIMIT - 1 }, (_, i) => [`k${i}`, 5]));
  ttsCacheEvict();
  assert.equal(Object.keys(ttsAudioCache).length, TTS_CACHE_LIMIT - 1, 'below the limit nothing goes');

  fill([['first', 7], ['second', 3], ['third', 3], ...Array.from({ length: TTS_CACHE_LIMIT - 3 }, (_, i) => [`k${i}`, 9])]);
  ttsCacheEvict();
  assert.deepEqual(Object.keys(ttsAudioCache).slice(0, 2), ['first', 'third'], 'of the two oldest, the one added first');
  assert.equal(Object.keys(ttsAudioCache).length, TTS_CACHE_LIMIT - 1);
});

test('the cache key ignores the speed', () => {
  assert.equal(ttsCacheKey('ねこ', 0.6), ttsCacheKey('ねこ', 1.2));
  assert.equal(ttsCacheKey('ねこ'), 'ねこ__tts');
});
