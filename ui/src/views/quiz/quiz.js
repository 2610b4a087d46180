// The lesson quiz on screen: its question and results screens in the lessons
// tab's container, answering by click or by keys 1–4 (Latin or Persian
// digits), Escape to leave, and the pause before the next question. The
// rules (questions, options, scores) are in rules.js. A quiz run lives here
// only while it is on screen: any other render of the container ends it and
// cancels its pending step, so a quiz never comes back after the learner has
// left it.
import { svgIcon } from '../../widgets/icons.js';
import { escapeHtml } from '../../widgets/escape.js';
import { showToast } from '../../widgets/toast.js';
import { faDigits, faCount, faPercent } from '../../widgets/text.js';
import { recordReview } from '../../state/review.js';
import { Rating } from '../../state/scheduler.js';
import { multilangWordKey } from '../../content/multilang.js';
import { pane, paint, container, byId, target, wordsOf, lessonsViewActive } from '../lesson-pane.js';
import {
  QUIZ_MIN_WORDS, QUIZ_STEP_MS, createQuizRun, showQuestion, answerQuestion, isAnswered, advance,
  quizResults, percentOf,
} from './rules.js';

export const NOT_ENOUGH_WORDS = 'کلمات کافی برای کوییز نیست.';

// Digits a learner may type for options 1–4: Latin, Persian and Arabic-Indic.
const OPTION_KEYS = ['1234', '۱۲۳۴', '١٢٣٤'];
const OPTION_LABELS = '۱۲۳۴';

// The quiz on screen: { run, timer, screen: 'question' | 'results' }.
let activeQuiz = null;

export function endQuiz() {
  if (!activeQuiz) return;
  clearTimeout(activeQuiz.timer);
  activeQuiz = null;
}

// Where leaving the quiz goes: the lesson of the category left, or the
// lessons tab when none is known. Set by the lessons module.
let backToLesson = null;
export function onQuizLeave(fn) {
  backToLesson = fn;
}

export function startLessonQuiz(lang, c, random = Math.random, only = null) {
  if (!c || wordsOf(c).length < QUIZ_MIN_WORDS) {
    showToast(NOT_ENOUGH_WORDS, 'info');
    return;
  }
  endQuiz();
  activeQuiz = { run: createQuizRun(lang, c, random, only), timer: null, screen: 'question' };
  pane.shown = { screen: 'quiz', lang, cat: c };
  renderQuestion(activeQuiz);
}

// The same quiz again, from its results.
export function restartQuiz() {
  if (activeQuiz) startLessonQuiz(activeQuiz.run.lang, activeQuiz.run.category);
}

// A quiz of the questions just missed, from the results.
export function retryMissed() {
  const a = activeQuiz;
  if (!a || !a.run.missed.length) return;
  startLessonQuiz(a.run.lang, a.run.category, Math.random, a.run.missed.map((m) => m.question));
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
      // The Persian meaning alone: in English the English meaning is the
      // word asked about.
      `<span class="quiz-opt-fa">${escapeHtml(o.meaning_fa)}</span>` +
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

export function answer(btn) {
  const a = activeQuiz;
  if (!a || a.screen !== 'question' || isAnswered(a.run)) return;
  const option = a.run.options[Number(btn.dataset.index)];
  if (!option) return;
  const res = answerQuestion(a.run, option);
  if (!res) return;
  // Every answer is a review of the word's meaning.
  recordReview(multilangWordKey(a.run.lang, a.run.category.id, res.question), 'meaning',
    res.correct ? Rating.Good : Rating.Again);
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
      missedListHtml(a.run.lang, r.missed) +
      '<div class="quiz-actions">' +
      (r.missed.length
        ? `<button type="button" id="quiz-retry-missed" data-act="retry-missed">${svgIcon('refresh', 16)} تمرین دوباره‌ی اشتباه‌ها (${faDigits(r.missed.length)})</button>`
        : '') +
        `<button type="button" id="quiz-restart" data-act="restart"${r.missed.length ? ' class="ghost"' : ''}>${svgIcon('refresh', 16)} دوباره</button>` +
        `<button type="button" id="quiz-exit" class="ghost" data-act="leave">${svgIcon('book', 16)} بازگشت به درس</button>` +
      '</div>' +
    '</div>' +
  '</div>', { focusSel: r.missed.length ? '#quiz-retry-missed' : '#quiz-restart' });
}

// The questions missed: the word, the right meaning and the answer given.
function missedListHtml(lang, missed) {
  if (!missed.length) return '';
  const rows = missed.map(({ question: q, chosen }) =>
    '<li class="quiz-missed-item">' +
      target(lang, 'quiz-missed-word', q.word) +
      `<button type="button" class="ghost icon-btn" data-act="speak" data-audio="${escapeHtml(q.word)}" title="تلفظ" aria-label="تلفظ ${escapeHtml(q.word)}">${svgIcon('sound', 16)}</button>` +
      `<span class="quiz-missed-right">${escapeHtml(q.meaning_fa)}</span>` +
      (chosen ? `<span class="quiz-missed-chosen">پاسخ تو: ${escapeHtml(chosen.meaning_fa)}</span>` : '') +
    '</li>').join('');
  return `<h3 class="quiz-missed-title">اشتباه‌ها (${faDigits(missed.length)})</h3><ul class="quiz-missed">${rows}</ul>`;
}

export function leaveQuiz() {
  const a = activeQuiz;
  const cat = a ? a.run.category : pane.shown && pane.shown.cat;
  endQuiz();
  backToLesson(cat);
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

export function onQuizKey(e) {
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
