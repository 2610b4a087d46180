// Kana practice view: the same character grid as the learn view (set switch
// included) with its own selection; on the right the practice desk for the selected character: the
// drawing canvas with its controls and result, a collapsible writing guide
// and the numbered stroke list.
import { state } from '../../state/state.js';
import { findChar, hasAnimation } from '../../content/kana.js';
import { setupDrawingCanvas, setupWritingGuide, buildStrokeOrderList } from '../../handwriting/index.js';
import { svgIcon } from '../../widgets/icons.js';
import { escapeHtml } from '../../widgets/escape.js';
import { faMixed, bilingual, ltr, isolate } from '../../widgets/text.js';
import { renderKanaGrid, syncScriptToggle, bindSpeakButtons, speakButton, PROMPT_HTML } from '../kana-grid.js';
import { viewSet, firstCharOf, isPair } from '../kana-sets.js';

// A small downward triangle; the style sheet turns it over while the guide is open.
const CHEVRON = '<svg width="12" height="12" viewBox="0 0 12 12"><path d="M2 4h8L6 9z" fill="currentColor"/></svg>';

export function renderPractice() {
  syncScriptToggle('practice-script-toggle');
  renderPracticeGrid();
  renderPracticeDetail();
}

// Also run after every scored check, so the tile shows its new marks while
// the desk (drawing and result) stays as it is.
export function renderPracticeGrid() {
  renderKanaGrid(document.getElementById('practice-group-list'), state.script, state.practiceChar, (char) => {
    state.practiceChar = char;
    renderPractice();
  }, viewSet(state.practiceChar), (set) => {
    state.practiceChar = firstCharOf(state.script, set);
    renderPractice();
  });
}

function deskHtml(rec) {
  const ch = escapeHtml(rec.char);
  const pair = isPair(rec) ? ' pair' : '';
  const hint = hasAnimation(rec)
    ? `<button type="button" id="dc-hint" class="ghost hint-btn">${svgIcon('bulb', 16)} نمایش خطوط</button>`
    : '';
  return '<div class="practice-detail">' +
    '<div class="practice-header">' +
      `<span class="glyph jp-text${pair}">${ch}</span>` +
      '<div class="info">' +
        `<span class="romaji en-text">${escapeHtml(rec.romaji)}</span>` +
        `<span class="desc-fa fa-text">${faMixed(rec.desc_fa)}</span>` +
      '</div>' +
      speakButton(rec.char, 'ghost icon-btn speak-btn') +
    '</div>' +
    '<div class="canvas-wrap">' +
      '<div id="dc-container" class="canvas-container">' +
        '<canvas id="dc-guide"></canvas><canvas id="dc-draw"></canvas>' +
        '<div class="off-path-badge fa-text">خط خارج از مسیر است — دوباره امتحان کن</div>' +
      '</div>' +
      '<div class="canvas-side">' +
        '<div class="canvas-controls">' +
          `<button type="button" id="dc-toggle-guide" class="ghost">${svgIcon('eye', 16)} راهنما</button>` +
          hint +
          `<button type="button" id="dc-clear" class="ghost">${svgIcon('sponge', 16)} پاک کن</button>` +
          `<button type="button" id="dc-check" class="tea">${svgIcon('check', 14)} بررسی</button>` +
        '</div>' +
        '<div id="dc-result" aria-live="polite"></div>' +
        '<p class="no-anim-note fa-text">کاراکتر را با ماوس یا انگشت روی بوم بکش. سعی کن روی خطوط راهنما (خاکستری) بمانی. ' +
          'وقتی تمام شد، دکمه‌ی «بررسی» را بزن تا امتیاز بگیری.</p>' +
      '</div>' +
    '</div>' +
    '<div id="wg-panel" class="writing-guide-panel">' +
      '<button type="button" id="wg-head" class="writing-guide-head" aria-expanded="false" aria-controls="wg-body">' +
        `<span class="wg-title fa-text">${svgIcon('pen', 18)} ${bilingual('نمایش نحوه‌ی نوشتن', 'Writing Guide')}</span>` +
        `<span class="chev" aria-hidden="true">${CHEVRON}</span>` +
      '</button>' +
      '<div id="wg-body" class="writing-guide-body">' +
        '<div class="wg-canvas-wrap">' +
          `<div class="ghost jp-text${pair}" aria-hidden="true">${ch}</div>` +
          '<canvas id="wg-canvas"></canvas>' +
          '<div class="wg-progress"><div id="wg-bar" class="wg-bar"></div></div>' +
        '</div>' +
        '<div class="wg-controls">' +
          `<button type="button" id="wg-play">${svgIcon('play', 16)} پخش نوشتن</button>` +
          `<button type="button" id="wg-replay" class="ghost">${svgIcon('refresh', 16)} دوباره</button>` +
        '</div>' +
        `<p class="wg-note fa-text">نحوه‌ی نوشتن «${isolate(rec.char)}» (${ltr(rec.romaji)}) را ببین و بعد خودت روی بوم بکش.</p>` +
      '</div>' +
    '</div>' +
    `<section class="detail-block"><h2 class="detail-block-title fa-text">${bilingual('ترتیب خطوط', 'Stroke Order')}</h2>` +
      '<div id="practice-stroke-list"></div></section>' +
  '</div>';
}

export function renderPracticeDetail() {
  const pane = document.getElementById('practice-detail');
  if (!pane) return;
  const rec = findChar(state.practiceChar);
  if (!rec) {
    pane.innerHTML = PROMPT_HTML;
    return;
  }
  if (pane.scrollTop) pane.scrollTop = 0; // before the new markup (see learn.js)
  pane.innerHTML = deskHtml(rec);
  const desk = pane.firstElementChild;
  setupDrawingCanvas(rec, () => {
    renderPracticeGrid();
    // Where the desk is taller than the pane, bring the new result into view.
    document.getElementById('dc-result')?.scrollIntoView({ block: 'nearest' });
  });
  desk.querySelector('#practice-stroke-list').appendChild(buildStrokeOrderList(rec, 0, 0));
  bindSpeakButtons(desk);
  const panel = desk.querySelector('#wg-panel');
  const head = desk.querySelector('#wg-head');
  // The guide's canvas, glyph and regions are built when it is first opened:
  // a closed guide costs nothing to every character the learner passes by.
  head.addEventListener('click', () => {
    const open = panel.classList.toggle('open');
    head.setAttribute('aria-expanded', String(open));
    if (open && !panel.dataset.ready) {
      panel.dataset.ready = 'true';
      setupWritingGuide(rec);
    }
  });
}
