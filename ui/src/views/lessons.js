// Lessons tab, for every learning language: the categories of the vocabulary
// catalogue as lesson cards, a lesson's words with their learned marks, and
// the multiple-choice quiz over a lesson (rules in quiz.js).
//
// Three screens share the container #lessons-inner: grid, detail and quiz.
// Which of the first two shows is state.lessonsView / state.selectedLesson; a
// quiz run lives here only while it is on screen. Any other render of the
// container ends the run and cancels its pending step, so a quiz never comes
// back after the learner has left it. Clicks are delegated through data-act
// attributes on one listener; keys 1–4 (Latin or Persian digits) answer and
// Escape leaves the quiz.
import { state } from '../shell/state.js';
import {
  countLearnedInCategory, isLessonWordLearned, toggleLessonWordLearned, levelLabel, LEVEL_LABELS,
  currentLanguageData, findCategory,
} from '../content/lessons.js';
import { playAudio } from '../speech/index.js';
import { svgIcon } from '../widgets/icons.js';
import { escapeHtml } from '../widgets/escape.js';
import { showToast } from '../widgets/toast.js';
import { faDigits, faCount, faPercent, ltr } from '../widgets/text.js';
import { genderTagHtml } from './word-grid.js';
import {
  QUIZ_MIN_WORDS, QUIZ_STEP_MS, createQuizRun, showQuestion, answerQuestion, isAnswered, advance,
  quizResults, percentOf,
} from './quiz.js';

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

export const NOT_ENOUGH_WORDS = 'کلمات کافی برای کوییز نیست.';

// Digits a learner may type for options 1–4: Latin, Persian and Arabic-Indic.
const OPTION_KEYS = ['1234', '۱۲۳۴', '١٢٣٤'];
const OPTION_LABELS = '۱۲۳۴';

const byId = (id) => document.getElementById(id);
const container = () => byId('lessons-inner');
// Target-language text: Japanese or Latin typography, always a left-to-right
// isolate (so "いち（一）" or "Bonjour, ça va ?" keep their punctuation).
const targetClass = (lang) => (lang === 'ja' ? 'jp-text' : 'en-text');
const target = (lang, cls, text, tag = 'span') =>
  `<${tag} class="${cls} ${targetClass(lang)}" dir="ltr">${escapeHtml(text)}</${tag}>`;
const categoryIcon = (c, size) => svgIcon(c && c.icon, size) || svgIcon('objects', size);
const levelClass = (level) => (Object.prototype.hasOwnProperty.call(LEVEL_LABELS, level) ? level : 'easy');
const wordsOf = (c) => (c && Array.isArray(c.words) ? c.words : []);

// What the container shows: { screen, lang, cat }, read by the handlers.
let shown = null;
// The quiz on screen: { run, timer, screen: 'question' | 'results' }.
let activeQuiz = null;

function endQuiz() {
  if (!activeQuiz) return;
  clearTimeout(activeQuiz.timer);
  activeQuiz = null;
}

function lessonsViewActive() {
  const v = byId('view-lessons');
  return !v || v.classList.contains('active');
}

// Replaces the container's content with `content`, markup or an element.
// The scroll position goes to the top for a new screen and stays for a
// re-render of the same one; when the keyboard focus was inside, it moves to
// `focusSel` of the new content. A grid being replaced is kept for the next
// time the grid is shown.
function paint(content, { keepScroll = false, focusSel = null } = {}) {
  const box = container();
  if (!box) return null;
  bindOnce(box);
  const hadFocus = box.contains(document.activeElement);
  const top = box.scrollTop;
  const old = box.firstElementChild;
  if (shownGrid && old === shownGrid.el && content !== old) keptGrid = shownGrid;
  shownGrid = null;
  if (typeof content === 'string') box.innerHTML = content;
  else box.replaceChildren(content);
  box.scrollTop = keepScroll ? top : 0;
  if (hadFocus && focusSel) box.querySelector(focusSel)?.focus({ preventScroll: keepScroll });
  showCardsInView(box);
  return box;
}

