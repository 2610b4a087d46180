// Building blocks shared by the vocabulary views: the category drop-down,
// the word grid with its per-word marks, arrow-key movement in grids, focus
// kept across a rebuild, and the speech buttons of a detail panel.
import { escapeHtml } from '../widgets/escape.js';
import { svgIcon } from '../widgets/icons.js';
import { buildCustomSelect } from '../widgets/select.js';
import { installRovingGrid } from '../widgets/roving.js';
import { faDigits, ltr, ltrText } from '../widgets/text.js';
import { multilangWordKey, genderLabel } from '../content/multilang.js';
import { playAudio } from '../speech/index.js';
import { state } from '../state/state.js';

// ---- category drop-down ----

// "حیوانات — Animals (۲۵)": the English title isolated, the count in
// Persian digits.
export function categoryLabel(cat) {
  const n = Array.isArray(cat.words) ? cat.words.length : 0;
  return `${cat.title_fa} — ${ltrText(cat.title_en)} (${faDigits(n)})`;
}

// The themed category select inside `host`. cfg: { id, categories, value,
// onchange(id), before }, where `before` lists entries ({ value, label })
// placed ahead of the categories (an "all" entry, say). The keyboard is the
// shared listbox's (widgets/select.js). When a choice made from the keyboard
// rebuilds the view, focus returns to the new button of the same id.
export function buildCategorySelect(host, cfg) {
  if (!host) return;
  const btnId = `${cfg.id}-btn`;
  buildCustomSelect(host, {
    id: cfg.id,
    value: cfg.value,
    label: 'دسته — Category',
    options: [...(cfg.before || []), ...(cfg.categories || []).map((c) => ({ value: c.id, label: categoryLabel(c) }))],
    onchange(value) {
      const fromKeyboard = host.contains(document.activeElement);
      if (cfg.onchange) cfg.onchange(value);
      if (fromKeyboard) document.getElementById(btnId)?.focus();
    },
  });
}

// ---- word grid ----

// Display form of a word or sentence: the space French puts before ? ! : ;
// and inside « » becomes a no-break space, so a line never breaks there
// and leaves the mark alone on the next line. (The plain no-break space
// rather than the narrow one: none of the page's fonts draws U+202F.) Keys
// and speech keep the stored text.
export function displayText(text) {
  return String(text == null ? '' : text)
    .replace(/ (?=[?!:;»])/g, '\u00a0')
    .replace(/« /g, '«\u00a0');
}

// The first word of `cat` whose key equals `key`, or null.
export function findWordByKey(lang, cat, key) {
  if (!cat || !key || !Array.isArray(cat.words)) return null;
  return cat.words.find((w) => multilangWordKey(lang, cat.id, w) === key) || null;
}

export function firstWordKey(lang, cat) {
  const w = cat && Array.isArray(cat.words) ? cat.words[0] : null;
  return w ? multilangWordKey(lang, cat.id, w) : null;
}

function entryOf(key) {
  const map = state.progress;
  return map && Object.prototype.hasOwnProperty.call(map, key) ? map[key] : null;
}

// Per-word marks in a grid's top-left corner: the learned check of the learn
// view, the star marker of the practice view.
export function learnedMark(key) {
  const e = entryOf(key);
  return e && e.learned === true ? `<span class="vl-learned-mark" aria-label="یاد گرفته‌ام">${svgIcon('check', 10)}</span>` : '';
}

export function starsMark(key) {
  const e = entryOf(key);
  const n = Math.max(0, Math.min(3, Math.floor(Number(e && e.stars) || 0)));
  return n > 0 ? `<span class="vl-practice-stars">${'★'.repeat(n)}</span>` : '';
}

