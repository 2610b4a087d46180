// The kana listening view's markup is written twice: in the skeleton, which
// the page starts with, and in the copy the view puts back after the
// vocabulary view has replaced it. Both must stay the same.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { JAA_AUDIO_VIEW_HTML } from '../../ui/src/views/kana/listening.js';

test('the skeleton\'s audio tab holds exactly the kana listening markup the view restores', () => {
  const skeleton = readFileSync(new URL('../../ui/index.html', import.meta.url), 'utf8');
  const section = skeleton.match(/<section id="view-audio" class="view">([\s\S]*?)\n {4}<\/section>/);
  assert.ok(section, 'the audio tab in the skeleton');
  const norm = (html) => html.replace(/\s+/g, ' ').trim();
  assert.equal(norm(section[1]), norm(JAA_AUDIO_VIEW_HTML));
});
