// Vocabulary learn view (English and French): the Latin letters with their
// stroke animation, and the words of the catalogue by category with their
// meanings, example and the animation of the whole word. Reads progress only.
import { state } from '../../state/state.js';
import { multilangData, multilangFindCat, shownMeaningEn, shownExampleEn } from '../../content/multilang.js';
import { escapeHtml } from '../../widgets/escape.js';
import { svgIcon } from '../../widgets/icons.js';
import { faDigits, ltr } from '../../widgets/text.js';
import { getLetterStrokes, mountWordStrokeAnimator } from '../../handwriting/index.js';
import {
  bindWordColumn, CATEGORY_SELECT_HOST, displayText, wordGridHtml, learnedMark, bindGridArrows, findWordByKey,
  replaceKeepingFocus, bindSpeechButtons, speechButtonHtml, messageHtml, NO_DATA, CHOOSE_WORD, WORD_NOT_FOUND,
  genderTagHtml, refreshWordGrid, scrollPanelToTop, fillDetail,
} from '../word-grid.js';
import { bestBadgeHtml, pruneBestScores } from '../best-score.js';
import { keepColumn, columnIsCurrent } from '../../widgets/markup.js';

const LOWER = Array.from('abcdefghijklmnopqrstuvwxyz');
const UPPER = LOWER.map((c) => c.toUpperCase());
// The accented letters of French words, learnt like the others.
const FRENCH_ACCENTED = Array.from('éèêëàâçîïôûùüœ');

const byId = (id) => document.getElementById(id);

function letterGroups(lang) {
  const groups = [
    { fa: 'الفبا', en: 'Alphabet', letters: LOWER },
    { fa: 'حروف بزرگ', en: 'Uppercase', letters: UPPER },
  ];
  if (lang === 'fr') groups.push({ fa: 'حروف نشانه‌دار فرانسوی', en: 'Accented letters', letters: FRENCH_ACCENTED });
  return groups;
}

// Where the spelling of readings is explained.
const READING_HINT = 'حروف بزرگ = هجای تکیه‌دار؛ راهنمای خواندن تلفظ در تب «راهنما»';

const countLabel = (n, one, many) => `${n} ${n === 1 ? one : many}`;

// ---- whole view ----

export function renderMultilangLearn() {
  const list = byId('learn-group-list');
  const detail = byId('learn-detail');
  const data = multilangData();
  if (!data) {
    if (detail) detail.innerHTML = messageHtml(NO_DATA);
    return;
  }
  const ml = state.multilang;
  const lang = state.learningLang;
  if (!ml.learnCatId || !multilangFindCat(ml.learnCatId)) {
    ml.learnCatId = data.categories.length ? data.categories[0].id : null;
    ml.learnWordKey = null;
  }
  if (ml.learnViewMode !== 'words') ml.learnViewMode = 'letters';
  const groups = letterGroups(lang);
  if (!ml.learnLetter || !groups.some((g) => g.letters.includes(ml.learnLetter))) ml.learnLetter = 'a';
  pruneBestScores();

  const words = ml.learnViewMode === 'words';
  const cat = words ? multilangFindCat(ml.learnCatId) : null;
  const built = [data, lang, ml.learnViewMode, words ? ml.learnCatId : null];
  if (list && columnIsCurrent(list, built)) {
    // Same letters or words as on screen: only the highlight and the marks
    // can have changed.
    if (words) refreshWordGrid(list.querySelector('.vl-word-list'), ml.learnWordKey, learnedMark);
    else {
      for (const tile of list.querySelectorAll('.vl-letter-tile')) {
        const on = tile.getAttribute('data-letter') === ml.learnLetter;
        tile.classList.toggle('active', on);
        tile.setAttribute('aria-pressed', String(on));
      }
    }
  } else if (list) buildLearnList(list, data, lang, groups, cat, built);
  const toggle = byId('learn-script-toggle');
  if (toggle) toggle.style.display = 'none';
  renderMultilangLearnDetail();
}

