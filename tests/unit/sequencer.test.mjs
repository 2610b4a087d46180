// The listening views' run of entries, driven by a fake player on a fake clock.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startSequence, currentSequence } from '../../ui/src/views/sequencer.js';

// A clock whose timers fire only when advanced.
function fakeClock() {
  let now = 0;
  let seq = 0;
  const pending = new Map();
  return {
    get now() { return now; },
    timers: {
      set: (fn, ms) => { seq += 1; pending.set(seq, { fn, at: now + ms }); return seq; },
      clear: (id) => { pending.delete(id); },
    },
    advance(ms) {
      const end = now + ms;
      for (;;) {
        let next = null;
        for (const [id, t] of pending) if (t.at <= end && (!next || t.at < next[1].at)) next = [id, t];
        if (!next) break;
        pending.delete(next[0]);
        now = next[1].at;
        next[1].fn();
      }
      now = end;
    },
  };
}

// A player that answers each entry 100 ms after it was asked, as scripted:
// 'end', 'error', 'twice' (onend, then onend and onerror again), 'throw'
// (fails while being asked) or 'silent' (never answers).
function fakePlayer(clock, script) {
  const log = [];
  const calls = [];
  const speak = (item, cb) => {
    log.push(`${item}@${clock.now}`);
    calls.push(cb);
    const how = script[item] || 'end';
    if (how === 'throw') throw new Error('no voice');
    if (how === 'silent') return;
    clock.timers.set(() => {
      if (how === 'error') cb.onerror({ error: 'synthesis-failed' });
      else cb.onend();
      if (how === 'twice') { cb.onend(); cb.onerror({ error: 'late' }); }
    }, 100);
  };
  return { speak, log, calls };
}

test('each entry waits for its answer: the pause after an end or an error, failures skipped, extra answers ignored', () => {
  const cases = [
    { script: {}, log: ['a@0', 'b@550', 'c@1100'], doneAt: 1650 },
    { script: { b: 'error' }, log: ['a@0', 'b@550', 'c@950'], doneAt: 1500 },
    { script: { a: 'twice' }, log: ['a@0', 'b@550', 'c@1100'], doneAt: 1650 },
    { script: { a: 'throw' }, log: ['a@0', 'b@300', 'c@850'], doneAt: 1400 },
    { script: { c: 'error' }, log: ['a@0', 'b@550', 'c@1100'], doneAt: 1500 },
  ];
  for (const { script, log, doneAt } of cases) {
    const clock = fakeClock();
    const player = fakePlayer(clock, script);
    const done = [];
    const run = startSequence(['a', 'b', 'c'], {
      speak: player.speak, pauseAfterEnd: 450, pauseAfterError: 300, timers: clock.timers,
      onDone: (reason) => done.push([reason, clock.now]),
    });
    assert.equal(run.length, 3);
    clock.advance(10_000);
    assert.deepEqual(player.log, log, JSON.stringify(script));
    assert.deepEqual(done, [['finished', doneAt]], JSON.stringify(script));
    assert.equal(run.running, false);
    assert.equal(currentSequence(), null);
  }
});

test('stop ends the run at once: silence once, the signal aborted, late answers and timers do nothing', () => {
  for (const when of ['while speaking', 'during the pause']) {
    const clock = fakeClock();
    const player = fakePlayer(clock, {});
    const events = [];
    const run = startSequence(['a', 'b', 'c'], {
      speak: player.speak, pauseAfterEnd: 200, pauseAfterError: 100, timers: clock.timers,
      silence: () => events.push('silence'),
      onDone: (reason) => events.push(reason),
    });
    clock.advance(when === 'while speaking' ? 50 : 150);
    assert.equal(run.position, 0);
    assert.equal(run.stop(), true);
    assert.equal(run.stop(), false, 'a second stop is nothing');
    assert.deepEqual(events, ['stopped', 'silence'], when);
    assert.equal(player.calls[0].signal.aborted, true);
    player.calls[0].onend();
    clock.advance(10_000);
    assert.deepEqual(player.log, ['a@0'], when);
    assert.deepEqual(events, ['stopped', 'silence']);
  }
});

test('a new run stops the one before it, so two runs never speak at once', () => {
  const clock = fakeClock();
  const player = fakePlayer(clock, { a: 'silent' });
  const events = [];
  const first = startSequence(['a', 'b'], {
    speak: player.speak, timers: clock.timers,
    silence: () => events.push('first silenced'), onDone: (r) => events.push(`first ${r}`),
  });
  const second = startSequence(['x', 'y'], {
    speak: player.speak, timers: clock.timers, onDone: (r) => events.push(`second ${r}`),
  });
  assert.equal(first.running, false);
  assert.equal(currentSequence(), second);
  assert.equal(player.calls[0].signal.aborted, true, 'what the first run still prepares never starts');
  player.calls[0].onend(); // the first run's entry answers late
  clock.advance(10_000);
  assert.deepEqual(player.log, ['a@0', 'x@0', 'y@100']);
  assert.deepEqual(events, ['first stopped', 'first silenced', 'second finished']);
});

test('a run whose view is gone ends before its next entry; an empty list finishes at once', () => {
  const clock = fakeClock();
  const player = fakePlayer(clock, {});
  let shown = true;
  const done = [];
  startSequence(['a', 'b', 'c'], {
    speak: player.speak, pauseAfterEnd: 200, timers: clock.timers,
    keepGoing: () => shown, onDone: (r) => done.push(r),
  });
  clock.advance(350);
  shown = false;
  clock.advance(10_000);
  assert.deepEqual(player.log, ['a@0', 'b@300']);
  assert.deepEqual(done, ['left']);

  const empty = startSequence([], { speak: player.speak, timers: clock.timers, onDone: (r) => done.push(r) });
  assert.equal(empty.running, false);
  assert.deepEqual(done, ['left', 'finished']);
});
