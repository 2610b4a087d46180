// Vocabulary practice view (English and French): pick a category and a word,
// trace the word on the drawing canvas and have it scored. The canvas scores,
// records progress and refreshes this view's star markers in place; the view
// lays out the list and the page around the canvas.
import { state } from '../../state/state.js';
import { multilangData, multilangFindCat, shownMeaningEn, shownExampleEn } from '../../content/multilang.js';
import { escapeHtml } from '../../widgets/escape.js';
import { svgIcon } from '../../widgets/icons.js';
import { ltr } from '../../widgets/text.js';
import { setupWordDrawingCanvas } from '../../handwriting/index.js';
import {
  bindWordColumn, CATEGORY_SELECT_HOST, displayText, wordGridHtml, starsMark, findWordByKey, firstWordKey,
  bindSpeechButtons, speechButtonHtml, messageHtml, NO_DATA, CHOOSE_WORD, WORD_NOT_FOUND,
  genderTagHtml, refreshWordGrid, scrollPanelToTop, fillDetail,
} from '../word-grid.js';
import { bestBadgeHtml, recordBestScore, pruneBestScores } from '../best-score.js';
import { keepColumn, columnIsCurrent } from '../../widgets/markup.js';

const byId = (id) => document.getElementById(id);

export function renderMultilangPractice() {
  const list = byId('practice-group-list');
  const detail = byId('practice-detail');
  const data = multilangData();
  if (!data) {
    if (detail) detail.innerHTML = messageHtml(NO_DATA);
    return;
  }
  const ml = state.multilang;
  const lang = state.learningLang;
  if (!ml.practiceCatId || !multilangFindCat(ml.practiceCatId)) {
    ml.practiceCatId = data.categories.length ? data.categories[0].id : null;
    ml.practiceWordKey = firstWordKey(lang, multilangFindCat(ml.practiceCatId));
  } else if (!ml.practiceWordKey) {
    ml.practiceWordKey = firstWordKey(lang, multilangFindCat(ml.practiceCatId));
  }
  pruneBestScores();
  const cat = multilangFindCat(ml.practiceCatId);

  const built = [data, lang, ml.practiceCatId];
  if (list && columnIsCurrent(list, built)) {
    // Same words as on screen: only the highlight and the stars can have
    // changed.
    refreshWordGrid(list.querySelector('.vl-word-list'), ml.practiceWordKey, starsMark);
  } else if (list) {
    list.innerHTML =
      '<div class="vl-practice-intro"><div class="vl-practice-title">تمرین نوشتن</div>' +
        '<div class="vl-practice-sub">یک کلمه انتخاب کن و آن را روی بوم بکش.</div></div>' +
      CATEGORY_SELECT_HOST +
      (cat ? wordGridHtml(lang, cat, ml.practiceWordKey, starsMark) : '');
    bindWordColumn(list, {
      selectId: 'vl-practice-cat',
      categories: data.categories,
      value: ml.practiceCatId,
      onCategory(id) {
        ml.practiceCatId = id;
        ml.practiceWordKey = firstWordKey(state.learningLang, multilangFindCat(id));
        renderMultilangPractice();
      },
      onWord(key) {
        ml.practiceWordKey = key;
        renderMultilangPracticeDetail();
      },
    });
    keepColumn(list, built);
  }
  const toggle = byId('practice-script-toggle');
  if (toggle) toggle.style.display = 'none';
  renderMultilangPracticeDetail();
}