// The word grid of a category: one button per word, carrying its word key,
// the word over its Persian meaning, `mark(key)` in the corner.
export function wordGridHtml(lang, cat, activeKey, mark) {
  let html = '<div class="vl-word-list">';
  for (const w of cat.words) {
    const key = multilangWordKey(lang, cat.id, w);
    html +=
      `<button type="button" class="vl-word-row${key === activeKey ? ' active' : ''}" data-key="${escapeHtml(key)}" title="${escapeHtml(w.meaning_fa)}">` +
      `<span class="vl-word-text" dir="ltr">${escapeHtml(displayText(w.word))}</span>` +
      `<span class="vl-word-meaning" dir="rtl">${escapeHtml(w.meaning_fa)}</span>${mark(key)}</button>`;
  }
  return `${html}</div>`;
}

// Moves the highlight of a grid built by wordGridHtml to `activeKey` and
// brings each word's mark up to date, touching only what changed.
export function refreshWordGrid(grid, activeKey, mark) {
  if (!grid) return;
  for (const row of grid.querySelectorAll('.vl-word-row')) {
    const key = row.getAttribute('data-key');
    row.classList.toggle('active', key === activeKey);
    const html = mark(key);
    const marks = Array.from(row.children).filter((c) => !c.matches('.vl-word-text, .vl-word-meaning'));
    if (marks.map((m) => m.outerHTML).join('') === html) continue;
    for (const m of marks) m.remove();
    if (html) row.insertAdjacentHTML('beforeend', html);
  }
}

// A click on a word button of `list` marks every button of that key active
// (one key may stand for two equal entries) and hands the key to onPick;
// the grid itself is not rebuilt.
export function bindWordGrid(list, onPick) {
  if (!list) return;
  list.addEventListener('click', (e) => {
    const btn = e.target.closest('.vl-word-row');
    if (!btn || !list.contains(btn)) return;
    const key = btn.getAttribute('data-key');
    for (const b of list.querySelectorAll('.vl-word-row.active')) if (b.getAttribute('data-key') !== key) b.classList.remove('active');
    for (const b of list.querySelectorAll(`.vl-word-row[data-key="${CSS.escape(key)}"]`)) b.classList.add('active');
    onPick(key);
  });
  bindGridArrows(list, '.vl-word-row');
}

// Binds a column built with CATEGORY_SELECT_HOST and wordGridHtml: the
// category drop-down `selectId` (choosing calls onCategory(id)) and the word
// grid (a word click calls onWord(key)).
export function bindWordColumn(column, { selectId, categories, value, onCategory, onWord }) {
  buildCategorySelect(column.querySelector('.vl-cat-select'), { id: selectId, categories, value, onchange: onCategory });
  bindWordGrid(column.querySelector('.vl-word-list'), onWord);
}

export const CATEGORY_SELECT_HOST = '<div class="custom-select-host vl-cat-select"></div>';

// Arrow keys move focus between the buttons of a grid by where they are
// drawn (in this right-to-left grid ArrowRight goes to the previous word),
// and the grid is one Tab stop (widgets/roving.js).
export function bindGridArrows(grid, selector) {
  installRovingGrid(grid, selector);
}

// Replaces the content of `el`, and when focus was on one of its elements
// that carries a data-mode, data-letter or data-key, gives it to the new
// element with the same attribute and value (a keyboard user stays put).
export function replaceKeepingFocus(el, html) {
  const a = document.activeElement;
  let selector = null;
  if (a && el.contains(a)) {
    for (const attr of ['data-mode', 'data-letter', 'data-key']) {
      if (a.hasAttribute(attr)) { selector = `[${attr}="${CSS.escape(a.getAttribute(attr))}"]`; break; }
    }
  }
  el.innerHTML = html;
  if (selector) el.querySelector(selector)?.focus();
}

// ---- detail panels ----

// Scrolls a detail panel back to its top. Setting scrollTop lays the page
// out there and then, so it is done only when the panel may have moved
// since the last reset, which a scroll listener on the panel records.
const panelScroll = new WeakMap();

export function scrollPanelToTop(panel) {
  let s = panelScroll.get(panel);
  if (!s) {
    s = { moved: true };
    panelScroll.set(panel, s);
    panel.addEventListener('scroll', () => { s.moved = panel.scrollTop !== 0; }, { passive: true });
  }
  if (!s.moved) return;
  panel.scrollTop = 0;
  s.moved = false;
}

