// The learner's review cards, kept beside the progress map and saved with
// it. `state.review` maps a card id (`${itemKey}|${skill}`) to the card's
// stored text (state/scheduler.js); two members starting with "@" hold the
// day's count of new cards ("@new": "2026-12-18 4") and the daily limit of
// new cards ("@limit": "10"). Members this version does not know are kept.
import { state, persistProgress } from './state.js';
import { emptyMap } from './bridge.js';
import { cardId, decodeCard, encodeCard, gradeCard, buildQueue } from './scheduler.js';

export const DEFAULT_NEW_LIMIT = 10;

function reviewMap() {
  if (!state.review || typeof state.review !== 'object') state.review = emptyMap();
  return state.review;
}

export function localDay(now) {
  const d = now;
  const p = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}`;
}

export function newLimit() {
  const n = Number.parseInt(reviewMap()['@limit'], 10);
  return Number.isFinite(n) && n >= 0 ? Math.min(n, 200) : DEFAULT_NEW_LIMIT;
}

export function setNewLimit(n) {
  reviewMap()['@limit'] = String(Math.max(0, Math.min(200, Math.round(Number(n) || 0))));
  persistProgress().catch((err) => console.error('vlBridgeSaveProgress:', err));
}

// New cards already started today.
export function newStartedToday(now) {
  const [day, count] = String(reviewMap()['@new'] || '').split(' ');
  return day === localDay(now) ? Number(count) || 0 : 0;
}

export function getCard(itemKey, skill) {
  return decodeCard(reviewMap()[cardId(itemKey, skill)]);
}

// Records one review of (item, skill) with grade 1–4 and saves; returns the
// new card. `save: false` leaves the saving to the caller.
export function recordReview(itemKey, skill, grade, { now = new Date(), save = true } = {}) {
  const map = reviewMap();
  const id = cardId(itemKey, skill);
  const before = decodeCard(map[id]);
  if (!before || before.state === 0) {
    map['@new'] = `${localDay(now)} ${newStartedToday(now) + 1}`;
  }
  const after = gradeCard(before, grade, now);
  map[id] = encodeCard(after);
  if (save) persistProgress().catch((err) => console.error('vlBridgeSaveProgress:', err));
  return after;
}

// Today's queue over the given card ids: due first, then new cards up to
// what is left of today's limit.
export function todaysQueue(ids, now = new Date()) {
  const left = Math.max(0, newLimit() - newStartedToday(now));
  return buildQueue(ids, reviewMap(), now, left);
}