export function renderMultilangPracticeDetail() {
  const panel = byId('practice-detail');
  if (!panel) return;
  const ml = state.multilang;
  const lang = state.learningLang;
  const key = ml.practiceWordKey;
  scrollPanelToTop(panel);
  const cat = multilangFindCat(ml.practiceCatId);
  if (!cat || !key) {
    panel.innerHTML = messageHtml(CHOOSE_WORD);
    return;
  }
  const w = findWordByKey(lang, cat, key);
  if (!w) {
    panel.innerHTML = messageHtml(WORD_NOT_FOUND);
    return;
  }
  // The drawing area is made anew for every word: the drawing surface binds
  // itself to its canvases and buttons.
  fillDetail(panel, `practice:${lang}`,
    '<div class="detail-panel vl-detail">' +
      '<div class="vl-head">' +
        '<div class="vl-head-main">' +
          `<div class="vl-word-box" dir="ltr">${escapeHtml(displayText(w.word))}</div>` +
          '<div class="vl-facts">' +
            `<div class="vl-reading vl-reading-sm" dir="ltr">${escapeHtml(w.reading)}</div>` +
            genderTagHtml(w) +
            (shownMeaningEn(w) ? `<div class="vl-meaning-en" dir="ltr">${escapeHtml(shownMeaningEn(w))}</div>` : '') +
            `<div class="vl-meaning-fa vl-meaning-fa-sm">${escapeHtml(w.meaning_fa)}</div>` +
          '</div>' +
        '</div>' +
        `<div class="vl-head-side">${speechButtonHtml(w.word, 'تلفظ کلمه', true)}<span class="vl-best-slot">${bestBadgeHtml(key)}</span></div>` +
      '</div>' +
      '<div class="vl-draw-area">' +
        '<div id="dc-container" class="vl-dc-container">' +
          '<canvas id="dc-guide" width="380" height="380"></canvas>' +
          '<canvas id="dc-draw" width="380" height="380"></canvas>' +
          '<div class="off-path-badge">خط خارج از مسیر است — دوباره امتحان کن</div>' +
          '<div class="stroke-counter"><span class="cur">۰</span> خط</div>' +
        '</div>' +
        '<div class="vl-dc-controls">' +
          `<button type="button" id="dc-toggle-guide" class="ghost sm">${svgIcon('eye', 16)} راهنما</button>` +
          `<button type="button" id="dc-clear" class="ghost sm">${svgIcon('sponge', 16)} پاک کن</button>` +
          `<button type="button" id="dc-check" class="sm vl-check-btn">${svgIcon('check', 16)} بررسی</button>` +
        '</div>' +
        '<div id="dc-result" class="vl-dc-result" aria-live="polite"></div>' +
        '<p class="vl-dc-note">کلمه را با ماوس یا انگشت روی بوم بکش. سعی کن روی خطوط راهنما (کم‌رنگ) بمانی. وقتی تمام شد، دکمه‌ی «بررسی» را بزن تا امتیاز بگیری.</p>' +
      '</div>' +
      '<div class="detail-block vl-practice-example">' +
        `<div class="vl-block-head"><h2 class="vl-block-title">${ltr('Example')} · مثال</h2>${speechButtonHtml(w.example, 'تلفظ مثال', false)}</div>` +
        `<div class="vl-example vl-example-sm" dir="ltr">${escapeHtml(displayText(w.example))}</div>` +
        (shownExampleEn(w) ? `<div class="vl-example-tr" dir="ltr">${escapeHtml(shownExampleEn(w))}</div>` : '') +
        `<div class="vl-example-tr" dir="rtl">${escapeHtml(w.example_fa)}</div>` +
      '</div>' +
    '</div>', '.vl-draw-area');
  bindSpeechButtons(panel, lang);
  setupWordDrawingCanvas(w, key, lang);
  watchChecks(panel, key);
}

// A check writes its result into dc-result after recording the progress;
// each change of the result box keeps a new best score and refreshes the
// badge, whenever the check completes.
function watchChecks(panel, key) {
  const result = byId('dc-result');
  const slot = panel.querySelector('.vl-best-slot');
  if (!result || typeof MutationObserver !== 'function') return;
  new MutationObserver(() => {
    recordBestScore(key);
    if (slot) slot.innerHTML = bestBadgeHtml(key);
  }).observe(result, { childList: true, subtree: true, characterData: true });
}
