// Lessons tab, for every learning language: the categories of the vocabulary
// catalogue as lesson cards, and a lesson's words with their learned marks;
// a lesson's detail starts its quiz (views/quiz/).
//
// Three screens share the container #lessons-inner (views/lesson-pane.js):
// grid, detail and quiz. Which of the first two shows is state.lessonsView /
// state.selectedLesson. Clicks are delegated through data-act attributes on
// one listener, set here for all three screens.
import { state } from '../../state/state.js';
import {
  countLearnedInCategory, isLessonWordLearned, toggleLessonWordLearned, levelLabel, LEVEL_LABELS,
  currentLanguageData, findCategory,
} from '../../content/lessons.js';
import { playAudio } from '../../speech/index.js';
import { svgIcon } from '../../widgets/icons.js';
import { escapeHtml } from '../../widgets/escape.js';
import { faDigits, faCount, faPercent, ltr } from '../../widgets/text.js';
import { genderTagHtml } from '../word-grid.js';
import { shownMeaningEn, shownExampleEn } from '../../content/multilang.js';
import { pane, paint, container, target, wordsOf, LATER, setPaneListeners } from '../lesson-pane.js';
import { QUIZ_MIN_WORDS, percentOf } from '../quiz/rules.js';
import {
  startLessonQuiz, restartQuiz, retryMissed, answer, leaveQuiz, endQuiz, onQuizKey, onQuizLeave,
} from '../quiz/quiz.js';

const INTRO = {
  ja: {
    fa: 'بعد از یادگیری هیراگانا و کاتاکانا، کلمات واقعی ژاپنی را در دسته‌های موضوعی یاد بگیر. هر درس شامل کلمات با کانا، رُماجی، معنی فارسی و انگلیسی، و جمله‌ی مثال با تلفظ صوتی است.',
    en: 'After learning kana, learn real Japanese words organized by category. Each lesson has words with kana, romaji, meaning, and example sentences with audio.',
  },
  en: {
    fa: 'واژگان انگلیسی را در دسته‌های موضوعی یاد بگیر. هر کلمه شامل تلفظ، معنی فارسی و انگلیسی، و جمله‌ی مثال با صوت است.',
    en: 'Learn English vocabulary organized by category. Each word includes pronunciation, Persian/English meanings, and an example sentence with audio.',
  },
  fr: {
    fa: 'واژگان فرانسوی را در دسته‌های موضوعی یاد بگیر. هر کلمه شامل تلفظ، معنی فارسی و انگلیسی، و جمله‌ی مثال با صوت است.',
    en: 'Learn French vocabulary organized by category. Each word includes pronunciation, Persian/English meanings, and an example sentence with audio.',
  },
};

const categoryIcon = (c, size) => svgIcon(c && c.icon, size) || svgIcon('objects', size);
const levelClass = (level) => (Object.prototype.hasOwnProperty.call(LEVEL_LABELS, level) ? level : 'easy');

// ---------- grid ----------

export function renderLessons() {
  if (state.lessonsView === 'detail' && state.selectedLesson) renderLessonDetail(state.selectedLesson);
  else renderLessonsGrid();
}

const progressTag = (learned, total) =>
  `<span class="lesson-progress-tag" title="یادگرفته‌شده">${faCount(learned, total)}</span>`;

function lessonCard(lang, c, learned) {
  const words = wordsOf(c);
  const level = levelLabel(c.level);
  return `<button type="button" class="lesson-card ${LATER}" data-act="open" data-id="${escapeHtml(c.id)}">` +
    '<span class="lesson-card-top">' +
      `<span class="lesson-emoji">${categoryIcon(c, 28)}</span>` +
      `<span class="lesson-level level-${levelClass(c.level)}">${escapeHtml(level.fa)}</span>` +
    '</span>' +
    '<span class="lesson-card-body">' +
      `<span class="lesson-title-fa">${escapeHtml(c.title_fa)}</span>` +
      `<span class="lesson-title-en en-text" dir="ltr">${escapeHtml(c.title_en)}</span>` +
    '</span>' +
    '<span class="lesson-card-foot">' +
      `<span class="lesson-word-count">${faDigits(words.length)} کلمه</span>` +
      (learned > 0 ? progressTag(learned, words.length) : '') +
      '<span class="lesson-start">شروع ←</span>' +
    '</span>' +
  '</button>';
}

