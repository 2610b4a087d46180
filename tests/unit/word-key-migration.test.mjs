// Word keys after a reading is corrected: the table of former readings, the
// renaming of progress and kept best scores, and the start-up step that
// moves a stored progress map once and saves it.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import FORMER from '../../ui/content/former-readings.json' with { type: 'json' };
import { state } from '../../ui/src/state/state.js';
import {
  MULTILANG, MULTILANG_getCategory, multilangWordKey, formerWordKeys, renameWordKeys, mergeProgressRecords,
} from '../../ui/src/content/multilang.js';
import { migrateWordKeys } from '../../ui/src/app/startup.js';
import { loadLessonProgress, formerLessonKeys } from '../../ui/src/content/lessons.js';
import { BEST_SCORES_KEY } from '../../ui/src/views/best-score.js';

class MemoryStorage {
  constructor(entries = {}) { this.map = new Map(Object.entries(entries)); }
  getItem(k) { return this.map.has(k) ? this.map.get(k) : null; }
  setItem(k, v) { this.map.set(k, String(v)); }
  removeItem(k) { this.map.delete(k); }
}
const tick = () => new Promise((r) => setImmediate(r));
const rec = (o) => ({ learned: false, stars: 0, lastScore: 0, favorite: false, ...o });

beforeEach(() => {
  globalThis.localStorage = new MemoryStorage();
  state.progress = {};
});

test('every former reading names a word of the catalogue whose reading is now the row\'s current one', () => {
  const renames = formerWordKeys();
  let rows = 0;
  for (const lang of Object.keys(FORMER)) {
    for (const [catId, word, from, to, formerWord = word] of FORMER[lang]) {
      rows++;
      const cat = MULTILANG_getCategory(lang, catId);
      assert.ok(cat, `${lang}/${catId}`);
      assert.ok(cat.words.some((w) => w.word === word && w.reading === to), `${lang}/${catId}/${word}: no entry reads "${to}"`);
      assert.ok(!cat.words.some((w) => w.word === formerWord && w.reading === from), `${lang}/${catId}/${formerWord}: "${from}" is still a reading`);
      assert.equal(renames.get(multilangWordKey(lang, catId, { word: formerWord, reading: from })), multilangWordKey(lang, catId, { word, reading: to }));
    }
  }
  assert.equal(renames.size, rows, 'one rename per row');
  // A current key is never itself renamed: no chains, no cycles.
  for (const to of renames.values()) assert.ok(!renames.has(to), to);
  assert.equal(renames.get('vl:en:adjectives:full:fool'), 'vl:en:adjectives:full:fuul');
  assert.equal(renames.get('vl:fr:questions:combien:kom-BYAN'), 'vl:fr:questions:combien:kon-BYAN');
  // A reading corrected twice moves straight to the current one; a corrected word moves with its reading.
  assert.equal(renames.get('vl:en:adjectives:poor:poor'), 'vl:en:adjectives:poor:puur');
  assert.equal(renames.get('vl:en:tools:axe:aks'), 'vl:en:tools:ax:aks');
  assert.equal(renames.get('vl:fr:greetings:bonne nuit:bon NWEE'), 'vl:fr:greetings:bonne nuit:bonn NEWEE');
  // Rows naming what the catalogue does not hold are skipped.
  const stale = { en: [['colors', 'nope', 'a', 'b'], ['nope', 'full', 'fool', 'fuul'], ['adjectives', 'full', 'fool', 'fooool']] };
  assert.equal(formerWordKeys(MULTILANG, stale).size, 0);
});

