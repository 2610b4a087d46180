// The best drawing score of each vocabulary word, for the "بهترین:" badge.
// A progress record keeps only the last score (every check overwrites it)
// and the progress file keeps its fields as they are, so the best lives
// beside it in local storage under vl_best_scores as { wordKey: score }.
// The progress record stays the authority: a word without a progress record
// has no best (after a progress reset its old best is dropped at the next
// render), and a last score above the kept best counts as the best.
import { state } from '../state/state.js';
import { faDigits } from '../widgets/text.js';
import { renameWordKeys } from '../content/multilang.js';

export const BEST_SCORES_KEY = 'vl_best_scores';

function readAll() {
  try {
    const v = JSON.parse(globalThis.localStorage?.getItem(BEST_SCORES_KEY) || '{}');
    return v && typeof v === 'object' && !Array.isArray(v) ? v : {};
  } catch {
    return {};
  }
}

function writeAll(map) {
  try {
    globalThis.localStorage?.setItem(BEST_SCORES_KEY, JSON.stringify(map));
  } catch { /* storage unavailable or full: the badge falls back to the last score */ }
}

function entryOf(key) {
  const map = state.progress;
  return map && Object.prototype.hasOwnProperty.call(map, key) ? map[key] : null;
}

const clampScore = (n) => Math.max(0, Math.min(100, Math.round(Number(n) || 0)));

// The best score of a word key, 0 when there is none.
export function bestScore(key) {
  const e = entryOf(key);
  if (!e) return 0;
  return Math.max(clampScore(e.lastScore), clampScore(readAll()[key]));
}

// Keeps the word's last score when it beats the kept best.
export function recordBestScore(key) {
  const e = entryOf(key);
  if (!e) return;
  const last = clampScore(e.lastScore);
  const map = readAll();
  if (last > clampScore(map[key])) {
    map[key] = last;
    writeAll(map);
  }
}

// The word keys that have a kept best.
export function bestScoreKeys() {
  return Object.keys(readAll());
}

// Moves kept bests from former word keys to current ones (see
// formerWordKeys); where both exist the higher score stays.
export function renameBestScores(renames) {
  const { map, moved } = renameWordKeys(readAll(), renames, (a, b) => Math.max(clampScore(a), clampScore(b)));
  if (moved) writeAll(map);
  return moved;
}

// Drops the best of every word that has no progress record any more.
export function pruneBestScores() {
  const map = readAll();
  let changed = false;
  for (const key of Object.keys(map)) {
    if (!entryOf(key)) { delete map[key]; changed = true; }
  }
  if (changed) writeAll(map);
}

// The badge markup, or '' when the word has no score yet.
export function bestBadgeHtml(key) {
  const best = bestScore(key);
  return best > 0 ? `<span class="vl-best-badge">بهترین: <b>${faDigits(best)}</b>٪</span>` : '';
}
