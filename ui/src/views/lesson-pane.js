// The lessons tab's one container (#lessons-inner), shared by its screens:
// the lessons' grid and detail (views/lessons/) and the quiz (views/quiz/).
// It paints a screen, keeps the grid being replaced, reveals the cards in
// view, and holds what is shown for the delegated handlers, which the
// lessons module sets (clicks through data-act attributes, the quiz's keys).
import { escapeHtml } from '../widgets/escape.js';

export const byId = (id) => document.getElementById(id);
export const container = () => byId('lessons-inner');
// Target-language text: Japanese or Latin typography, always a left-to-right
// isolate (so "いち（一）" or "Bonjour, ça va ?" keep their punctuation).
const targetClass = (lang) => (lang === 'ja' ? 'jp-text' : 'en-text');
export const target = (lang, cls, text, tag = 'span') =>
  `<${tag} class="${cls} ${targetClass(lang)}" dir="ltr">${escapeHtml(text)}</${tag}>`;
export const wordsOf = (c) => (c && Array.isArray(c.words) ? c.words : []);

// shown: what the container shows, { screen, lang, cat }, read by the
// handlers. shownGrid: the grid on screen; keptGrid: the one kept while a
// lesson or its quiz is open (see views/lessons/lessons.js).
export const pane = { shown: null, shownGrid: null, keptGrid: null };

export function lessonsViewActive() {
  const v = byId('view-lessons');
  return !v || v.classList.contains('active');
}

// Replaces the container's content with `content`, markup or an element.
// The scroll position goes to the top for a new screen and stays for a
// re-render of the same one; when the keyboard focus was inside, it moves to
// `focusSel` of the new content. A grid being replaced is kept for the next
// time the grid is shown.
export function paint(content, { keepScroll = false, focusSel = null } = {}) {
  const box = container();
  if (!box) return null;
  bindOnce(box);
  const hadFocus = box.contains(document.activeElement);
  const top = box.scrollTop;
  const old = box.firstElementChild;
  if (pane.shownGrid && old === pane.shownGrid.el && content !== old) pane.keptGrid = pane.shownGrid;
  pane.shownGrid = null;
  if (typeof content === 'string') box.innerHTML = content;
  else box.replaceChildren(content);
  box.scrollTop = keepScroll ? top : 0;
  if (hadFocus && focusSel) box.querySelector(focusSel)?.focus({ preventScroll: keepScroll });
  showCardsInView(box);
  return box;
}

// Cards are written with the class LATER, which skips their content
// (content-visibility: hidden), so a new screen's first frame styles, lays
// out and paints only the cards that reach into the view. The rest drop the
// class once that frame is out (the first notification of an intersection
// observer comes after it), so they are hidden from the accessibility tree,
// the tab order and page search for one frame only. The waiting cards'
// stand-in heights are the cards' shortest usual ones, so laying out the
// shown cards only pushes the others down; NEAR_PX covers a card a pixel or
// two shorter than its stand-in.
export const LATER = 'cv-later';
const NEAR_PX = 48;

function showCardsInView(box) {
  const cards = box.getElementsByClassName(LATER);
  if (!cards.length) return;
  // Geometry first (one layout, with the waiting cards at stand-in
  // heights), class changes after, so reading never forces another layout.
  const view = box.getBoundingClientRect();
  const near = [];
  for (const c of cards) {
    const r = c.getBoundingClientRect();
    if (r.top > view.bottom + NEAR_PX) break; // cards run in reading order, row by row
    if (r.bottom >= view.top - NEAR_PX) near.push(c);
  }
  for (const c of near) c.classList.remove(LATER);
  const list = cards[0]?.parentElement;
  if (!list) return;
  const io = new IntersectionObserver(() => {
    io.disconnect();
    for (const c of [...list.getElementsByClassName(LATER)]) c.classList.remove(LATER);
  });
  io.observe(list);
}

// The container's click handler and the page's key handler, bound at the
// first paint.
let listeners = null;
export function setPaneListeners(l) {
  listeners = l;
}

let boundBox = null;
function bindOnce(box) {
  if (boundBox === box) return;
  boundBox = box;
  box.addEventListener('click', listeners.click);
  document.addEventListener('keydown', listeners.key);
}