// The grid on screen, and the one kept while a lesson or its quiz is open
// (pane.shownGrid, pane.keptGrid): { lang, rec, el, counts } with the learned
// count each card shows. Showing the grid again reuses the kept one when the
// language is the same: only the cards whose count changed are rewritten.
export function renderLessonsGrid(opts = {}) {
  endQuiz();
  const rec = currentLanguageData();
  const lang = rec.code;
  const cats = Array.isArray(rec.categories) ? rec.categories : [];
  const counts = cats.map((c) => countLearnedInCategory(lang, c));
  const onScreen = pane.shownGrid && pane.shownGrid.el.parentNode === container() ? pane.shownGrid : null;
  const kept = onScreen || pane.keptGrid;
  pane.keptGrid = null;
  pane.shown = { screen: 'grid', lang, cat: null };
  const paintOpts = { focusSel: '.lesson-card', ...opts };
  if (kept && kept.rec === rec && kept.lang === lang) {
    const cards = kept.el.getElementsByClassName('lesson-card');
    if (cards.length === cats.length) {
      cats.forEach((c, i) => {
        const card = cards[i];
        card.classList.add(LATER);
        if (counts[i] !== kept.counts[i]) setCardCount(card, counts[i], wordsOf(c).length);
      });
      if (paint(kept.el, paintOpts)) pane.shownGrid = { ...kept, counts };
      return;
    }
  }
  const intro = INTRO[lang] || INTRO.fr;
  const box = paint('<div class="lessons-inner">' +
    '<div class="lessons-header">' +
      `<h2 class="lessons-title">${svgIcon('openBook', 20)} درس‌های واژگان · ${escapeHtml(rec.name_fa)}</h2>` +
      `<p class="lessons-intro">${escapeHtml(intro.fa)}</p>` +
      `<p class="lessons-intro-en en-text" dir="ltr">${escapeHtml(intro.en)}</p>` +
    '</div>' +
    `<div class="lessons-grid">${cats.map((c, i) => lessonCard(lang, c, counts[i])).join('')}</div>` +
  '</div>', paintOpts);
  pane.keptGrid = null; // a grid replaced by a new one is not kept
  if (box?.firstElementChild) pane.shownGrid = { lang, rec, el: box.firstElementChild, counts };
}

// A card's learned tag: shown with the count when some word is learned.
function setCardCount(card, learned, total) {
  const tag = card.querySelector('.lesson-progress-tag');
  if (learned <= 0) tag?.remove();
  else if (tag) tag.textContent = faCount(learned, total);
  else card.querySelector('.lesson-start')?.insertAdjacentHTML('beforebegin', progressTag(learned, total));
}

function openLesson(id) {
  state.lessonsView = 'detail';
  state.selectedLesson = id;
  renderLessonDetail(id, { focusSel: '#lesson-back' });
}

// Back to the grid; the keyboard focus goes to the card of the lesson left.
function backToGrid() {
  const left = state.selectedLesson;
  state.lessonsView = 'grid';
  state.selectedLesson = null;
  renderLessonsGrid(left ? { focusSel: `.lesson-card[data-id="${CSS.escape(String(left))}"]` } : {});
}

// ---------- detail ----------

const starIcon = (learned) => svgIcon(learned ? 'star' : 'starOutline', 18);

function wordCard(lang, c, w) {
  const learned = isLessonWordLearned(lang, c.id, w.word);
  const exampleEn = shownExampleEn(w);
  const meaningEn = shownMeaningEn(w);
  return `<div class="word-card${learned ? ' learned' : ''} ${LATER}">` +
    '<div class="word-card-top">' +
      '<div class="word-main">' +
        '<div class="word-kana-row">' +
          target(lang, 'word-kana', w.word) +
          `<span class="word-romaji" dir="ltr">${escapeHtml(w.reading)}</span>` +
          genderTagHtml(w) +
        '</div>' +
        '<div class="word-meanings">' +
          (meaningEn ? `<span class="word-meaning-en en-text" dir="ltr">${escapeHtml(meaningEn)}</span>` +
            '<span class="word-meaning-sep"> · </span>' : '') +
          `<span class="word-meaning-fa fa-text" dir="rtl">${escapeHtml(w.meaning_fa)}</span>` +
        '</div>' +
      '</div>' +
      '<div class="word-actions">' +
        `<button type="button" class="ghost icon-btn word-audio-btn" data-act="speak" data-audio="${escapeHtml(w.word)}" title="تلفظ کلمه" aria-label="تلفظ کلمه">${svgIcon('sound', 18)}</button>` +
        `<button type="button" class="ghost icon-btn word-learned-btn${learned ? ' active' : ''}" data-act="learned" data-word="${escapeHtml(w.word)}" title="یاد گرفتم" aria-label="یاد گرفتم" aria-pressed="${learned}">${starIcon(learned)}</button>` +
      '</div>' +
    '</div>' +
    '<div class="word-example">' +
      `<div class="word-example-label">${ltr('Example')} · مثال</div>` +
      '<div class="word-example-body">' +
        '<div class="word-example-text">' +
          target(lang, 'word-example-jp', w.example, 'div') +
          (exampleEn ? `<div class="word-example-en en-text" dir="ltr">${escapeHtml(exampleEn)}</div>` : '') +
          `<div class="word-example-fa fa-text" dir="rtl">${escapeHtml(w.example_fa)}</div>` +
        '</div>' +
        `<button type="button" class="ghost icon-btn word-audio-btn" data-act="speak" data-audio="${escapeHtml(w.example)}" title="تلفظ مثال" aria-label="تلفظ مثال">${svgIcon('sound', 16)}</button>` +
      '</div>' +
    '</div>' +
  '</div>';
}

