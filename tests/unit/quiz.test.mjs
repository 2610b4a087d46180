// The lesson quiz's rules: the shuffle (with a seeded source), question and
// option lists, answering, percentages rounded halves up and the verdicts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  shuffled, buildQuestions, buildOptions, isCorrectOption, percentOf, quizVerdict,
  createQuizRun, showQuestion, answerQuestion, advance, quizResults,
} from '../../ui/src/views/quiz/rules.js';
import { MULTILANG } from '../../ui/src/content/multilang.js';

// A small seeded generator (mulberry32) giving numbers in [0, 1).
function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Largest relative deviation from 1/24 over the permutations of four items.
function permutationSpread(shuffle, runs = 240000) {
  const random = seeded(7);
  const counts = new Map();
  for (let i = 0; i < runs; i++) {
    const key = shuffle(['a', 'b', 'c', 'd'], random).join('');
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const expected = runs / 24;
  let worst = counts.size === 24 ? 0 : 1; // an order never seen is 100 % off
  for (const n of counts.values()) worst = Math.max(worst, Math.abs(n - expected) / expected);
  return worst;
}

// The classic mistakes, to show that the measure catches them.
const naive = (items, random) => {
  const a = [...items];
  for (let i = 0; i < a.length; i++) {
    const j = Math.floor(random() * a.length);
    [a[i], a[j]] = [a[j], a[i]];
  }
  return a;
};
const offByOne = (items, random) => {
  const a = [...items];
  for (let i = a.length - 1; i > 0; i--) {
    const j = Math.floor(random() * i);
    [a[i], a[j]] = [a[j], a[i]];
  }
  return a;
};

test('the shuffle gives every order of four items equally often; the classic off-by-one shuffles do not', () => {
  const spread = permutationSpread(shuffled);
  assert.ok(spread < 0.05, `spread ${spread}`);
  assert.ok(permutationSpread(naive) > 0.2);
  assert.ok(permutationSpread(offByOne) > 0.2, 'only the cyclic orders');
});

test('the shuffle returns a reordered copy and stays in range for any source value', () => {
  const items = [1, 2, 3, 4, 5, 6];
  for (const random of [seeded(1), () => 0, () => 0.999999999, () => 1]) {
    const out = shuffled(items, random);
    assert.notEqual(out, items);
    assert.deepEqual([...out].sort(), items);
  }
  assert.deepEqual(items, [1, 2, 3, 4, 5, 6], 'the input is untouched');
  assert.deepEqual(shuffled([], Math.random), []);
  // The same seed replays the same order.
  assert.deepEqual(shuffled(items, seeded(3)), shuffled(items, seeded(3)));
});

const words = (n) => Array.from({ length: n }, (_, i) => ({ word: `w${i}`, meaning_fa: `م${i}` }));

test('question lists hold min(10, n) distinct entries of the lesson', () => {
  for (const n of [4, 5, 10, 11, 24, 30]) {
    for (let seed = 1; seed <= 20; seed++) {
      const list = words(n);
      const qs = buildQuestions(list, seeded(seed));
      assert.equal(qs.length, Math.min(10, n), `n=${n}`);
      assert.equal(new Set(qs).size, qs.length);
      assert.ok(qs.every((q) => list.includes(q)));
    }
  }
});

test('four options hold the answer once and three other words; entries sharing the word are never distractors', () => {
  // "bonjour" twice with different meanings, and "salut" sharing a meaning with it.
  const greetings = [
    { word: 'bonjour', meaning_fa: 'سلام' }, { word: 'salut', meaning_fa: 'سلام' },
    { word: 'bonjour', meaning_fa: 'روز بخیر' }, { word: 'bonsoir', meaning_fa: 'عصر بخیر' },
    { word: 'merci', meaning_fa: 'ممنون' },
  ];
  const lessons = [words(4), words(5), MULTILANG.en.categories[0].words, MULTILANG.ja.categories[0].words, greetings];
  for (const list of lessons) {
    for (let seed = 1; seed <= 50; seed++) {
      const random = seeded(seed);
      for (const q of list) {
        const opts = buildOptions(q, list, random);
        assert.equal(opts.length, 4);
        assert.equal(opts.filter((o) => o.word === q.word).length, 1);
        assert.ok(opts.includes(q));
        assert.equal(new Set(opts).size, 4);
      }
    }
  }
  // Judged by word, not by the Persian meaning.
  assert.equal(isCorrectOption(greetings[1], greetings[0]), false);
  assert.equal(isCorrectOption(greetings[2], greetings[0]), true);
});

test('percentages round halves up, also where floating point would round down', () => {
  const cases = [
    [0, 10, 0], [8, 10, 80], [1, 8, 13], [3, 8, 38], [1, 200, 1], [29, 200, 15], [57, 200, 29],
    [1, 3, 33], [2, 3, 67], [1, 24, 4], [7, 24, 29], [5, 5, 100], [0, 0, 0], [3, 0, 0],
  ];
  for (const [part, whole, want] of cases) assert.equal(percentOf(part, whole), want, `${part}/${whole}`);
  assert.equal(Math.round((29 / 200) * 100), 14, 'the naive formula gets 14.5 wrong');
});

test('verdicts: 80 and 60 reach the higher verdict', () => {
  const cases = [
    [100, 'عالی!'], [80, 'عالی!'], [79, 'خوب بود!'], [60, 'خوب بود!'], [59, 'باز تمرین کن.'], [0, 'باز تمرین کن.'],
  ];
  for (const [p, want] of cases) assert.equal(quizVerdict(p), want, String(p));
});

test('a run: first answer counts, later ones do not, results after the last question', () => {
  for (const [n, right, want] of [[24, 8, 'عالی!'], [24, 6, 'خوب بود!'], [24, 5, 'باز تمرین کن.'], [5, 4, 'عالی!'], [5, 3, 'خوب بود!']]) {
    const cat = { id: 'x', words: words(n) };
    const run = createQuizRun('en', cat, seeded(n + right));
    const total = Math.min(10, n);
    const missed = [];
    for (let i = 0; i < total; i++) {
      const opts = showQuestion(run);
      const q = run.questions[run.index];
      const pick = i < right ? q : opts.find((o) => o.word !== q.word);
      if (i >= right) missed.push({ question: q, chosen: pick });
      assert.deepEqual(answerQuestion(run, pick), { correct: i < right, question: q });
      assert.equal(answerQuestion(run, q), null, 'a second answer is ignored');
      assert.equal(advance(run), i === total - 1);
    }
    assert.equal(answerQuestion(run, cat.words[0]), null);
    assert.deepEqual(quizResults(run), { correct: right, total, percent: percentOf(right, total), verdict: want, missed });
  }
});

test('a retry asks only the missed words, each once, with options from the whole category', () => {
  const cat = { id: 'x', words: words(12) };
  const only = [cat.words[3], cat.words[7], cat.words[9]];
  const run = createQuizRun('en', cat, seeded(5), only);
  assert.deepEqual(new Set(run.questions), new Set(only));
  assert.equal(run.questions.length, 3);
  for (let i = 0; i < 3; i++) {
    const opts = showQuestion(run);
    assert.equal(opts.length, 4);
    assert.ok(opts.includes(run.questions[run.index]));
    answerQuestion(run, opts.find((o) => o.word !== run.questions[run.index].word));
    advance(run);
  }
  assert.deepEqual(quizResults(run).missed.map((m) => m.question), run.questions);
});
