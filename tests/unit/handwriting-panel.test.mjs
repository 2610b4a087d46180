// The tracing panel (see handwriting-panel.mjs): for all 92 kana and ten
// words, synthetic traces from the medians with a fixed seed must be judged
// as a teacher would: a faithful trace 3 stars; any stroke drawn backwards
// at most 2 stars and that stroke named; two strokes swapped at most 2; the
// whole trace shifted by a tenth of the box 1 or 2; a scribble over the box
// 0; a dot or a tap no score at all.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { panelItems, runItem, checkItem, PANEL_WORDS } from './handwriting-panel.mjs';

test('the tracing panel: every kana and ten words judged as required', () => {
  const items = panelItems();
  assert.equal(items.length, 92 + PANEL_WORDS.length);
  const failures = [];
  for (const item of items) {
    for (const f of checkItem(item, runItem(item))) failures.push(`${item.name}: ${f}`);
  }
  assert.deepEqual(failures, []);
});
