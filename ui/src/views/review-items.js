// What can be reviewed in a learning language: one entry per item (a kana
// character or a vocabulary word) with the skills it has cards for, and the
// card ids of them all in a fixed order (kana first, then words by category);
// and today's queue over them. Shared by the review tab and home.
import { KANA } from '../content/kana.js';
import { MULTILANG_getLanguage, multilangWordKey } from '../content/multilang.js';
import { state } from '../state/state.js';
import { todaysQueue } from '../state/review.js';
import { cardId, splitCardId } from '../state/scheduler.js';

// The skills a review session asks. A kana's writing is asked by tracing it
// in the session; a word's writing card (from the word canvases) is graded
// there and counts in the overview, but never enters a session.
export const KANA_SKILLS = Object.freeze(['read', 'write', 'listen']);
export const WORD_SKILLS = Object.freeze(['meaning', 'recall', 'listen']);
export const KANA_CARD_SKILLS = KANA_SKILLS;

// Whether a card can be asked in a session.
export function askable(id) {
  const { itemKey, skill } = splitCardId(id);
  return skill !== 'write' || !itemKey.startsWith('vl:');
}

// Persian names of the kinds of card, for counts and headings.
export const KIND_NAMES = Object.freeze({
  'kana:read': 'خواندن کانا',
  'kana:write': 'نوشتن کانا',
  'kana:listen': 'شنیدن کانا',
  'word:meaning': 'معنی کلمه',
  'word:recall': 'یادآوری کلمه',
  'word:listen': 'شنیدن کلمه',
  'word:write': 'نوشتن کلمه',
});

const cache = new Map();

// { items: Map(itemKey -> item), ids: [card id, ...] } for a language.
//   item: { key, kind: 'kana' | 'word', rec, lang, cat, pool } — `pool` the
//   items answers are drawn from (the same script, or the same category).
export function reviewItems(lang, catalogue) {
  const hit = cache.get(lang);
  if (hit && !catalogue) return hit;
  const items = new Map();
  const ids = [];
  if (lang === 'ja') {
    const byScript = {};
    for (const rec of KANA) (byScript[rec.script] ||= []).push(rec);
    for (const rec of KANA) {
      items.set(rec.char, { key: rec.char, kind: 'kana', rec, lang, cat: null, pool: byScript[rec.script] });
      for (const s of KANA_SKILLS) ids.push(cardId(rec.char, s));
    }
  }
  const language = catalogue ? catalogue[lang] : MULTILANG_getLanguage(lang);
  for (const cat of (language && language.categories) || []) {
    for (const w of cat.words || []) {
      const key = multilangWordKey(lang, cat.id, w);
      if (items.has(key)) continue;
      items.set(key, { key, kind: 'word', rec: w, lang, cat, pool: cat.words });
      for (const s of WORD_SKILLS) ids.push(cardId(key, s));
    }
  }
  const out = { items, ids };
  if (!catalogue) cache.set(lang, out);
  return out;
}

export function kindOf(item, skill) {
  return `${item.kind}:${skill}`;
}

// Today's queue for a language with its count of due cards per kind.
export function todaySummary(lang = state.learningLang, now = new Date()) {
  const { items, ids } = reviewItems(lang);
  const q = todaysQueue(ids, now);
  const perKind = {};
  for (const id of q.due) {
    const { itemKey, skill } = splitCardId(id);
    const k = kindOf(items.get(itemKey), skill);
    perKind[k] = (perKind[k] || 0) + 1;
  }
  return { due: q.due, fresh: q.fresh, perKind };
}
