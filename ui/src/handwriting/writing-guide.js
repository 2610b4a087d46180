// Writing guide of the kana practice desk: replays the character being
// written on its own canvas, every revealed pixel in vermilion, with a bar
// that grows evenly over the whole run.
import { deviceRatio, whenFontsReady, drawPenTip } from './dom.js';
import { buildGlyphRegions, glyphFont, GLYPH_SCALE } from './glyph.js';
import { paintStrokeFrame } from './frame.js';
import { timelineTotal, timelineWalk } from './timeline.js';

export const WG_LOGICAL = 280;
export const WG_STROKE_DURATION = 1300;
export const WG_PAUSE_BETWEEN = 400;
export const WG_INK_COLOR = [200, 57, 44];
const PEN_GLOW = 34, PEN_TIP = 10, PEN_CENTER = 4;
const REPLAY_DELAY = 50;

export function setupWritingGuide(character) {
  const canvas = document.getElementById('wg-canvas');
  const bar = document.getElementById('wg-bar');
  const playBtn = document.getElementById('wg-play');
  const replayBtn = document.getElementById('wg-replay');
  if (!canvas) return;
  const ratio = deviceRatio();
  const grid = Math.round(WG_LOGICAL * ratio);
  canvas.width = grid;
  canvas.height = grid;
  canvas.style.width = `${WG_LOGICAL}px`;
  canvas.style.height = `${WG_LOGICAL}px`;
  const ctx = canvas.getContext('2d');
  const N = ((character && character.strokes) || []).length;
  const total = timelineTotal(N, WG_STROKE_DURATION, WG_PAUSE_BETWEEN);
  const st = {
    mask: null, bbox: null, regions: null, image: null,
    isPlaying: false, frame: 0, startTime: null, progress: 0, currentStroke: 0,
  };

  function drawFrame(s, p) {
    if (st.mask && st.regions) {
      if (!st.image) st.image = ctx.createImageData(grid, grid);
      const data = st.image.data;
      data.fill(0);
      const frontier = paintStrokeFrame(data, st.regions, s, p, WG_INK_COLOR, WG_INK_COLOR);
      ctx.putImageData(st.image, 0, 0);
      if (frontier >= 0) {
        drawPenTip(ctx, frontier % grid, Math.floor(frontier / grid),
          PEN_GLOW * ratio, PEN_TIP * ratio, PEN_CENTER * ratio);
      }
    }
    if (bar) bar.style.width = `${st.progress * 100}%`;
  }

  function tick(ts) {
    st.frame = 0;
    if (!st.isPlaying) return;
    if (!canvas.isConnected) { st.isPlaying = false; return; }
    if (st.startTime === null) st.startTime = ts;
    const t = ts - st.startTime;
    if (t >= total) {
      st.currentStroke = Math.max(0, N - 1);
      st.progress = 1;
      drawFrame(st.currentStroke, 1);
      st.isPlaying = false;
      return;
    }
    const w = timelineWalk(t, N, WG_STROKE_DURATION, WG_PAUSE_BETWEEN);
    st.currentStroke = w.stroke;
    st.progress = total > 0 ? t / total : 1;
    drawFrame(w.stroke, w.progress);
    st.frame = requestAnimationFrame(tick);
  }

  function play() {
    if (st.progress >= 1) {
      st.progress = 0;
      st.currentStroke = 0;
      drawFrame(0, 0);
    }
    st.isPlaying = true;
    st.startTime = null;
    st.frame = requestAnimationFrame(tick);
  }

  function pause() {
    if (st.frame) cancelAnimationFrame(st.frame);
    st.frame = 0;
    st.isPlaying = false;
  }

  if (playBtn) playBtn.addEventListener('click', () => (st.isPlaying ? pause() : play()));
  if (replayBtn) {
    replayBtn.addEventListener('click', () => {
      pause();
      st.progress = 0;
      st.currentStroke = 0;
      drawFrame(0, 0);
      setTimeout(() => { if (!st.isPlaying) play(); }, REPLAY_DELAY);
    });
  }

  whenFontsReady(() => {
    const built = buildGlyphRegions(character, grid, ratio);
    st.mask = built.mask;
    st.bbox = built.bbox;
    st.regions = built.regions;
    if (!st.isPlaying) drawFrame(st.progress >= 1 ? Math.max(0, N - 1) : 0, st.progress >= 1 ? 1 : 0);
  }, [[glyphFont(Math.round(grid * GLYPH_SCALE)), character.char]]);

  canvas.__writingGuide = st;
}
