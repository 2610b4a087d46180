// Lesson progress: keys, marking and unmarking, storage failures, counts and
// the catalogue lookups of the lessons view.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { state } from '../../ui/src/state/state.js';
import {
  LEVEL_LABELS, levelLabel, lessonWordKey, loadLessonProgress, persistLessonProgress,
  isLessonWordLearned, toggleLessonWordLearned, countLearnedInCategory,
  currentLanguageData, findCategory, setLessonStorage, LESSON_PROGRESS_KEY,
} from '../../ui/src/content/lessons.js';
import { MULTILANG, buildCatalogue, buildJapaneseLanguage } from '../../ui/src/content/multilang.js';
import MINI from '../fixtures/multilang-mini.json' with { type: 'json' };

const CATALOGUE = buildCatalogue([buildJapaneseLanguage(MINI.lessons), MINI.fr]);

function memoryStorage(initial = {}) {
  const data = { ...initial };
  return {
    data,
    getItem: (k) => (Object.prototype.hasOwnProperty.call(data, k) ? data[k] : null),
    setItem: (k, v) => { data[k] = String(v); },
    removeItem: (k) => { delete data[k]; },
  };
}

let store;
beforeEach(() => {
  store = memoryStorage();
  setLessonStorage(store);
  state.lessonProgress = {};
  state.learningLang = 'ja';
});

test('lesson word keys join language, category id and word as they are', () => {
  assert.equal(lessonWordKey('en', 'numbers', 'one'), 'lesson:en:numbers:one');
  assert.equal(lessonWordKey('fr', 'greetings', 'bonjour'), 'lesson:fr:greetings:bonjour');
  assert.equal(lessonWordKey('ja', 'numbers', 'いち（一）'), 'lesson:ja:numbers:いち（一）');
});

test('marking then unmarking a word leaves no key, in memory or in storage', () => {
  toggleLessonWordLearned('en', 'numbers', 'one');
  assert.equal(isLessonWordLearned('en', 'numbers', 'one'), true);
  assert.deepEqual(JSON.parse(store.data[LESSON_PROGRESS_KEY]), { 'lesson:en:numbers:one': true });

  toggleLessonWordLearned('en', 'numbers', 'one');
  assert.equal(isLessonWordLearned('en', 'numbers', 'one'), false);
  assert.deepEqual(state.lessonProgress, {});
  assert.equal(store.data[LESSON_PROGRESS_KEY], '{}');
});

test('marks never cross languages or categories', () => {
  toggleLessonWordLearned('en', 'numbers', 'one');
  assert.equal(isLessonWordLearned('fr', 'numbers', 'one'), false);
  assert.equal(isLessonWordLearned('en', 'colors', 'one'), false);
});

test('toggling creates the set when it is absent', () => {
  state.lessonProgress = undefined;
  toggleLessonWordLearned('ja', 'numbers', 'いち（一）');
  assert.deepEqual(state.lessonProgress, { 'lesson:ja:numbers:いち（一）': true });
});

test('loading keeps only true marks and gives an empty set for anything damaged', () => {
  const cases = [
    [null, {}],
    ['', {}],
    ['not json', {}],
    ['null', {}],
    ['[true]', {}],
    ['"text"', {}],
    ['42', {}],
    ['{"lesson:ja:numbers:に（二）":true,"lesson:en:numbers:two":false,"x":"yes"}', { 'lesson:ja:numbers:に（二）': true }],
  ];
  for (const [stored, want] of cases) {
    setLessonStorage(memoryStorage(stored === null ? {} : { [LESSON_PROGRESS_KEY]: stored }));
    state.lessonProgress = { stale: true };
    loadLessonProgress();
    assert.deepEqual(state.lessonProgress, want, `stored ${JSON.stringify(stored)}`);
  }
});

test('a stored set survives a reload', () => {
  toggleLessonWordLearned('fr', 'greetings', 'bonjour');
  state.lessonProgress = {};
  loadLessonProgress();
  assert.equal(isLessonWordLearned('fr', 'greetings', 'bonjour'), true);
});

test('unreadable or unwritable storage is silent and keeps marks in memory', () => {
  const broken = {
    getItem() { throw new Error('blocked'); },
    setItem() { throw new Error('quota'); },
  };
  setLessonStorage(broken);
  loadLessonProgress();
  assert.deepEqual(state.lessonProgress, {});
  toggleLessonWordLearned('en', 'numbers', 'one');
  assert.equal(isLessonWordLearned('en', 'numbers', 'one'), true);

  setLessonStorage(null); // no storage at all
  loadLessonProgress();
  assert.deepEqual(state.lessonProgress, {});
  assert.doesNotThrow(() => persistLessonProgress());
});

test('persisting an absent set writes an empty map', () => {
  state.lessonProgress = undefined;
  persistLessonProgress();
  assert.equal(store.data[LESSON_PROGRESS_KEY], '{}');
});

test('repeated words of a category share one mark and each entry counts', () => {
  const greetings = findCategory('fr', 'greetings', CATALOGUE);
  assert.equal(countLearnedInCategory('fr', greetings), 0);
  toggleLessonWordLearned('fr', 'greetings', 'bonjour');
  assert.equal(countLearnedInCategory('fr', greetings), 2);
  toggleLessonWordLearned('fr', 'greetings', 'salut');
  assert.equal(countLearnedInCategory('fr', greetings), 3);
  assert.equal(countLearnedInCategory('en', greetings), 0, 'another language counts nothing');
  assert.equal(countLearnedInCategory('fr', null), 0);
});

test('counting over the real Japanese catalogue uses the catalogue word', () => {
  const numbers = findCategory('ja', 'numbers');
  toggleLessonWordLearned('ja', 'numbers', numbers.words[0].word);
  toggleLessonWordLearned('ja', 'numbers', numbers.words[1].word);
  assert.equal(countLearnedInCategory('ja', numbers), 2);
  assert.equal(isLessonWordLearned('ja', 'numbers', 'いち（一）'), true);
});

test('currentLanguageData falls back to Japanese for a language the catalogue lacks', () => {
  for (const [lang, want] of [['ja', 'ja'], ['en', 'en'], ['fr', 'fr'], ['de', 'ja'], ['constructor', 'ja'], [undefined, 'ja']]) {
    state.learningLang = lang;
    assert.equal(currentLanguageData().code, want, `learning language ${lang}`);
  }
  state.learningLang = 'fr';
  assert.equal(currentLanguageData(CATALOGUE), MINI.fr);
});

test('findCategory answers null for a missing language or id', () => {
  assert.equal(findCategory('ja', 'numbers').title_en, 'Numbers (1-10)');
  assert.equal(findCategory('en', 'numbers', MULTILANG).id, 'numbers');
  assert.equal(findCategory('de', 'numbers'), null);
  assert.equal(findCategory('ja', 'sports'), null);
  assert.equal(findCategory('ja', undefined), null);
  assert.equal(findCategory('toString', 'numbers'), null);
});

test('level labels, with the easy labels for an unknown level', () => {
  assert.deepEqual(LEVEL_LABELS.advanced, { en: 'Advanced', fa: 'پیشرفته' });
  assert.deepEqual(levelLabel('beginner'), { en: 'Beginner', fa: 'مبتدی' });
  assert.deepEqual(levelLabel('intermediate'), { en: 'Intermediate', fa: 'متوسط' });
  assert.deepEqual(levelLabel('expert'), { en: 'Easy', fa: 'آسان' });
  assert.deepEqual(levelLabel(undefined), LEVEL_LABELS.easy);
});