// Cards are written with the class LATER, which skips their content
// (content-visibility: hidden), so a new screen's first frame styles, lays
// out and paints only the cards that reach into the view. The rest drop the
// class once that frame is out (the first notification of an intersection
// observer comes after it), so they are hidden from the accessibility tree,
// the tab order and page search for one frame only. The waiting cards'
// stand-in heights are the cards' shortest usual ones, so laying out the
// shown cards only pushes the others down; NEAR_PX covers a card a pixel or
// two shorter than its stand-in.
const LATER = 'cv-later';
const NEAR_PX = 48;

function showCardsInView(box) {
  const cards = box.getElementsByClassName(LATER);
  if (!cards.length) return;
  // Geometry first (one layout, with the waiting cards at stand-in
  // heights), class changes after, so reading never forces another layout.
  const view = box.getBoundingClientRect();
  const near = [];
  for (const c of cards) {
    const r = c.getBoundingClientRect();
    if (r.top > view.bottom + NEAR_PX) break; // cards run in reading order, row by row
    if (r.bottom >= view.top - NEAR_PX) near.push(c);
  }
  for (const c of near) c.classList.remove(LATER);
  const list = cards[0]?.parentElement;
  if (!list) return;
  const io = new IntersectionObserver(() => {
    io.disconnect();
    for (const c of [...list.getElementsByClassName(LATER)]) c.classList.remove(LATER);
  });
  io.observe(list);
}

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

// The grid on screen, and the one kept while a lesson or its quiz is open:
// { lang, rec, el, counts } with the learned count each card shows. Showing
// the grid again reuses the kept one when the language is the same: only the
// cards whose count changed are rewritten.
let shownGrid = null;
let keptGrid = null;

