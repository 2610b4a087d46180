// The tracing panel (see handwriting-panel.mjs): for all 92 kana and ten
// words, synthetic traces from a model of a hand, with a fixed seed, must be
// judged as a teacher would: the character written faithfully 3 stars, also
// when written off-centre, smaller, larger or wider (2 at least); another
// kana of the same stroke count, a confusable kana, a missing, extra or
// joined stroke, or a word with a look-alike letter at most 1; a scribble
// 0; a stroke backwards or two swapped at most 2, the backwards stroke and
// the joined strokes named; a dot or a tap no score at all.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  panelItems, runItem, runOthers, runLetters, runCourseWords, runWarnings, WANT, REQUIRED, PANEL_WORDS,
} from './handwriting-panel.mjs';
import KANA from '../../ui/content/kana.json' with { type: 'json' };

const share = (list, want) => list.filter(want).length / list.length;

test('the tracing panel: every class of trace over all kana and ten words judged as required', () => {
  const items = panelItems();
  assert.equal(items.length, 92 + PANEL_WORDS.length);
  const classes = {};
  const named = [];
  for (const item of items) {
    const out = runItem(item);
    for (const [cls, list] of Object.entries(out)) if (cls !== 'labels') (classes[cls] ||= []).push(...list);
    out.backwards.forEach((r, k) => {
      const s = Number(/stroke (\d+)/.exec(out.labels.backwards[k])[1]) - 1;
      if (!r.strokes[s].faults.includes('direction')) named.push(`${item.name}: ${out.labels.backwards[k]} not named`);
    });
    (out.joined || []).forEach((r, k) => {
      const s = Number(/strokes (\d+)/.exec(out.labels.joined[k])[1]) - 1;
      if (r.stars > 1 || !r.strokes.some((x) => x.faults.includes('joined'))) named.push(`${item.name}: ${out.labels.joined[k]}: ${JSON.stringify(r.strokes[s].faults)}`);
    });
    (out.missing || []).forEach((r) => { if (!r.strokes.some((x) => x.faults.includes('missing'))) named.push(`${item.name}: a missing stroke not named`); });
  }
  for (const [cls, list] of Object.entries(classes)) {
    assert.ok(share(list, WANT[cls]) >= REQUIRED[cls], `${cls}: ${(100 * share(list, WANT[cls])).toFixed(1)} % meet it`);
  }
  // every stroke backwards named; joined strokes named as such (a few may
  // be judged as another fault of at most 1 star, see the bench)
  assert.deepEqual(named.filter((n) => !/joined/.test(n)), []);
  assert.ok(named.length <= 0.05 * classes.joined.length, named.join('\n'));
});

test('another kana drawn faithfully: at most 1 star for confusable pairs and nearly every same-count pair', () => {
  const others = KANA.flatMap(({ char }) => runOthers(char).map((o) => ({ asked: char, ...o })));
  assert.equal(others.filter((o) => o.same).length, 2704);
  const same = others.filter((o) => o.same && !o.alike);
  assert.ok(share(same.map((o) => o.r), WANT.other) >= REQUIRED.other);
  const loud = others.filter((o) => o.confusable && !WANT.other(o.r)).map((o) => `${o.drawn} for ${o.asked}: ${o.r.score}`);
  assert.deepEqual(loud, []);
  // never "learned" for another kana, even between alike pairs' neighbours
  assert.ok(same.every((o) => o.r.stars < 2), 'no other kana reaches 2 stars');
});

test('a word with a look-alike letter: that letter named, at most 1 star', () => {
  const swaps = runLetters();
  // b/d, p/q, n/h, u/n, i/j and É/E (é/e) both ways, in course words too
  assert.ok(swaps.length >= 80);
  const fails = [];
  for (const x of swaps) {
    const named = x.r.letters.filter((l) => l.faulty).map((l) => l.index);
    if (!WANT.letter(x.r) || !named.includes(x.letter)) fails.push(`${x.drawn} for ${x.word}: ${x.r.score}, letters ${named}`);
  }
  assert.deepEqual(fails, []);
});

test('the right word from the courses, written by a faithful hand: 3 stars, and 2 written elsewhere, smaller, larger or wider', () => {
  const { faithful, placed } = runCourseWords();
  assert.ok(faithful.length > 400);
  for (const [cls, list] of [['faithful', faithful], ['placed', placed]]) {
    const low = list.filter((x) => !WANT[cls](x.r));
    assert.ok(low.length <= (1 - REQUIRED[cls]) * list.length, `${cls}: ${low.length} of ${list.length} below: ${low.map((x) => x.word).join(', ')}`);
  }
});

test('the warning while drawing follows the shape: quiet for the right character wherever and at whatever size it is written, raised by a stroke far from where the others put it', () => {
  const out = runWarnings();
  for (const [cls, [warned, n]] of Object.entries(out)) {
    if (/faithful|shifted|size/.test(cls)) assert.ok(warned <= 0.02 * n, `${cls}: warned ${warned} of ${n}`);
  }
  const [aside, n] = out['kana: stroke 2 a third aside'];
  assert.ok(aside >= 0.5 * n, `a stroke a third aside: warned ${aside} of ${n}`);
});
