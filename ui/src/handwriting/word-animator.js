// Word stroke animator: writes a Latin word letter by letter along the
// stored stroke paths, the active stroke in the primary colour with a pen
// tip, finished strokes in the text colour.
import { svgIcon } from '../widgets/icons.js';
import { escapeHtml } from '../widgets/escape.js';
import { faCount } from '../widgets/text.js';
import { deviceRatio, bodyVar, drawPenTip } from './dom.js';
import { strokePlayback } from './playback.js';
import { LETTER_CELL, buildWordStrokes, wordCells, drawPartialPath, pointOnPath } from './letter-strokes.js';

export const WORD_STROKE_DURATION = 600;
export const WORD_PAUSE_BETWEEN = 150;
export const WORD_DONE_OPACITY = 0.85;
export const WORD_ACTIVE_OPACITY = 1.0;
const PEN_GLOW = 18, PEN_TIP = 5, PEN_CENTER = 2;
const REPLAY_DELAY = 50;
const DEFAULT_SIZE = 220;

export function mountWordStrokeAnimator(container, word, opts) {
  const text = word ? String(word) : ' ';
  const size = (opts && opts.size) || DEFAULT_SIZE;
  const cells = wordCells(text);
  const n = cells.length;
  const entries = buildWordStrokes(text);
  const S = entries.length;
  const ratio = deviceRatio();
  const scale = size / LETTER_CELL;
  const areaW = Math.max(LETTER_CELL * n, LETTER_CELL);
  const boxW = areaW * scale;

  container.innerHTML =
    `<div class="word-anim-frame" style="direction:ltr;width:100%;overflow-x:auto">` +
      `<div class="word-anim-box" style="position:relative;margin:0 auto;width:${boxW}px;height:${size}px;` +
        `border:1.5px solid var(--border, #d8cfc0);border-radius:14px;background:var(--card, #fff);overflow:hidden;box-sizing:content-box">` +
        `<div class="word-anim-ghost" style="position:absolute;inset:0;display:flex;align-items:center;justify-content:center;white-space:pre;` +
          `font-family:Inter, system-ui, sans-serif;font-weight:700;font-size:${Math.round(size * 0.6)}px;color:var(--text, #1f1b16);opacity:0.08">${escapeHtml(text)}</div>` +
        `<canvas class="word-anim-canvas" style="position:absolute;inset:0;width:100%;height:100%"></canvas>` +
        // The theme's fill pair and its ink keep 4.5:1 in every palette (plain
        // white on --primary does not: 1.7:1 in Forest).
        `<div class="word-anim-counter" style="position:absolute;top:8px;right:8px;` +
          `background:linear-gradient(180deg, var(--fill-top, #c8392c), var(--fill-bottom, #a82e23));color:var(--on-primary, #fff);` +
          `font-size:11px;font-weight:700;padding:2px 8px;border-radius:999px;direction:rtl">${faCount(Math.min(1, S), S)}</div>` +
      `</div>` +
    `</div>` +
    `<div class="word-anim-info" style="min-height:48px;text-align:center;margin-top:8px"></div>` +
    `<div class="word-anim-controls" style="display:flex;gap:8px;justify-content:center;margin-top:6px">` +
      `<button type="button" class="word-anim-play" style="background:linear-gradient(180deg, var(--fill-top, #c8392c), var(--fill-bottom, #a82e23));color:var(--on-primary, #fff)"></button>` +
      `<button type="button" class="word-anim-replay">${svgIcon('refresh', 16)} دوباره</button>` +
    `</div>` +
    `<div class="word-anim-note" style="font-size:12px;color:var(--muted, #8a8175);text-align:center;margin-top:6px">` +
      `نحوه‌ی نوشتن «${escapeHtml(text)}» — قلم مسیر واقعی هر حرف را دنبال می‌کند.</div>`;

  const q = (sel) => container.querySelector(sel);
  const canvas = q('.word-anim-canvas');
  const counter = q('.word-anim-counter');
  const info = q('.word-anim-info');
  const playBtn = q('.word-anim-play');
  canvas.width = Math.floor(boxW * ratio);
  canvas.height = Math.floor(size * ratio);
  // The canvas's pixels are allocated by its first drawing call, which for
  // a long word is a large area; a fresh canvas is blank, so the context is
  // taken only once there is ink to draw.
  let ctx = null;

  const st = { currentStroke: 0, progress: 0, isPlaying: false, frame: 0, startTime: null };

  function drawFrame(s, p) {
    if (!ctx) {
      if (!(S > 0 && (s > 0 || p > 0))) return;
      ctx = canvas.getContext('2d');
      ctx.setTransform(ratio * scale, 0, 0, ratio * scale, 0, 0);
    }
    ctx.clearRect(0, 0, areaW, LETTER_CELL);
    const last = Math.min(s, S - 1);
    for (let i = 0; i <= last; i++) {
      const fraction = i < s ? 1 : p;
      if (!(fraction > 0)) continue;
      const e = entries[i];
      const done = i < s;
      const color = done ? bodyVar('--text', '#1f1b16') : bodyVar('--primary', '#c8392c');
      drawPartialPath(ctx, e.stroke, e.offsetX, 0, fraction, color, done ? WORD_DONE_OPACITY : WORD_ACTIVE_OPACITY);
    }
    if (s >= 0 && s < S && p > 0 && p < 1) {
      const e = entries[s];
      const pt = pointOnPath(e.stroke, e.offsetX, 0, p);
      if (pt) drawPenTip(ctx, pt.x, pt.y, PEN_GLOW, PEN_TIP, PEN_CENTER, 0.3);
    }
  }

  function renderInfo() {
    const cs = st.currentStroke;
    counter.textContent = faCount(Math.min(cs + 1, S), S);
    if (cs >= S) {
      info.innerHTML = `<div style="color:var(--success, #2f7d4a);font-weight:600">${svgIcon('check', 14)} کامل شد! کلمه نوشته شد.</div>`;
    } else {
      const e = entries[cs];
      info.innerHTML =
        `<div style="font-size:11px;font-weight:700;color:var(--primary, #c8392c);direction:ltr">` +
          `Letter ${e.letterIndex + 1}/${n}: '${escapeHtml(e.ch)}' · Stroke ${e.strokeIndex + 1}</div>` +
        `<div style="font-size:12px;color:var(--muted, #8a8175);direction:ltr">${escapeHtml(e.stroke.direction)}</div>`;
    }
    playBtn.innerHTML = st.isPlaying ? `${svgIcon('pause', 16)} مکث` : `${svgIcon('play', 16)} پخش نوشتن`;
  }

  const playback = strokePlayback(st, canvas, S, WORD_STROKE_DURATION, WORD_PAUSE_BETWEEN, {
    onStep(w, fraction) {
      st.progress = fraction;
      drawFrame(w.stroke, w.progress);
      renderInfo();
    },
    onEnd() {
      drawFrame(S - 1, 1);
      st.currentStroke = S;
      st.progress = 1;
      renderInfo();
    },
  });

  function play() {
    if (st.currentStroke >= S) {
      st.currentStroke = 0;
      st.progress = 0;
      drawFrame(0, 0);
    }
    if (S === 0) {
      st.currentStroke = 0;
      st.isPlaying = false;
      renderInfo();
      return;
    }
    playback.start();
    renderInfo();
  }

  function pause() {
    playback.stop();
    renderInfo();
  }

  playBtn.addEventListener('click', () => (st.isPlaying ? pause() : play()));
  q('.word-anim-replay').addEventListener('click', () => {
    pause();
    st.currentStroke = 0;
    st.progress = 0;
    drawFrame(0, 0);
    renderInfo();
    playback.playLater(play, REPLAY_DELAY);
  });

  drawFrame(0, 0);
  renderInfo();
  container.__wordAnimator = st;
}
