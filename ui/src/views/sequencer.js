// Speaks a list one entry after another: the one run of entries that the
// listening views share. No DOM here; the speech call, the pauses and the
// timers come from the caller, so node can drive a run with a fake player.
//
//   const run = startSequence(items, {
//     speak(item, { onend, onerror, signal }),  // one request per entry
//     pauseAfterEnd, pauseAfterError,           // ms before the next entry
//     keepGoing(),                              // optional: checked before every entry
//     silence(),                                // optional: stops what is playing
//     onDone(reason, run),                      // 'finished' | 'stopped' | 'left'
//   });
//   run.stop();
//
// Each entry waits for exactly one answer: onend moves on after
// pauseAfterEnd, onerror after pauseAfterError (a failed entry is skipped,
// never retried); later or repeated answers for the same entry are ignored.
// Only one run is alive at a time: starting a run stops the one before it,
// and a stopped run's signal is aborted, so speech still being prepared for
// it (a fetch under way, a delayed utterance) never starts.

let activeRun = null;

const realTimers = {
  set: (fn, ms) => setTimeout(fn, ms),
  clear: (id) => clearTimeout(id),
};

export function startSequence(items, opts) {
  const {
    speak, pauseAfterEnd = 0, pauseAfterError = 0, keepGoing, silence, onDone, timers = realTimers,
  } = opts;
  const list = Array.from(items || []);
  if (activeRun) activeRun.stop();

  const controller = new AbortController();
  let timer = null;
  let next = 0;
  let done = false;

  const run = {
    get running() { return !done; },
    // Index of the entry being spoken or waited for (-1 before the first).
    get position() { return next - 1; },
    get length() { return list.length; },
    stop() {
      if (done) return false;
      finish('stopped');
      if (typeof silence === 'function') silence();
      return true;
    },
  };

  function finish(reason) {
    done = true;
    if (timer !== null) timers.clear(timer);
    timer = null;
    controller.abort();
    if (activeRun === run) activeRun = null;
    if (typeof onDone === 'function') onDone(reason, run);
  }

  function step() {
    timer = null;
    if (done) return;
    if (next >= list.length) {
      finish('finished');
      return;
    }
    if (typeof keepGoing === 'function' && !keepGoing()) {
      finish('left');
      return;
    }
    const item = list[next];
    next += 1;
    let answered = false;
    const answer = (pause) => () => {
      if (answered || done) return;
      answered = true;
      timer = timers.set(step, pause);
    };
    const onerror = answer(pauseAfterError);
    try {
      speak(item, { onend: answer(pauseAfterEnd), onerror, signal: controller.signal });
    } catch (err) {
      console.error('sequence:', err);
      onerror();
    }
  }

  activeRun = run;
  step();
  return run;
}

// The run alive now, or null.
export function currentSequence() {
  return activeRun;
}
