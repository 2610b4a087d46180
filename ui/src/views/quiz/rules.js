// The lesson quiz without its screens: shuffling, the question list, the four
// options of a question, answering, percentages and the verdict. Every random
// choice goes through a source passed in (a function giving numbers in
// [0, 1), Math.random by default), so a seeded source replays a quiz exactly.

export const QUIZ_MIN_WORDS = 4;
export const QUIZ_MAX_QUESTIONS = 10;
export const QUIZ_OPTION_COUNT = 4;
// Time between an answer and the next question (or the results).
export const QUIZ_STEP_MS = 1300;

// A shuffled copy (Fisher–Yates): i walks from the last position down to 1
// and trades places with a position drawn uniformly from 0..i inclusive.
export function shuffled(items, random = Math.random) {
  const a = Array.from(items);
  for (let i = a.length - 1; i > 0; i--) {
    // min() keeps a source that returns 1 inside the range.
    const j = Math.min(i, Math.floor(random() * (i + 1)));
    const t = a[i];
    a[i] = a[j];
    a[j] = t;
  }
  return a;
}

// The question list: the first min(10, n) entries of a shuffled copy, so no
// entry is asked twice.
export function buildQuestions(words, random = Math.random) {
  return shuffled(words || [], random).slice(0, QUIZ_MAX_QUESTIONS);
}

// Options of question q: up to three other words of the category (entries
// sharing q's word are never distractors), then q, all shuffled.
export function buildOptions(q, words, random = Math.random) {
  const others = (words || []).filter((w) => w.word !== q.word);
  const picked = shuffled(others, random).slice(0, QUIZ_OPTION_COUNT - 1);
  picked.push(q);
  return shuffled(picked, random);
}

// An answer is right when its word is the question's word; two options may
// share a Persian meaning ("bonjour" and "salut").
export function isCorrectOption(option, q) {
  return !!option && !!q && option.word === q.word;
}

// part / whole as a whole percentage, halves rounded up; 0 for an empty whole.
// Integer arithmetic, so 29 of 200 gives 15 (14.5 up) where floating point
// would round 14.499… down.
export function percentOf(part, whole) {
  const p = Math.trunc(Number(part) || 0);
  const w = Math.trunc(Number(whole) || 0);
  if (w <= 0) return 0;
  return Math.floor((200 * p + w) / (2 * w));
}

export const VERDICTS = [
  { min: 80, text: 'عالی!' },
  { min: 60, text: 'خوب بود!' },
  { min: 0, text: 'باز تمرین کن.' },
];

export function quizVerdict(percent) {
  return (VERDICTS.find((v) => percent >= v.min) || VERDICTS[VERDICTS.length - 1]).text;
}

// One quiz run over category `category` of language `lang`. It lives only
// while the quiz is on screen and is never stored. `only`: the words to ask
// (a retry of the missed ones), in a fresh order; options still come from
// the whole category.
export function createQuizRun(lang, category, random = Math.random, only = null) {
  const words = (category && category.words) || [];
  return {
    lang,
    category,
    random,
    questions: Array.isArray(only) && only.length ? shuffled(only, random) : buildQuestions(words, random),
    index: 0,
    correct: 0,
    answered: [],
    missed: [],
    options: null,
  };
}

export function currentQuestion(run) {
  return run.index < run.questions.length ? run.questions[run.index] : null;
}

// Options of the current question, built afresh each time it is shown.
export function showQuestion(run) {
  const q = currentQuestion(run);
  run.options = q ? buildOptions(q, run.category.words, run.random) : null;
  return run.options;
}

// Answers the current question with an option record. The first answer
// counts; later ones (and answers after the end) give null.
export function answerQuestion(run, option) {
  const q = currentQuestion(run);
  if (!q || run.answered[run.index]) return null;
  run.answered[run.index] = true;
  const correct = isCorrectOption(option, q);
  if (correct) run.correct += 1;
  else run.missed.push({ question: q, chosen: option });
  return { correct, question: q };
}

export function isAnswered(run) {
  return !!run.answered[run.index];
}

// Moves to the next question; true once the run has reached its results.
export function advance(run) {
  if (run.index < run.questions.length) run.index += 1;
  return run.index >= run.questions.length;
}

export function quizResults(run) {
  const total = run.questions.length;
  const percent = percentOf(run.correct, total);
  return { correct: run.correct, total, percent, verdict: quizVerdict(percent), missed: run.missed.slice() };
}
