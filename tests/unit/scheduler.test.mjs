// Review cards: stored text, grading through FSRS, today's queue, weak items,
// and the review member in the persistence client's page and host forms.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  cardId, splitCardId, encodeCard, decodeCard, newCard, gradeCard, gradeFromStars,
  buildQueue, cardStanding, weakest, Rating, State,
} from '../../ui/src/state/scheduler.js';
import { reviewFrom } from '../../ui/src/state/bridge.js';

const T0 = new Date('2026-12-18T08:00:00Z');
const later = (days) => new Date(T0.getTime() + days * 86400000);

test('card ids split at the last bar, whatever the item key holds', () => {
  for (const key of ['あ', 'vl:en:food:apple pie:', 'vl:fr:a|b:x:y']) {
    for (const skill of ['read', 'write', 'meaning', 'recall', 'listen']) {
      assert.deepEqual(splitCardId(cardId(key, skill)), { itemKey: key, skill });
    }
  }
});

test('a graded card survives its stored text, later fields kept', () => {
  const c = gradeCard(newCard(T0), Rating.Good, T0);
  const text = encodeCard(c);
  assert.match(text, /^\d+ [\d.]+ [\d.]+ 1 0 1 \d+ \d+ \d+$/);
  const back = decodeCard(text);
  for (const f of ['reps', 'lapses', 'state', 'learning_steps', 'scheduled_days']) assert.equal(back[f], c[f]);
  assert.equal(back.due.getTime(), Math.round(c.due.getTime() / 1000) * 1000);
  const newer = decodeCard(`${text} 7 future`);
  assert.equal(newer.extra, '7 future');
  assert.equal(encodeCard(gradeCard(newer, Rating.Good, later(1))).endsWith(' 7 future'), true);
  for (const bad of [undefined, '', 'x y z', '1 2 3 4 5', '1 2 3 4 5 9 0', '1 2 3 -1 0 1 0']) {
    assert.equal(decodeCard(bad), null, String(bad));
  }
});

test('a wrong answer comes back sooner than a right one', () => {
  let c = newCard(T0);
  for (let d = 0; d < 4; d++) c = gradeCard(c, Rating.Good, c.due > T0 ? c.due : T0);
  const at = c.due;
  const again = gradeCard(c, Rating.Again, at);
  const good = gradeCard(c, Rating.Good, at);
  const easy = gradeCard(c, Rating.Easy, at);
  assert.ok(again.due < good.due && good.due < easy.due);
  assert.equal(again.lapses, c.lapses + 1);
  assert.equal(again.state, State.Relearning);
});

test('stars of a tracing map to grades', () => {
  assert.deepEqual([0, 1, 2, 3].map(gradeFromStars), [Rating.Again, Rating.Again, Rating.Hard, Rating.Good]);
});

test('the queue puts due cards first (most overdue, then most lapses) and limits new ones', () => {
  const mk = (dueDays, lapses, state = 2) => {
    const c = { ...newCard(later(dueDays)), state, reps: 3, lapses, stability: 3, difficulty: 5, last_review: later(-5) };
    return encodeCard(c);
  };
  const cards = { 'a|read': mk(-2, 0), 'b|read': mk(-1, 0), 'c|read': mk(-1, 4), 'd|read': mk(3, 9), 'e|read': mk(-9, 0, 0) };
  const ids = ['n1|read', 'a|read', 'b|read', 'c|read', 'd|read', 'n2|read', 'e|read', 'n3|read'];
  assert.deepEqual(buildQueue(ids, cards, T0, 2), { due: ['a|read', 'c|read', 'b|read'], fresh: ['n1|read', 'n2|read'] });
  assert.deepEqual(buildQueue(ids, cards, T0, 0).fresh, []);
  assert.deepEqual(buildQueue(ids, cards, later(5), 9).due, ['a|read', 'c|read', 'b|read', 'd|read']);
});

test('standing for the overview and the weakest cards', () => {
  const fresh = newCard(T0);
  const learning = gradeCard(fresh, Rating.Good, T0);
  assert.equal(cardStanding(null, T0), 'new');
  assert.equal(cardStanding(learning, T0), 'learning');
  assert.equal(cardStanding(learning, later(1)), 'due');
  let known = fresh;
  for (let i = 0; i < 3; i++) known = gradeCard(known, Rating.Easy, known.due > T0 ? known.due : T0);
  assert.equal(cardStanding(known, new Date(known.last_review.getTime() + 1000)), 'known');
  const lapse = (n) => encodeCard({ ...known, lapses: n });
  const cards = { '@new': '2026-12-18 3', 'x|read': lapse(1), 'y|read': lapse(5), 'z|read': lapse(0), 'w|write': lapse(2) };
  assert.deepEqual(weakest(cards, 2), ['y|read', 'w|write']);
});

test('the review member reads as nothing reviewed when missing or out of shape', () => {
  // Maps without a prototype: a card id such as "__proto__" is a plain key.
  const plain = (m) => ({ ...m });
  assert.deepEqual(plain(reviewFrom(undefined)), {});
  assert.deepEqual(plain(reviewFrom([1, 2])), {});
  assert.deepEqual(plain(reviewFrom({ 'a|read': '1 2 3 1 0 1 0 0 0', bad: 3, '@limit': '5' })),
    { 'a|read': '1 2 3 1 0 1 0 0 0', '@limit': '5' });
  const odd = reviewFrom(JSON.parse('{"__proto__": "1 2 3 1 0 1 0 0 0", "constructor|read": "x"}'));
  assert.equal(Object.getPrototypeOf(odd), null);
  assert.deepEqual(Object.keys(odd).sort(), ['__proto__', 'constructor|read']);
});