test('renaming keys: moved, merged with a record already under the current key, others untouched, idempotent', () => {
  const renames = new Map([['vl:en:c:full:fool', 'vl:en:c:full:fuul'], ['vl:en:c:book:book', 'vl:en:c:book:buuk']]);
  const input = {
    'vl:en:c:full:fool': rec({ learned: true, stars: 2, lastScore: 70 }),
    'vl:en:c:book:book': rec({ stars: 3, lastScore: 90, favorite: true }),
    'vl:en:c:book:buuk': rec({ stars: 1, lastScore: 40 }),
    'か': rec({ stars: 1 }),
  };
  const frozen = structuredClone(input);
  const { map, moved } = renameWordKeys(input, renames, mergeProgressRecords);
  assert.equal(moved, 2);
  assert.deepEqual(input, frozen, 'the input map is not changed');
  assert.deepEqual(map, {
    'vl:en:c:full:fuul': rec({ learned: true, stars: 2, lastScore: 70 }),
    'vl:en:c:book:buuk': rec({ stars: 3, lastScore: 40, favorite: true }),
    'か': rec({ stars: 1 }),
  });
  const again = renameWordKeys(map, renames, mergeProgressRecords);
  assert.equal(again.moved, 0);
  assert.deepEqual(again.map, map);
  // The current record's last score wins only when it has one.
  assert.equal(mergeProgressRecords(rec({}), rec({ lastScore: 55 })).lastScore, 55);
  assert.deepEqual(renameWordKeys(null, renames, mergeProgressRecords), { map: null, moved: 0 });
});

test('start-up moves stored progress and best scores to the current keys and saves once', async () => {
  // Without a host the progress map is saved in local storage.
  const saved = [];
  globalThis.localStorage = new MemoryStorage({
    [BEST_SCORES_KEY]: JSON.stringify({ 'vl:en:school:book:book': 88, 'vl:fr:house:la lampe:la LAHNP': 60, 'vl:fr:house:la lampe:la LAHMP': 75 }),
  });
  const setItem = globalThis.localStorage.setItem.bind(globalThis.localStorage);
  globalThis.localStorage.setItem = (k, v) => { if (k === 'vl_progress') saved.push(JSON.parse(v)); setItem(k, v); };
  state.progress = {
    'vl:en:school:book:book': rec({ learned: true, stars: 3, lastScore: 88 }),
    'vl:fr:house:la lampe:la LAHMP': rec({ stars: 2, lastScore: 75 }),
    'vl:en:numbers:one:wun': rec({ stars: 1 }),
  };
  assert.equal(migrateWordKeys(), 2);
  await tick();
  assert.deepEqual(Object.keys(state.progress).sort(),
    ['vl:en:numbers:one:wun', 'vl:en:school:book:buuk', 'vl:fr:house:la lampe:la LAHNP']);
  assert.equal(state.progress['vl:en:school:book:buuk'].stars, 3);
  assert.equal(saved.length, 1, 'one save');
  assert.ok(Object.keys(saved[0].entries || saved[0]).some((k) => k.endsWith(':buuk')), 'the saved map holds the current key');
  assert.deepEqual(JSON.parse(globalThis.localStorage.getItem(BEST_SCORES_KEY)),
    { 'vl:en:school:book:buuk': 88, 'vl:fr:house:la lampe:la LAHNP': 75 });
  // The next start finds nothing to move and writes nothing.
  assert.equal(migrateWordKeys(), 0);
  await tick();
  assert.equal(saved.length, 1);
});

test('lesson marks under a corrected word move to its current key once, and are stored', () => {
  globalThis.localStorage = new MemoryStorage({
    vl_lesson_progress: JSON.stringify({ 'lesson:en:tools:axe': true, 'lesson:en:numbers:one': true }),
  });
  assert.equal(formerLessonKeys().get('lesson:en:tools:axe'), 'lesson:en:tools:ax');
  assert.deepEqual(loadLessonProgress(), { 'lesson:en:tools:ax': true, 'lesson:en:numbers:one': true });
  assert.deepEqual(JSON.parse(globalThis.localStorage.getItem('vl_lesson_progress')), { 'lesson:en:numbers:one': true, 'lesson:en:tools:ax': true });
  assert.deepEqual(loadLessonProgress(), state.lessonProgress);
});
