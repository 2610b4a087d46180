// Kana stroke animator: draws the character stroke by stroke from its
// stroke data, a pen moving along each stroke's median in writing order and
// direction and revealing the stroke's outline, the active stroke in
// vermilion with a glowing pen tip, finished strokes in the theme's text
// colour; with a counter, a direction box, controls and a stroke list.
import { svgIcon } from '../widgets/icons.js';
import { escapeHtml } from '../widgets/escape.js';
import { faDigits, faCount, ltr } from '../widgets/text.js';
import { deviceRatio, themeInks, keptCanvas, claimSignal, sizeCanvas, paintContext } from './dom.js';
import { kanaShape, kanaSvg, boxPlacement, drawKanaFrame } from './kana-render.js';
import { strokePlayback } from './playback.js';

export const STROKE_DURATION = 1300;
export const PAUSE_BETWEEN = 400;
export const SA_INK_COLOR = [200, 57, 44];
export const SA_DONE_COLOR = [31, 27, 22];
// Share of the canvas side taken by the character's box.
export const GLYPH_SCALE = 0.86;
const PEN_GLOW = 28, PEN_TIP = 8, PEN_CENTER = 3;
const RESTART_DELAY = 60;

// Numbered list of the stroke descriptions; `active` on the current stroke
// while it is below total, `done` on the strokes before it.
export function buildStrokeOrderList(character, currentStroke, total) {
  const ol = document.createElement('ol');
  ol.className = 'stroke-order-list';
  for (const s of (character && character.strokes) || []) {
    const li = document.createElement('li');
    li.dataset.order = String(s.order);
    li.innerHTML =
      `<span class="num">${faDigits(s.order)}</span>` +
      `<span class="text"><span class="en" dir="ltr">${escapeHtml(s.direction_en)}</span>` +
      `<span class="fa" dir="rtl" style="display:block;font-size:11px;margin-top:2px;color:var(--muted, #8a8175)">${escapeHtml(s.direction_fa)}</span></span>`;
    markStrokeItem(li, currentStroke, total);
    ol.appendChild(li);
  }
  return ol;
}

function markStrokeItem(li, currentStroke, total) {
  const idx = Number(li.dataset.order) - 1;
  const active = idx === currentStroke && currentStroke < total;
  li.classList.toggle('active', active);
  li.classList.toggle('done', !active && idx < currentStroke);
}

export function mountStrokeAnimator(container, character, size) {
  const side = size || 240;
  const ratio = deviceRatio();
  const DEV = Math.round(side * ratio);
  const shape = kanaShape(character.char);
  const texts = character.strokes || [];
  // The stroke data decides how many strokes are drawn; the record's texts
  // describe them (the course table's counts agree with the data).
  const N = shape.length || texts.length;
  const pen = [PEN_GLOW * ratio, PEN_TIP * ratio, PEN_CENTER * ratio];
  const place = boxPlacement(DEV, GLYPH_SCALE);

  container.innerHTML =
    `<div class="stroke-animator">` +
      `<div class="stroke-svg-wrap" style="position:relative;width:${side}px;height:${side}px">` +
        kanaSvg(character.char, GLYPH_SCALE, 'class="ghost" aria-hidden="true" style="position:absolute;inset:0;width:100%;height:100%;opacity:0.1"') +
        `<canvas class="sa-canvas" style="position:absolute;inset:0;width:100%;height:100%"></canvas>` +
        `<div class="stroke-counter">${faCount(Math.min(1, N), N)}</div>` +
      `</div>` +
      `<div class="stroke-direction sa-dir"></div>` +
      `<div class="stroke-controls">` +
        `<button type="button" class="sa-back" title="خط قبل">${svgIcon('skipBack', 16)}</button>` +
        `<button type="button" class="sa-play play-btn"></button>` +
        `<button type="button" class="sa-fwd" title="خط بعد">${svgIcon('skipFwd', 16)}</button>` +
        `<button type="button" class="sa-reset" title="دوباره">${svgIcon('refresh', 16)}</button>` +
      `</div>` +
    `</div>`;
  const list = buildStrokeOrderList(character, 0, N);
  container.appendChild(list);

  const q = (sel) => container.querySelector(sel);
  const canvas = keptCanvas(q('.sa-canvas'), 'kana-animator');
  sizeCanvas(canvas, DEV);
  const ctx = paintContext(canvas);
  const claim = claimSignal(canvas);
  const counter = q('.stroke-counter');
  const dirBox = q('.sa-dir');
  const playBtn = q('.sa-play');

  const st = { currentStroke: 0, progress: 0, isPlaying: false, frame: 0, startTime: null, strokes: N };
  playBtn.innerHTML = `${svgIcon('play', 16)} پخش`;

  function drawFrame(s, p) {
    if (claim.aborted) return; // the canvas went on to the next character
    drawKanaFrame(ctx, shape, DEV, place, s, p, () => themeInks(SA_INK_COLOR, undefined, canvas), pen);
  }

  function renderInfo() {
    const cs = st.currentStroke;
    counter.textContent = faCount(Math.min(cs + 1, N), N);
    if (cs < N) {
      const s = texts[cs] || { order: cs + 1, direction_en: '', direction_fa: '' };
      dirBox.classList.remove('done');
      dirBox.innerHTML =
        `<span class="num">خط ${faDigits(s.order)} · ${ltr(`Stroke ${s.order}`)}</span>` +
        `<span class="en" dir="ltr">${escapeHtml(s.direction_en)}</span>` +
        `<span class="fa" dir="rtl">${escapeHtml(s.direction_fa)}</span>`;
    } else {
      dirBox.classList.add('done');
      dirBox.innerHTML = `<span class="num">${svgIcon('check', 14)}</span> کامل شد! همه‌ی خطوط کشیده شدند.`;
    }
    playBtn.innerHTML = st.isPlaying ? `${svgIcon('pause', 16)} مکث` : `${svgIcon('play', 16)} پخش`;
    for (const li of list.children) markStrokeItem(li, cs, N);
  }

  function render() {
    renderInfo();
    drawFrame(st.currentStroke, st.progress);
  }

  const playback = strokePlayback(st, canvas, N, STROKE_DURATION, PAUSE_BETWEEN, {
    onStep(w) {
      st.progress = w.progress;
      render();
    },
    onEnd() {
      // The last stroke is drawn whole, then the widget reads as finished.
      st.currentStroke = Math.max(0, N - 1);
      st.progress = 1;
      render();
      st.currentStroke = N;
      renderInfo();
    },
  });

  function play() {
    if (st.currentStroke >= N) {
      reset();
      playback.playLater(play, RESTART_DELAY);
      return;
    }
    playback.start();
    render();
  }

  function pause() {
    playback.stop();
    render();
  }

  function reset() {
    pause();
    st.currentStroke = 0;
    st.progress = 0;
    render();
  }

  playBtn.addEventListener('click', () => (st.isPlaying ? pause() : play()));
  q('.sa-back').addEventListener('click', () => {
    pause();
    st.currentStroke = Math.max(0, st.currentStroke - 1);
    st.progress = 0;
    render();
  });
  q('.sa-fwd').addEventListener('click', () => {
    pause();
    st.currentStroke = Math.min(N, st.currentStroke + 1);
    st.progress = st.currentStroke === N ? 1 : 0;
    render();
  });
  q('.sa-reset').addEventListener('click', reset);

  render();
  // Exposed for tests and tools; the widget itself needs no handle.
  container.__strokeAnimator = st;
}
