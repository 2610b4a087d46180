// Writing guide of the kana practice desk: replays the character being
// written on its own canvas from the stroke data, every stroke in vermilion,
// with a bar that grows evenly over the whole run.
import { deviceRatio, themeInks, keptCanvas, claimSignal, sizeCanvas, paintContext } from './dom.js';
import { kanaShape, boxPlacement, drawKanaFrame } from './kana-render.js';
import { strokePlayback } from './playback.js';
import { GLYPH_SCALE } from './stroke-animator.js';

export const WG_LOGICAL = 280;
export const WG_STROKE_DURATION = 1300;
export const WG_PAUSE_BETWEEN = 400;
export const WG_INK_COLOR = [200, 57, 44];
const PEN_GLOW = 34, PEN_TIP = 10, PEN_CENTER = 4;
const REPLAY_DELAY = 50;

export function setupWritingGuide(character) {
  const fresh = document.getElementById('wg-canvas');
  const bar = document.getElementById('wg-bar');
  const playBtn = document.getElementById('wg-play');
  const replayBtn = document.getElementById('wg-replay');
  if (!fresh) return;
  const canvas = keptCanvas(fresh, 'kana-writing-guide');
  const ratio = deviceRatio();
  const grid = Math.round(WG_LOGICAL * ratio);
  sizeCanvas(canvas, grid);
  canvas.style.width = `${WG_LOGICAL}px`;
  canvas.style.height = `${WG_LOGICAL}px`;
  const ctx = paintContext(canvas);
  const claim = claimSignal(canvas);
  const shape = kanaShape(character.char);
  const N = shape.length || ((character && character.strokes) || []).length;
  const pen = [PEN_GLOW * ratio, PEN_TIP * ratio, PEN_CENTER * ratio];
  const place = boxPlacement(grid, GLYPH_SCALE);
  const st = { isPlaying: false, frame: 0, startTime: null, progress: 0, currentStroke: 0, strokes: N };

  // The bar shows the share of the whole run, pauses included.
  function drawFrame(s, p) {
    if (claim.aborted) return; // the canvas went on to the next character
    drawKanaFrame(ctx, shape, grid, place, s, p, () => {
      const ink = themeInks(WG_INK_COLOR, undefined, canvas).active;
      return { done: ink, active: ink };
    }, pen);
    if (bar) bar.style.width = `${st.progress * 100}%`;
  }

  const playback = strokePlayback(st, canvas, N, WG_STROKE_DURATION, WG_PAUSE_BETWEEN, {
    onStep(w, fraction) {
      st.progress = fraction;
      drawFrame(w.stroke, w.progress);
    },
    onEnd() {
      st.currentStroke = Math.max(0, N - 1);
      st.progress = 1;
      drawFrame(st.currentStroke, 1);
    },
  });

  function play() {
    if (st.progress >= 1) {
      st.progress = 0;
      st.currentStroke = 0;
      drawFrame(0, 0);
    }
    playback.start();
  }

  function pause() {
    playback.stop();
  }

  if (playBtn) playBtn.addEventListener('click', () => (st.isPlaying ? pause() : play()));
  if (replayBtn) {
    replayBtn.addEventListener('click', () => {
      pause();
      st.progress = 0;
      st.currentStroke = 0;
      drawFrame(0, 0);
      playback.playLater(play, REPLAY_DELAY);
    });
  }

  drawFrame(0, 0);
  canvas.__writingGuide = st;
}
