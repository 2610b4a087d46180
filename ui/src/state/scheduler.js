// Review scheduling over the FSRS algorithm (the ts-fsrs library): one card
// per item and skill, its compact stored text, grading, and today's queue.
// Pure: every function takes the time it works at; nothing here reads the
// page's state or the clock.
import { fsrs, generatorParameters, Rating, State } from 'ts-fsrs';

export { Rating, State };

// The skills a card practises; a card id is `${itemKey}|${skill}`.
export const SKILLS = Object.freeze(['read', 'write', 'meaning', 'recall', 'listen']);

// Grades as the learner gives them (1 again, 2 hard, 3 good, 4 easy).
export const GRADES = Object.freeze([Rating.Again, Rating.Hard, Rating.Good, Rating.Easy]);

const engine = fsrs(generatorParameters({ enable_fuzz: false, enable_short_term: true }));

export function cardId(itemKey, skill) {
  return `${itemKey}|${skill}`;
}

// Item key and skill of a card id (the skill follows the last bar).
export function splitCardId(id) {
  const at = String(id).lastIndexOf('|');
  if (at < 0) return { itemKey: String(id), skill: '' };
  return { itemKey: id.slice(0, at), skill: id.slice(at + 1) };
}

const secs = (date) => Math.round(date.getTime() / 1000);
const round4 = (x) => Math.round(x * 10000) / 10000;

// Stored text of a card: nine numbers separated by spaces — due (seconds
// since 1970), stability, difficulty, reps, lapses, state (0 new, 1 learning,
// 2 review, 3 relearning), last review (seconds; 0 none), learning step,
// scheduled days. Fields after these (a later version's) are kept as they are
// in `extra`.
export function encodeCard(card) {
  const head = [
    secs(card.due), round4(card.stability), round4(card.difficulty), card.reps, card.lapses, card.state,
    card.last_review ? secs(card.last_review) : 0, card.learning_steps || 0, card.scheduled_days || 0,
  ].join(' ');
  return card.extra ? `${head} ${card.extra}` : head;
}

// The card a stored text describes, or null when the text is not one.
export function decodeCard(text) {
  if (typeof text !== 'string') return null;
  const parts = text.trim().split(/\s+/);
  if (parts.length < 7) return null;
  const n = parts.slice(0, 9).map(Number);
  if (n.some((x) => !Number.isFinite(x))) return null;
  const [due, stability, difficulty, reps, lapses, state, last, steps = 0, days = 0] = n;
  if (![0, 1, 2, 3].includes(state) || reps < 0 || lapses < 0) return null;
  const card = {
    due: new Date(due * 1000), stability, difficulty, reps, lapses, state,
    last_review: last > 0 ? new Date(last * 1000) : undefined,
    learning_steps: steps, scheduled_days: days, elapsed_days: 0,
  };
  if (parts.length > 9) card.extra = parts.slice(9).join(' ');
  return card;
}

export function newCard(now) {
  return {
    due: new Date(now.getTime()), stability: 0, difficulty: 0, reps: 0, lapses: 0, state: State.New,
    last_review: undefined, learning_steps: 0, scheduled_days: 0, elapsed_days: 0,
  };
}

// The card after a review with `grade` (1–4) at `now`.
export function gradeCard(card, grade, now) {
  const g = GRADES.includes(grade) ? grade : Rating.Good;
  const next = engine.next(card || newCard(now), now, g).card;
  const out = {
    due: next.due, stability: next.stability, difficulty: next.difficulty, reps: next.reps,
    lapses: next.lapses, state: next.state, last_review: next.last_review,
    learning_steps: next.learning_steps, scheduled_days: next.scheduled_days, elapsed_days: 0,
  };
  if (card && card.extra) out.extra = card.extra;
  return out;
}

// The grade a tracing earns from its stars (0–3): a wrong or unlearned
// shape (at most one star) is forgotten, two stars recalled with effort.
export function gradeFromStars(stars) {
  const s = Number(stars) || 0;
  return s >= 3 ? Rating.Good : s === 2 ? Rating.Hard : Rating.Again;
}

// Where a card stands for the overview: "new", "learning", "due" or "known".
export function cardStanding(card, now) {
  if (!card || card.state === State.New) return 'new';
  if (card.due.getTime() <= now.getTime()) return 'due';
  if (card.state === State.Review) return 'known';
  return 'learning';
}

// Today's queue: the due cards among `ids` (most overdue, then most lapses,
// first), then at most `newLimit` cards never reviewed, in the order given.
//   cards: map from card id to stored text (decoded on the way, lazily).
export function buildQueue(ids, cards, now, newLimit) {
  const t = Math.floor(now.getTime() / 1000);
  const due = [];
  const fresh = [];
  for (const id of ids) {
    const text = cards[id];
    if (text === undefined) {
      if (fresh.length < newLimit) fresh.push(id);
      continue;
    }
    // Due, lapses and state are enough to decide; the rest waits for the session.
    const a = text.indexOf(' ');
    const dueAt = +text.slice(0, a);
    if (!(dueAt <= t)) continue;
    const b = text.indexOf(' ', text.indexOf(' ', text.indexOf(' ', a + 1) + 1) + 1);
    const e = text.indexOf(' ', b + 1);
    if (text.charCodeAt(e + 1) === 48 /* state 0: never reviewed */) {
      if (fresh.length < newLimit) fresh.push(id);
      continue;
    }
    due.push({ id, dueAt, lapses: +text.slice(b + 1, e) || 0 });
  }
  due.sort((a, b) => (a.dueAt - b.dueAt) || (b.lapses - a.lapses));
  return { due: due.map((d) => d.id), fresh };
}

// The weakest cards: most lapses first, then the hardest (difficulty);
// only cards that lapsed or that FSRS rates hard (difficulty 6 or more).
export function weakest(cards, limit) {
  const out = [];
  for (const [id, text] of Object.entries(cards)) {
    if (id.startsWith('@')) continue;
    const c = decodeCard(text);
    if (!c || c.state === State.New || (c.lapses === 0 && c.difficulty < 6)) continue;
    out.push({ id, lapses: c.lapses, difficulty: c.difficulty });
  }
  out.sort((a, b) => (b.lapses - a.lapses) || (b.difficulty - a.difficulty) || (a.id < b.id ? -1 : 1));
  return out.slice(0, limit).map((x) => x.id);
}
