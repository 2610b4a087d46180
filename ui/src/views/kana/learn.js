// Kana learn view: the script's characters by kana row on the left, in the
// set of the selected character (the basic 92, voiced, combinations, small っ
// and long vowels) with a switch between the sets; on the right the selected
// character with its reading, hints, speech, the learned and favourite
// marks, the rule of its set, the stroke animator, example words and
// combinations.
import { state, getProgress, setProgress } from '../../state/state.js';
import { findChar, findExtraExamplesForChar, findCombosForChar } from '../../content/kana.js';
import { mountStrokeAnimator } from '../../handwriting/index.js';
import { svgIcon } from '../../widgets/icons.js';
import { escapeHtml } from '../../widgets/escape.js';
import { showToast } from '../../widgets/toast.js';
import { faDigits, faMixed, bilingual } from '../../widgets/text.js';
import { renderKanaGrid, syncScriptToggle, bindSpeakButtons, speakButton, PROMPT_HTML } from '../kana-grid.js';
import { viewSet, firstCharOf, ruleBlockHtml, isPair } from '../kana-sets.js';

export const LEARN_ANIMATOR_SIZE = 240;
const EXTRA_EXAMPLES = 5;
const COMBOS = 4;

export function renderLearn() {
  syncScriptToggle('learn-script-toggle');
  renderLearnGrid();
  renderLearnDetail();
}

// A set button selects the set's first character in the current script.
export function renderLearnGrid() {
  renderKanaGrid(document.getElementById('learn-group-list'), state.script, state.selectedChar, (char) => {
    state.selectedChar = char;
    renderLearn();
  }, viewSet(state.selectedChar), (set) => {
    state.selectedChar = firstCharOf(state.script, set);
    renderLearn();
  });
}

function exampleRow(ex) {
  return '<div class="example-row">' +
    `<span class="word jp-text">${escapeHtml(ex.word)}</span>` +
    '<span class="info">' +
      `<span class="romaji en-text">${escapeHtml(ex.romaji)}</span>` +
      `<span class="meaning-fa fa-text">${faMixed(ex.meaning_fa)}</span>` +
      `<span class="meaning-en en-text">${escapeHtml(ex.meaning_en)}</span>` +
    '</span>' +
    speakButton(ex.word, 'play ghost icon-btn') +
  '</div>';
}

function block(fa, en, body, cls = '') {
  return `<section class="detail-block${cls}"><h2 class="detail-block-title fa-text">${bilingual(fa, en)}</h2>${body}</section>`;
}

function learnedLabel(learned) {
  return learned ? `${svgIcon('check', 14)} یاد گرفتم` : 'یاد گرفتم';
}

function setLearnedButton(btn, learned) {
  btn.classList.toggle('tea', learned);
  btn.setAttribute('aria-pressed', String(learned));
  btn.innerHTML = learnedLabel(learned);
}

function setFavButton(btn, favorite) {
  btn.classList.toggle('faved', favorite);
  btn.setAttribute('aria-pressed', String(favorite));
  btn.innerHTML = svgIcon(favorite ? 'star' : 'starOutline', 14);
}

// A button that switches one flag of the character's progress entry (read
// afresh at each click): saves, refreshes the grid and the button, and tells
// the learner (`toasts`: when it was set, when it was not). The right pane
// stays, so a running stroke animation goes on.
function bindFlag(btn, char, field, paint, toasts, type) {
  btn.addEventListener('click', () => {
    const was = getProgress(char)[field] === true;
    setProgress(char, { [field]: !was });
    renderLearnGrid();
    paint(btn, !was);
    showToast(was ? toasts[0] : toasts[1], type);
  });
}

export function renderLearnDetail() {
  const pane = document.getElementById('learn-detail');
  if (!pane) return;
  const rec = findChar(state.selectedChar);
  if (!rec) {
    pane.innerHTML = PROMPT_HTML;
    return;
  }
  const p = getProgress(rec.char);
  const learned = p.learned === true;
  const favorite = p.favorite === true;
  const own = rec.examples || [];
  const examples = own.concat(findExtraExamplesForChar(rec.char, own.map((e) => e.word), EXTRA_EXAMPLES));
  const combos = findCombosForChar(rec.char, rec.script, COMBOS);

  // Back to the top before the new markup goes in: set afterwards, the
  // scroll position would make the engine lay the new detail out at once.
  if (pane.scrollTop) pane.scrollTop = 0;
  pane.innerHTML = '<div class="detail-panel">' +
    '<div class="detail-header">' +
      `<div class="detail-glyph-box"><span class="glyph jp-text${isPair(rec) ? ' pair' : ''}">${escapeHtml(rec.char)}</span></div>` +
      '<div class="detail-info">' +
        '<div class="romaji-row">' +
          `<span class="romaji en-text">${escapeHtml(rec.romaji)}</span>` +
          `<span class="stroke-count fa-text">${faDigits(rec.strokeCount)} خط</span>` +
        '</div>' +
        '<div class="pron-row">' +
          `<span class="en-text">EN: <b>${escapeHtml(rec.pron_en)}</b></span>` +
          `<span class="fa-text">فارسی: <b>${faMixed(rec.pron_fa)}</b></span>` +
        '</div>' +
        `<p class="desc-fa fa-text">${faMixed(rec.desc_fa)}</p>` +
        `<p class="desc-en en-text">${escapeHtml(rec.desc_en)}</p>` +
      '</div>' +
      '<div class="detail-actions">' +
        speakButton(rec.char, 'speak-btn', 16, ' تلفظ') +
        `<button type="button" class="ghost learned-btn${learned ? ' tea' : ''}" aria-pressed="${learned}">${learnedLabel(learned)}</button>` +
        `<button type="button" class="ghost icon-btn fav-btn${favorite ? ' faved' : ''}" aria-pressed="${favorite}" title="علاقه‌مندی — Favourite" aria-label="علاقه‌مندی">` +
          `${svgIcon(favorite ? 'star' : 'starOutline', 14)}</button>` +
      '</div>' +
    '</div>' +
    ruleBlockHtml(rec) +
    block('انیمیشن نوشتن', 'Stroke Animation', '<div id="learn-stroke-animator"></div>') +
    block('کلمات مثال', 'Examples', `<div class="examples-list">${examples.map(exampleRow).join('')}</div>`) +
    (combos.length
      ? block('ترکیب‌های رایج', 'Common Combinations', `<div class="examples-list">${combos.map(exampleRow).join('')}</div>`, ' combos-block')
      : '') +
  '</div>';

  const panel = pane.firstElementChild;
  mountStrokeAnimator(panel.querySelector('#learn-stroke-animator'), rec, LEARN_ANIMATOR_SIZE);
  bindSpeakButtons(panel);

  bindFlag(panel.querySelector('.learned-btn'), rec.char, 'learned', setLearnedButton,
    ['علامت «یاد گرفتم» برداشته شد.', 'علامت گذاشته شد: یاد گرفتم!'], 'success');
  bindFlag(panel.querySelector('.fav-btn'), rec.char, 'favorite', setFavButton,
    ['از علاقه‌مندی‌ها حذف شد.', 'به علاقه‌مندی‌ها اضافه شد!'], 'info');
}