// The gender tag of a word whose article hides it, "مؤنث (f.)", or '' for
// every other word. The learn, practice, lessons and listening views show
// it beside the word.
export function genderTagHtml(w) {
  const g = genderLabel(w);
  if (!g) return '';
  const title = `${g.fa} — ${ltrText(g.en)}`;
  return `<span class="vl-gender" dir="rtl" title="${escapeHtml(title)}">${escapeHtml(g.fa)} ${ltr(`(${g.short})`)}</span>`;
}

// Fills a detail panel with `html`. When the panel still holds what the
// same kind of detail put there last, the new markup is parsed apart and
// laid over it: elements in the same place with the same tag are kept with
// their text and attributes brought up to date, so only what differs is
// styled and laid out again; elements matching the selector `fresh` are
// always replaced (widgets that bind themselves to their elements). Any
// other content is replaced whole. `kind` names the detail and everything
// its bound handlers depend on (the language of its speech buttons, say).
const builtDetails = new WeakMap();

export function fillDetail(panel, kind, html, fresh = null) {
  const b = builtDetails.get(panel);
  if (b && b.kind === kind && b.root && b.root.parentNode === panel) {
    const model = document.createElement('template');
    model.innerHTML = html;
    patchChildren(panel, model.content, fresh);
  } else {
    panel.innerHTML = html;
  }
  builtDetails.set(panel, { root: panel.firstElementChild, kind });
}

function patchChildren(live, model, fresh) {
  const a = Array.from(live.childNodes);
  const b = Array.from(model.childNodes);
  if (a.length !== b.length) {
    live.replaceChildren(...b);
    return;
  }
  for (let i = 0; i < a.length; i++) {
    const x = a[i], y = b[i];
    if (x.nodeType === Node.TEXT_NODE && y.nodeType === Node.TEXT_NODE) {
      if (x.data !== y.data) x.data = y.data;
    } else if (x.nodeType === Node.ELEMENT_NODE && y.nodeType === Node.ELEMENT_NODE &&
        x.tagName === y.tagName && !(fresh && (x.matches(fresh) || y.matches(fresh)))) {
      for (const { name } of Array.from(x.attributes)) if (!y.hasAttribute(name)) x.removeAttribute(name);
      for (const { name, value } of Array.from(y.attributes)) if (x.getAttribute(name) !== value) x.setAttribute(name, value);
      patchChildren(x, y, fresh);
    } else {
      live.replaceChild(y, x);
    }
  }
}

// Speech buttons: each element with data-audio speaks its text in `lang`;
// the click stops at the button. A button is bound once (a detail laid over
// the last one keeps its buttons); it speaks its data-audio of the moment.
const speechBound = new WeakSet();

export function bindSpeechButtons(root, lang) {
  for (const b of root.querySelectorAll('[data-audio]')) {
    if (speechBound.has(b)) continue;
    speechBound.add(b);
    b.addEventListener('click', (e) => {
      e.stopPropagation();
      playAudio(b.getAttribute('data-audio'), { lang });
    });
  }
}

export function speechButtonHtml(text, tooltip, withLabel) {
  const label = withLabel ? ' پخش' : '';
  const cls = withLabel ? 'ghost sm vl-audio-btn' : 'ghost icon-btn sm vl-audio-btn';
  return `<button type="button" class="${cls}" data-audio="${escapeHtml(text)}" title="${escapeHtml(tooltip)}" aria-label="${escapeHtml(tooltip)}">${svgIcon('sound', 16)}${label}</button>`;
}

// A centred message in an empty detail panel.
export function messageHtml(text) {
  return `<p class="vl-empty">${escapeHtml(text)}</p>`;
}

export const NO_DATA = 'داده‌ای موجود نیست.';
export const CHOOSE_WORD = 'یک کلمه را از فهرست انتخاب کن.';
export const WORD_NOT_FOUND = 'کلمه‌ای پیدا نشد.';
