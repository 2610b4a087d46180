// Stroke timelines: N strokes of a fixed duration with a fixed pause after
// every stroke but the last. Pure.

export function timelineTotal(count, duration, pause) {
  return count * duration + Math.max(0, count - 1) * pause;
}

// Active stroke and its progress at time t (ms since the first frame).
// During a pause the stroke just drawn stays active with progress 1. At or
// past the end the result is the last stroke with progress 1 and `done` set.
export function timelineWalk(t, count, duration, pause) {
  let rest = t < 0 ? 0 : t;
  for (let i = 0; i < count; i++) {
    if (rest < duration) return { stroke: i, progress: rest / duration, done: false };
    rest -= duration;
    if (i < count - 1) {
      if (rest < pause) return { stroke: i, progress: 1, done: false };
      rest -= pause;
    }
  }
  return { stroke: Math.max(0, count - 1), progress: 1, done: true };
}