export function renderLessonDetail(id, opts = {}) {
  endQuiz();
  const lang = state.learningLang;
  const c = findCategory(lang, id);
  if (!c) {
    backToGrid();
    return;
  }
  const words = wordsOf(c);
  const learned = countLearnedInCategory(lang, c);
  pane.shown = { screen: 'detail', lang, cat: c };
  paint(`<div class="lessons-inner lesson-detail lang-${escapeHtml(lang)}">` +
    '<button type="button" id="lesson-back" class="ghost sm lesson-back" data-act="grid">→ بازگشت به درس‌ها</button>' +
    '<div class="card lesson-header">' +
      '<div class="lesson-header-top">' +
        `<div class="lesson-emoji big">${categoryIcon(c, 36)}</div>` +
        '<div class="lesson-header-info">' +
          `<h2 class="lesson-title-fa">${escapeHtml(c.title_fa)}</h2>` +
          `<div class="lesson-title-en en-text" dir="ltr">${escapeHtml(c.title_en)}</div>` +
        '</div>' +
        '<div class="lesson-header-count">' +
          `<span class="num">${faCount(learned, words.length)}</span>` +
          '<span class="lbl">یادگرفته‌شده</span>' +
        '</div>' +
      '</div>' +
      (words.length >= QUIZ_MIN_WORDS
        ? `<button type="button" id="lesson-quiz-btn" class="lesson-quiz-btn" data-act="quiz">${svgIcon('quiz', 18)} شروع کوییز — ${ltr('Start Quiz')}</button>`
        : '') +
    '</div>' +
    `<div class="lesson-progress">${progressHtml(learned, words.length)}</div>` +
    `<div class="word-cards">${words.map((w) => wordCard(lang, c, w)).join('')}</div>` +
  '</div>', opts);
}

// The progress bar at the learned percentage, and the banner once every word
// of a non-empty lesson is learned.
function progressHtml(learned, total) {
  const pct = percentOf(learned, total);
  return `<div class="lesson-progress-bar" role="progressbar" aria-valuemin="0" aria-valuemax="100" aria-valuenow="${pct}" aria-valuetext="${faPercent(pct)}" title="${faPercent(pct)}"><div class="fill" style="width:${pct}%"></div></div>` +
    (total > 0 && learned === total
      ? `<div class="lesson-complete" role="status">${svgIcon('party', 20)} آفرین! همه‌ی کلمات این درس را یاد گرفتی.</div>`
      : '');
}

// Marks or unmarks a word. Its star, its card (and those of entries sharing
// the word), the count, the bar and the banner change together, in place, so
// the scroll position and the keyboard focus stay where they are.
function toggleLearned(btn) {
  const { shown } = pane;
  if (!shown || shown.screen !== 'detail') return;
  const { lang, cat } = shown;
  const word = btn.dataset.word;
  toggleLessonWordLearned(lang, cat.id, word);
  const on = isLessonWordLearned(lang, cat.id, word);
  const box = container();
  for (const b of box.querySelectorAll('.word-learned-btn')) {
    if (b.dataset.word !== word) continue;
    b.classList.toggle('active', on);
    b.setAttribute('aria-pressed', String(on));
    b.innerHTML = starIcon(on);
    b.closest('.word-card')?.classList.toggle('learned', on);
  }
  const learned = countLearnedInCategory(lang, cat);
  const total = wordsOf(cat).length;
  box.querySelector('.lesson-header-count .num').textContent = faCount(learned, total);
  box.querySelector('.lesson-progress').innerHTML = progressHtml(learned, total);
}

// ---------- events ----------

// Leaving the quiz: back to the lesson it was over.
onQuizLeave((cat) => {
  if (!cat) {
    renderLessons();
    return;
  }
  state.lessonsView = 'detail';
  state.selectedLesson = cat.id;
  renderLessonDetail(cat.id, { focusSel: '#lesson-quiz-btn' });
});

function onClick(e) {
  const el = e.target.closest('[data-act]');
  const box = container();
  const { shown } = pane;
  if (!el || !box || !box.contains(el) || !shown) return;
  switch (el.dataset.act) {
    case 'open': openLesson(el.dataset.id); break;
    case 'grid': backToGrid(); break;
    case 'speak': playAudio(el.dataset.audio, { lang: shown.lang }); break;
    case 'learned': toggleLearned(el); break;
    case 'quiz': startLessonQuiz(shown.lang, shown.cat); break;
    case 'answer': answer(el); break;
    case 'restart': restartQuiz(); break;
    case 'retry-missed': retryMissed(); break;
    case 'leave': leaveQuiz(); break;
    default: break;
  }
}

setPaneListeners({ click: onClick, key: onQuizKey });