export function renderLessonsGrid(opts = {}) {
  endQuiz();
  const rec = currentLanguageData();
  const lang = rec.code;
  const cats = Array.isArray(rec.categories) ? rec.categories : [];
  const counts = cats.map((c) => countLearnedInCategory(lang, c));
  const onScreen = shownGrid && shownGrid.el.parentNode === container() ? shownGrid : null;
  const kept = onScreen || keptGrid;
  keptGrid = null;
  shown = { screen: 'grid', lang, cat: null };
  const paintOpts = { focusSel: '.lesson-card', ...opts };
  if (kept && kept.rec === rec && kept.lang === lang) {
    const cards = kept.el.getElementsByClassName('lesson-card');
    if (cards.length === cats.length) {
      cats.forEach((c, i) => {
        const card = cards[i];
        card.classList.add(LATER);
        if (counts[i] !== kept.counts[i]) setCardCount(card, counts[i], wordsOf(c).length);
      });
      if (paint(kept.el, paintOpts)) shownGrid = { ...kept, counts };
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
  keptGrid = null; // a grid replaced by a new one is not kept
  if (box?.firstElementChild) shownGrid = { lang, rec, el: box.firstElementChild, counts };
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
  const showEn = w.example_en && w.example_en !== w.example;
  return `<div class="word-card${learned ? ' learned' : ''} ${LATER}">` +
    '<div class="word-card-top">' +
      '<div class="word-main">' +
        '<div class="word-kana-row">' +
          target(lang, 'word-kana', w.word) +
          `<span class="word-romaji" dir="ltr">${escapeHtml(w.reading)}</span>` +
          genderTagHtml(w) +
        '</div>' +
        '<div class="word-meanings">' +
          `<span class="word-meaning-en en-text" dir="ltr">${escapeHtml(w.meaning_en)}</span>` +
          '<span class="word-meaning-sep"> · </span>' +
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
          (showEn ? `<div class="word-example-en en-text" dir="ltr">${escapeHtml(w.example_en)}</div>` : '') +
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
  shown = { screen: 'detail', lang, cat: c };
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

// ---------- quiz ----------

export function startLessonQuiz(lang, c, random = Math.random) {
  if (!c || wordsOf(c).length < QUIZ_MIN_WORDS) {
    showToast(NOT_ENOUGH_WORDS, 'info');
    return;
  }
  endQuiz();
  activeQuiz = { run: createQuizRun(lang, c, random), timer: null, screen: 'question' };
  shown = { screen: 'quiz', lang, cat: c };
  renderQuestion(activeQuiz);
}

function renderQuestion(a) {
  const { run } = a;
  const q = run.questions[run.index];
  const options = showQuestion(run);
  const n = run.questions.length;
  a.screen = 'question';
  const lang = run.lang;
  const opts = options.map((o, i) =>
    `<button type="button" class="quiz-opt" data-act="answer" data-index="${i}" data-word="${escapeHtml(o.word)}">` +
      `<span class="quiz-opt-key" aria-hidden="true">${OPTION_LABELS[i]}</span>` +
      `<span class="quiz-opt-fa">${escapeHtml(o.meaning_fa)}</span>` +
      `<span class="quiz-opt-en en-text" dir="ltr">${escapeHtml(o.meaning_en)}</span>` +
    '</button>').join('');
  paint(`<div class="lessons-inner lesson-quiz lang-${escapeHtml(lang)}">` +
    '<button type="button" id="quiz-back" class="ghost sm lesson-back" data-act="leave">→ خروج از کوییز</button>' +
    '<div class="card quiz-card">' +
      `<div class="quiz-status">سؤال ${faDigits(run.index + 1)} از ${faDigits(n)} · امتیاز: ${faDigits(run.correct)}</div>` +
      `<div class="lesson-progress-bar"><div class="fill" style="width:${percentOf(run.index, n)}%"></div></div>` +
      target(lang, 'quiz-word', q.word, 'div') +
      `<button type="button" id="quiz-play-word" class="ghost sm" data-act="speak" data-audio="${escapeHtml(q.word)}">${svgIcon('sound', 16)} تلفظ</button>` +
      '<p class="quiz-prompt" id="quiz-prompt">معنی صحیح را انتخاب کن:</p>' +
      `<div class="quiz-options" role="group" aria-labelledby="quiz-prompt">${opts}</div>` +
      '<div id="quiz-feedback" class="quiz-feedback" aria-live="polite"></div>' +
    '</div>' +
  '</div>', { focusSel: '.quiz-opt' });
}

function answer(btn) {
  const a = activeQuiz;
  if (!a || a.screen !== 'question' || isAnswered(a.run)) return;
  const option = a.run.options[Number(btn.dataset.index)];
  if (!option) return;
  const res = answerQuestion(a.run, option);
  if (!res) return;
  const box = container();
  const opts = box.querySelectorAll('.quiz-opt');
  opts.forEach((b) => {
    b.setAttribute('aria-disabled', 'true');
    if (b.dataset.word === res.question.word) b.classList.add('correct');
  });
  btn.classList.add('chosen', res.correct ? 'correct' : 'wrong');
  const fb = byId('quiz-feedback');
  if (fb) {
    fb.className = `quiz-feedback ${res.correct ? 'ok' : 'bad'}`;
    fb.innerHTML = res.correct
      ? `${svgIcon('check', 14)} درست!`
      : `پاسخ صحیح: ${escapeHtml(res.question.meaning_fa)}`;
  }
  a.timer = setTimeout(() => step(a), QUIZ_STEP_MS);
}

function step(a) {
  if (activeQuiz !== a) return;
  // Left the tab meanwhile: the quiz ends; the lessons tab shows the detail.
  if (!lessonsViewActive()) {
    endQuiz();
    return;
  }
  a.timer = null;
  if (advance(a.run)) renderResults(a);
  else renderQuestion(a);
}

function renderResults(a) {
  const r = quizResults(a.run);
  a.screen = 'results';
  paint('<div class="lessons-inner lesson-quiz">' +
    '<button type="button" id="quiz-back" class="ghost sm lesson-back" data-act="leave">→ بازگشت به درس</button>' +
    '<div class="card quiz-card quiz-results">' +
      `<div class="lesson-emoji big">${svgIcon('quiz', 36)}</div>` +
      '<h2 class="quiz-results-title">نتیجه‌ی کوییز</h2>' +
      `<div class="quiz-score" aria-label="${escapeHtml(`${faDigits(r.correct)} از ${faDigits(r.total)}`)}">${faCount(r.correct, r.total)}</div>` +
      `<div class="quiz-percent">${faPercent(r.percent)}</div>` +
      `<div class="quiz-verdict">${escapeHtml(r.verdict)}</div>` +
      '<div class="quiz-actions">' +
        `<button type="button" id="quiz-restart" data-act="restart">${svgIcon('refresh', 16)} دوباره</button>` +
        `<button type="button" id="quiz-exit" class="ghost" data-act="leave">${svgIcon('book', 16)} بازگشت به درس</button>` +
      '</div>' +
    '</div>' +
  '</div>', { focusSel: '#quiz-restart' });
}

function leaveQuiz() {
  const a = activeQuiz;
  const cat = a ? a.run.category : shown && shown.cat;
  endQuiz();
  if (!cat) {
    renderLessons();
    return;
  }
  state.lessonsView = 'detail';
  state.selectedLesson = cat.id;
  renderLessonDetail(cat.id, { focusSel: '#lesson-quiz-btn' });
}

// ---------- events ----------

function onClick(e) {
  const el = e.target.closest('[data-act]');
  const box = container();
  if (!el || !box || !box.contains(el) || !shown) return;
  switch (el.dataset.act) {
    case 'open': openLesson(el.dataset.id); break;
    case 'grid': backToGrid(); break;
    case 'speak': playAudio(el.dataset.audio, { lang: shown.lang }); break;
    case 'learned': toggleLearned(el); break;
    case 'quiz': startLessonQuiz(shown.lang, shown.cat); break;
    case 'answer': answer(el); break;
    case 'restart': if (activeQuiz) startLessonQuiz(activeQuiz.run.lang, activeQuiz.run.category); break;
    case 'leave': leaveQuiz(); break;
    default: break;
  }
}

// The option number (1–4) a key stands for, or 0.
export function optionKeyNumber(e) {
  for (const digits of OPTION_KEYS) {
    const i = digits.indexOf(e.key);
    if (e.key && e.key.length === 1 && i >= 0) return i + 1;
  }
  const m = /^(?:Digit|Numpad)([1-4])$/.exec(e.code || '');
  return m ? Number(m[1]) : 0;
}

function overlayOpen() {
  for (const o of document.querySelectorAll('.custom-modal-overlay')) {
    if (getComputedStyle(o).display !== 'none') return true;
  }
  return false;
}

function onKey(e) {
  const a = activeQuiz;
  if (!a || e.defaultPrevented || e.ctrlKey || e.altKey || e.metaKey) return;
  if (!lessonsViewActive() || overlayOpen()) return;
  const t = e.target;
  if (t && (t.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(t.tagName))) return;
  if (e.key === 'Escape') {
    e.preventDefault();
    leaveQuiz();
    return;
  }
  if (a.screen !== 'question') return;
  const n = optionKeyNumber(e);
  if (!n) return;
  const btn = container()?.querySelector(`.quiz-opt[data-index="${n - 1}"]`);
  if (!btn) return;
  e.preventDefault();
  answer(btn);
}

let boundBox = null;
function bindOnce(box) {
  if (boundBox === box) return;
  boundBox = box;
  box.addEventListener('click', onClick);
  document.addEventListener('keydown', onKey);
}
