// Review cards: building today's queue over every item of the three
// languages (kana and words, every skill) with a year of reviews behind
// them, and the page's side of a save (the map to the JSON text sent to the
// host). Figures, not a test.
//   node bench/review.mjs
import { performance } from 'node:perf_hooks';
import { buildQueue, cardId, encodeCard, newCard, gradeCard, Rating } from '../ui/src/state/scheduler.js';
import { KANA } from '../ui/src/content/kana.js';
import { MULTILANG, multilangWordKey } from '../ui/src/content/multilang.js';

const now = new Date('2026-12-18T08:00:00Z');
const ids = [];
for (const r of KANA) for (const s of ['read', 'write', 'listen']) ids.push(cardId(r.char, s));
for (const lang of ['ja', 'en', 'fr']) {
  for (const c of MULTILANG[lang].categories) {
    for (const w of c.words) for (const s of ['meaning', 'recall', 'listen', 'write']) ids.push(cardId(multilangWordKey(lang, c.id, w), s));
  }
}
// Every card reviewed through a year: replay a few reviews per card, spread
// over 365 days, so dues fall before and after today.
const cards = {};
let events = 0;
let seed = 7;
const rnd = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
for (const id of ids) {
  let c = newCard(new Date(now.getTime() - 365 * 86400000));
  let t = c.due;
  const stop = now.getTime() - rnd() * 20 * 86400000;
  while (t.getTime() < stop) {
    c = gradeCard(c, rnd() < 0.15 ? Rating.Again : Rating.Good, t);
    events++;
    t = new Date(Math.max(c.due.getTime(), t.getTime() + 3600000));
  }
  cards[id] = encodeCard(c);
}
// Fastest and median of n runs: on a shared machine the fastest run is the
// one least disturbed by other work.
const time = (fn, n = 50) => {
  const xs = [];
  for (let i = 0; i < n; i++) { const t0 = performance.now(); fn(); xs.push(performance.now() - t0); }
  xs.sort((a, b) => a - b);
  return `${xs[0].toFixed(2)} ms fastest, ${xs[Math.floor(n / 2)].toFixed(2)} ms median of ${n}`;
};
let q;
const queueMs = time(() => { q = buildQueue(ids, cards, now, 10); });
const textMs = time(() => JSON.stringify({ entries: {}, review: cards }));
const bytes = JSON.stringify({ review: cards }).length;
console.log(`cards ${ids.length} (items of ja, en, fr; all skills), review events replayed ${events}`);
console.log(`today's queue: ${q.due.length} due + ${q.fresh.length} new, built in ${queueMs}`);
console.log(`save text: ${(bytes / 1024).toFixed(0)} KiB, made in ${textMs}`);
