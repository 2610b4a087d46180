// Playback of a stroke timeline for the animators: one requestAnimationFrame
// chain kept in the widget's own state object (isPlaying, frame, startTime,
// currentStroke). The chain ends by itself once the canvas has left the
// document or has been handed to another widget.
import { timelineTotal, timelineWalk } from './timeline.js';
import { claimSignal } from './dom.js';

// Every frame sets st.currentStroke and calls onStep(walk, fraction): walk
// as timelineWalk gives it, fraction the share of the whole run played so
// far. Past the end, isPlaying is cleared and onEnd() paints the finished
// state.
export function strokePlayback(st, canvas, count, duration, pause, { onStep, onEnd }) {
  const total = timelineTotal(count, duration, pause);
  const claim = claimSignal(canvas);

  function tick(ts) {
    st.frame = 0;
    if (!st.isPlaying) return;
    if (!canvas.isConnected || (claim && claim.aborted)) { st.isPlaying = false; return; }
    if (st.startTime === null) st.startTime = ts;
    const t = ts - st.startTime;
    if (t >= total) {
      st.isPlaying = false;
      onEnd();
      return;
    }
    const w = timelineWalk(t, count, duration, pause);
    st.currentStroke = w.stroke;
    onStep(w, total > 0 ? t / total : 1);
    st.frame = requestAnimationFrame(tick);
  }

  return {
    // Plays from the start of the timeline with the next display frame.
    start() {
      st.isPlaying = true;
      st.startTime = null;
      st.frame = requestAnimationFrame(tick);
    },
    stop() {
      if (st.frame) cancelAnimationFrame(st.frame);
      st.frame = 0;
      st.isPlaying = false;
    },
    // Calls play after `delay` ms unless playing has started meanwhile.
    playLater(play, delay) {
      setTimeout(() => { if (!st.isPlaying) play(); }, delay);
    },
  };
}