function buildLearnList(list, data, lang, groups, cat, built) {
  const ml = state.multilang;
  const words = ml.learnViewMode === 'words';
  const modeBtn = (mode, label) =>
    `<button type="button" class="vl-mode-btn${ml.learnViewMode === mode ? ' active' : ''}" data-mode="${mode}" aria-pressed="${ml.learnViewMode === mode}">${label}</button>`;
  let html =
    `<div class="vl-mode-toggle">${modeBtn('letters', `حروف · ${ltr('Letters')}`)}${modeBtn('words', `کلمات · ${ltr('Words')}`)}</div>`;
  if (!words) {
    for (const g of groups) {
      html += `<div class="vl-group"><div class="group-label">${escapeHtml(g.fa)} · ${ltr(g.en)}</div><div class="vl-letter-grid" dir="ltr">`;
      for (const l of g.letters) {
        const on = l === ml.learnLetter;
        html += `<button type="button" class="vl-letter-tile${on ? ' active' : ''}" data-letter="${escapeHtml(l)}" aria-pressed="${on}">${escapeHtml(l)}</button>`;
      }
      html += '</div></div>';
    }
  } else {
    html += `<div class="vl-group"><div class="group-label">دسته · ${ltr('Category')}</div>${CATEGORY_SELECT_HOST}</div>`;
    if (cat) {
      html += `<div class="vl-group vl-words-group"><div class="group-label">کلمات ${escapeHtml(cat.title_fa)}</div>${wordGridHtml(lang, cat, ml.learnWordKey, learnedMark)}</div>`;
    }
  }

  replaceKeepingFocus(list, html);
  list.querySelectorAll('.vl-mode-btn').forEach((b) => b.addEventListener('click', () => {
    ml.learnViewMode = b.getAttribute('data-mode');
    renderMultilangLearn();
  }));
  list.querySelectorAll('.vl-letter-grid').forEach((grid) => {
    bindGridArrows(grid, '.vl-letter-tile');
    grid.addEventListener('click', (e) => {
      const tile = e.target.closest('.vl-letter-tile');
      if (!tile) return;
      ml.learnLetter = tile.getAttribute('data-letter');
      renderMultilangLearn();
    });
  });
  bindWordColumn(list, {
    selectId: 'vl-learn-cat',
    categories: data.categories,
    value: ml.learnCatId,
    onCategory(id) {
      ml.learnCatId = id;
      ml.learnWordKey = null;
      renderMultilangLearn();
    },
    onWord(key) {
      ml.learnWordKey = key;
      renderMultilangLearnDetail();
    },
  });
  keepColumn(list, built);
}

// ---- detail ----

