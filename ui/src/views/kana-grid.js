// Parts shared by the kana learn and practice views: the grid of a script's
// characters by kana row (one builder; each view passes its own selection),
// headed by the switch between the kana sets (the basic 92, voiced,
// combinations, small っ and long vowels) and the rule of the set shown, with
// the kana workbook's button under it, the script toggle's state, the prompt
// shown without a selection, and the speech buttons of their detail panes.
import { state, getProgress } from '../state/state.js';
import { buildGroups } from '../content/kana.js';
import { playAudio } from '../speech/index.js';
import { svgIcon } from '../widgets/icons.js';
import { escapeHtml } from '../widgets/escape.js';
import { keepColumn, columnIsCurrent } from '../widgets/markup.js';
import { ltr } from '../widgets/text.js';
import { setSwitchHtml, setRuleHtml, isPair } from './kana-sets.js';

// A character's tile: classes and inner markup from its progress entry and
// the selection. The check, favourite and star marks are present only on
// the tiles they belong to.
function tileParts(rec, selected, marks) {
  const p = getProgress(rec.char);
  const on = rec.char === selected;
  const learned = p.learned === true;
  const stars = Number(p.stars) > 0;
  const fav = p.favorite === true;
  let cls = 'kana-tile';
  if (on) cls += ' active';
  if (learned) cls += ' learned';
  if (stars) cls += ' has-stars';
  if (fav) cls += ' favorited';
  const inner = (learned ? marks.check : '') +
    `<span class="glyph jp-text${isPair(rec) ? ' pair' : ''}">${escapeHtml(rec.char)}</span>` +
    `<span class="romaji en-text">${escapeHtml(rec.romaji)}</span>` +
    (fav ? marks.fav : '') +
    (stars ? marks.star : '');
  return { cls, on, inner };
}

let tileMarks = null;
function marksHtml() {
  if (!tileMarks) {
    const star = svgIcon('star', 9);
    tileMarks = {
      check: `<span class="check" aria-hidden="true">${svgIcon('check', 9)}</span>`,
      fav: `<span class="fav-mark" aria-hidden="true">${star}</span>`,
      star: `<span class="star-mark" aria-hidden="true">${star}</span>`,
    };
  }
  return tileMarks;
}

// Fills `list` with the set switch and the groups of `script` in `set` (the
// basic 92 when none is given); the tile of `selected` is marked active and
// a tile click calls onSelect(char), a set button onSet(set). When the list
// already shows that script and set, only the tiles whose selection or marks
// changed are touched: rebuilding a hundred tiles to move one highlight costs
// a frame, and the tile that has the keyboard focus keeps it.
export function renderKanaGrid(list, script, selected, onSelect, set = 'basic', onSet = null) {
  if (!list) return;
  const marks = marksHtml();
  list.__onSelect = onSelect;
  list.__onSet = onSet;
  if (!list.__onClick) {
    list.__onClick = (e) => {
      // The vocabulary views fill the same list; only this grid's tiles count.
      const tile = e.target.closest('.kana-tile[data-char]');
      if (tile && tile.__inner !== undefined && list.contains(tile)) {
        list.__onSelect(tile.dataset.char);
        return;
      }
      const btn = e.target.closest('.kana-set-switch button[data-set]');
      if (btn && list.contains(btn) && typeof list.__onSet === 'function') list.__onSet(btn.dataset.set);
    };
    list.addEventListener('click', list.__onClick);
  }
  if (list.__tiles && columnIsCurrent(list, [script, set])) {
    for (const [tile, rec] of list.__tiles) {
      const t = tileParts(rec, selected, marks);
      if (tile.className !== t.cls) {
        tile.className = t.cls;
        tile.setAttribute('aria-pressed', String(t.on));
      }
      if (tile.__inner !== t.inner) {
        tile.innerHTML = t.inner;
        tile.__inner = t.inner;
      }
    }
    return;
  }
  const active = list.contains(document.activeElement) ? document.activeElement : null;
  const focusedChar = active ? active.dataset.char : null;
  const focusedSet = active ? active.dataset.set : null;
  const recs = [];
  let html = setSwitchHtml(set) + setRuleHtml(set);
  for (const group of buildGroups(script, set)) {
    const pairs = group.characters.some(isPair);
    html += '<div class="group-block"><div class="group-label">' +
      `<span class="en en-text">${escapeHtml(group.name_en)}</span>` +
      `<span class="fa fa-text">${escapeHtml(group.name_fa)}</span></div><div class="kana-grid${pairs ? ' pairs' : ''}">`;
    for (const rec of group.characters) {
      const t = tileParts(rec, selected, marks);
      html += `<button type="button" class="${t.cls}" data-char="${escapeHtml(rec.char)}" aria-pressed="${t.on}">${t.inner}</button>`;
      recs.push(rec);
    }
    html += '</div></div>';
  }
  // The printable workbook of both scripts, wherever the kana are taught;
  // app/book.js answers its clicks.
  html += '<button type="button" class="ghost full-width kana-workbook-btn">' +
    `${svgIcon('download', 16)} کتاب کار کانا ${ltr('PDF')} · ${ltr('Kana workbook')}</button>`;
  list.innerHTML = html;
  keepColumn(list, [script, set]);
  const tiles = list.querySelectorAll('.kana-tile');
  list.__tiles = recs.map((rec, i) => {
    tiles[i].__inner = tileParts(rec, selected, marks).inner;
    return [tiles[i], rec];
  });
  // The keyboard focus stays where it was: on the same tile, or on the set
  // button that changed the set.
  const again = focusedChar
    ? [...tiles].find((tile) => tile.dataset.char === focusedChar)
    : focusedSet ? list.querySelector(`.kana-set-switch button[data-set="${focusedSet}"]`) : null;
  if (again) again.focus({ preventScroll: true });
}

// Shows a script toggle again (the vocabulary views hide it) and marks the
// button of the current script.
export function syncScriptToggle(id) {
  const toggle = document.getElementById(id);
  if (!toggle) return;
  toggle.classList.remove('hidden');
  toggle.style.display = '';
  for (const btn of toggle.querySelectorAll('button[data-script]')) {
    const on = btn.dataset.script === state.script;
    btn.classList.toggle('active', on);
    btn.setAttribute('aria-pressed', String(on));
  }
}

export const PROMPT_HTML = '<p class="detail-prompt fa-text">یک کاراکتر را از فهرست انتخاب کن.</p>';

// Speaks through the page-wide entry point, so the audio mode decides the route.
export function speakText(text) {
  const speak = typeof globalThis.speakChar === 'function' ? globalThis.speakChar : playAudio;
  try {
    speak(text);
  } catch (err) {
    console.error('speakChar:', err);
  }
}

// Speech buttons inside `root` carry their text in data-speak.
export function bindSpeakButtons(root) {
  root.addEventListener('click', (e) => {
    const btn = e.target.closest('[data-speak]');
    if (btn && root.contains(btn)) speakText(btn.dataset.speak);
  });
}

// A speaker button for `text` (escaped), with the icon at `size`.
export function speakButton(text, cls, size = 16, label = '') {
  const t = escapeHtml(text);
  return `<button type="button" class="${cls}" data-speak="${t}" title="تلفظ" aria-label="تلفظ ${t}">` +
    `${svgIcon('sound', size)}${label}</button>`;
}