export function renderMultilangLearnDetail() {
  const panel = byId('learn-detail');
  if (!panel) return;
  const ml = state.multilang;
  const lang = state.learningLang;
  scrollPanelToTop(panel);
  if (ml.learnViewMode !== 'words') {
    renderMultilangLearnLetterDetail(panel, lang);
    return;
  }
  const cat = multilangFindCat(ml.learnCatId);
  if (!cat || !ml.learnWordKey) {
    panel.innerHTML = messageHtml(CHOOSE_WORD);
    return;
  }
  const w = findWordByKey(lang, cat, ml.learnWordKey);
  if (!w) {
    panel.innerHTML = messageHtml(WORD_NOT_FOUND);
    return;
  }
  const n = Array.from(w.word).length;
  const meaningEn = shownMeaningEn(w);
  const exampleEn = shownExampleEn(w);
  fillDetail(panel, `learn-word:${lang}`,
    '<div class="detail-panel vl-detail">' +
      `<div class="vl-crumb">${svgIcon(cat.icon || 'objects', 14)}<span>${escapeHtml(cat.title_fa)}</span><span class="vl-crumb-sep">›</span>${ltr(displayText(w.word))}</div>` +
      '<div class="vl-head">' +
        '<div class="vl-head-main">' +
          `<div class="vl-word-box vl-word-box-lg" dir="ltr">${escapeHtml(displayText(w.word))}</div>` +
          '<div class="vl-facts">' +
            `<div class="vl-reading" dir="ltr" title="${READING_HINT}">${escapeHtml(w.reading)}</div>` +
            genderTagHtml(w) +
            (meaningEn ? `<div class="vl-meaning-en" dir="ltr">${escapeHtml(meaningEn)}</div>` : '') +
            `<div class="vl-meaning-fa">${escapeHtml(w.meaning_fa)}</div>` +
            `<span class="vl-chip">${ltr(cat.title_en)} · ${escapeHtml(cat.title_fa)}</span>` +
          '</div>' +
        '</div>' +
        `<div class="vl-head-side"><span class="vl-best-slot">${bestBadgeHtml(ml.learnWordKey)}</span>${speechButtonHtml(w.word, 'تلفظ کلمه', true)}</div>` +
      '</div>' +
      '<div class="vl-meaning-cards">' +
        (meaningEn ? `<div class="vl-card" dir="ltr"><div class="vl-card-label">English</div><div class="vl-card-text">${escapeHtml(meaningEn)}</div></div>` : '') +
        `<div class="vl-card" dir="rtl"><div class="vl-card-label">فارسی</div><div class="vl-card-text">${escapeHtml(w.meaning_fa)}</div></div>` +
      '</div>' +
      '<div class="detail-block">' +
        `<div class="vl-block-head"><h2 class="vl-block-title">انیمیشن نوشتن · ${ltr('Writing Animation')}</h2><span class="vl-count-badge" dir="ltr">${countLabel(n, 'letter', 'letters')}</span></div>` +
        '<div id="vl-learn-word-animator" class="vl-animator"></div>' +
      '</div>' +
      '<div class="detail-block">' +
        `<h2 class="vl-block-title">جمله‌ی مثال · ${ltr('Example Sentence')}</h2>` +
        `<div class="vl-example-row"><div class="vl-example" dir="ltr">${escapeHtml(displayText(w.example))}</div>${speechButtonHtml(w.example, 'تلفظ مثال', false)}</div>` +
        '<div class="vl-example-cards">' +
          (exampleEn ? `<div class="vl-card vl-card-sm" dir="ltr"><div class="vl-card-label">English</div><div class="vl-card-text">${escapeHtml(exampleEn)}</div></div>` : '') +
          `<div class="vl-card vl-card-sm" dir="rtl"><div class="vl-card-label">فارسی</div><div class="vl-card-text">${escapeHtml(w.example_fa)}</div></div>` +
        '</div>' +
      '</div>' +
    '</div>');
  bindSpeechButtons(panel, lang);
  mountWordStrokeAnimator(byId('vl-learn-word-animator'), w.word, { size: 200 });
}

// The letter detail into `panel`; `lang` is the language of its speech.
export function renderMultilangLearnLetterDetail(panel, lang) {
  const letter = state.multilang.learnLetter || 'a';
  const n = getLetterStrokes(letter).length;
  fillDetail(panel, `learn-letter:${lang}`,
    '<div class="detail-panel vl-detail">' +
      '<div class="vl-head vl-letter-head">' +
        '<div class="vl-head-main">' +
          `<div class="vl-letter-box" dir="ltr">${escapeHtml(letter)}</div>` +
          '<div class="vl-facts">' +
            `<div class="vl-letter-big" dir="ltr">${escapeHtml(letter)}</div>` +
            `<p class="vl-letter-line">حرف «${ltr(letter)}» — برای یادگیری، مسیر نوشتن را ببین و تکرار کن.</p>` +
            `<div>${speechButtonHtml(letter, 'تلفظ حرف', true)}</div>` +
          '</div>' +
        '</div>' +
      '</div>' +
      '<div class="detail-block">' +
        `<div class="vl-block-head"><h2 class="vl-block-title">انیمیشن نوشتن · ${ltr('Writing Animation')}</h2><span class="vl-count-badge" dir="ltr">${countLabel(n, 'stroke', 'strokes')}</span></div>` +
        '<div id="vl-learn-letter-animator" class="vl-animator"></div>' +
      '</div>' +
      '<div class="detail-block vl-note" dir="rtl">' +
        '<div class="vl-card-label">توضیح</div>' +
        `<p>این حرف با ${faDigits(n)} حرکت نوشته می‌شود. انیمیشن را ببین و بعد در تب «تمرین» خودت آن را روی بوم بکش.</p>` +
      '</div>' +
    '</div>');
  bindSpeechButtons(panel, lang);
  mountWordStrokeAnimator(byId('vl-learn-letter-animator'), letter, { size: 220 });
}
