// Vocabulary listening view (audio tab, English and French): one table per
// category with a play button per word, a search box, a category filter, a
// three-step speed control, example sentences of the listed words, and a
// play-all run that speaks every listed word and can be stopped.
//
// The view is rebuilt whole on every render (search pause, category or speed
// choice); its selections live in state.multilang. The play-all run outlives
// renders: a rebuilt view shows it running.
import { state } from '../../state/state.js';
import { multilangData, shownMeaningEn } from '../../content/multilang.js';
import { playAudio, stopPlayback } from '../../speech/index.js';
import { buildCustomSelect } from '../../widgets/select.js';
import { showToast } from '../../widgets/toast.js';
import { svgIcon } from '../../widgets/icons.js';
import { escapeHtml } from '../../widgets/escape.js';
import { faDigits, ltr, bilingual, bilingualText, searchFold } from '../../widgets/text.js';
import { startSequence } from '../sequencer.js';
import { installPlayIcon, playButtonHtml } from '../play-button.js';
import { genderTagHtml } from '../word-grid.js';

export const SEARCH_DEBOUNCE_MS = 200;
export const PAUSE_AFTER_END_MS = 200;
export const PAUSE_AFTER_ERROR_MS = 100;
export const EXAMPLE_LIMIT = 24;
export const DEFAULT_SPEED = 0.9;

export const SPEEDS = [
  { label: 'آهسته', rate: 0.6 },
  { label: 'معمولی', rate: 0.9 },
  { label: 'تند', rate: 1.2 },
];

const NO_DATA = 'داده‌ای موجود نیست.';
const NO_MATCH = 'نتیجه‌ای پیدا نشد. عبارت دیگری را امتحان کن.';
const NOTHING_TO_PLAY = 'چیزی برای پخش نیست.';
const INTRO_FA = 'روی دکمه‌ی پخش کنار هر کلمه بزن تا تلفظ آن را بشنوی. سرعت پخش را می‌توانی تنظیم کنی. ' +
  'دکمه‌ی «پخش همه» همه‌ی کلمات فیلتر‌شده را پشت سر هم می‌خواند.';
const INTRO_EN = 'Tap the play button next to each word to hear its pronunciation. Adjust the playback speed, ' +
  'or press “Play all” to hear every filtered word back-to-back.';

const byId = (id) => document.getElementById(id);

// ---- filtering (pure) ----

export function normaliseSpeed(v) {
  return typeof v === 'number' && Number.isFinite(v) ? v : DEFAULT_SPEED;
}

// New category records holding the words that match `query` (a plain
// substring of the word, reading, English or Persian meaning, compared as
// searchFold folds them), and the flat list of { w, cat } in category
// order, then word order. The catalogue is never changed.
export function filterMultilang(lang, catId, query) {
  const q = searchFold(String(query || '').trim());
  const all = !catId || catId === 'all';
  const cats = [];
  const flat = [];
  for (const cat of (lang && lang.categories) || []) {
    if (!all && cat.id !== catId) continue;
    const words = q
      ? cat.words.filter((w) => searchFold(w.word).includes(q) ||
        searchFold(w.reading).includes(q) ||
        searchFold(w.meaning_en).includes(q) ||
        searchFold(w.meaning_fa).includes(q))
      : cat.words;
    if (!words.length) continue;
    const shown = { id: cat.id, title_en: cat.title_en, title_fa: cat.title_fa, icon: cat.icon, words };
    cats.push(shown);
    for (const w of words) flat.push({ w, cat: shown });
  }
  return { cats, flat };
}

// ---- play-all ----

// The run going now ({ run, lang, total }), or null: the play-all flag.
let playAll = null;

export function isPlayAllRunning() {
  return !!(playAll && playAll.run.running);
}

export function stopPlayAll() {
  if (playAll) playAll.run.stop();
}

function playAllLabel(running, total) {
  return running
    ? `${svgIcon('pause', 16)} توقف (${faDigits(total)})`
    : `${svgIcon('play', 16)} پخش همه (${faDigits(total)})`;
}

// Brings the play-all button and the indicator in step with the run.
function showPlayAllState(total) {
  const running = isPlayAllRunning();
  const btn = byId('vl-audio-play-all');
  if (btn) {
    if (total !== undefined) btn.dataset.total = String(total);
    btn.innerHTML = playAllLabel(running, running ? playAll.total : Number(btn.dataset.total || 0));
    btn.setAttribute('aria-pressed', running ? 'true' : 'false');
  }
  byId('vl-audio-playing-indicator')?.classList.toggle('hidden', !running);
}

function startPlayAll(flat) {
  if (!flat.length) {
    showToast(NOTHING_TO_PLAY, 'info');
    return;
  }
  const lang = state.learningLang;
  const mine = { lang, total: flat.length, run: null };
  playAll = mine;
  mine.run = startSequence(flat, {
    // The speed is read at every word: a change applies from the next one.
    speak: ({ w }, { onend, onerror, signal }) => playAudio(w.word, {
      rate: normaliseSpeed(state.multilang.audioSpeed), lang, onend, onerror, signal,
    }),
    pauseAfterEnd: PAUSE_AFTER_END_MS,
    pauseAfterError: PAUSE_AFTER_ERROR_MS,
    keepGoing: () => state.tab === 'audio' && state.learningLang === lang,
    silence: stopPlayback,
    onDone: () => {
      if (playAll === mine) playAll = null;
      showPlayAllState();
    },
  });
  showPlayAllState();
}

// ---- markup ----

const SOUND_16 = svgIcon('sound', 16);

// Bare cells, styled by column in the style sheet (the Latin ones isolated
// left-to-right): the tables hold every word, so each row is kept small.
function rowHtml(w) {
  const gender = genderTagHtml(w);
  return `<tr><td>${escapeHtml(w.word)}${gender ? ` ${gender}` : ''}</td><td>${escapeHtml(w.reading)}</td>` +
    `<td>${escapeHtml(w.meaning_en)}</td><td>${escapeHtml(w.meaning_fa)}</td>` +
    `<td>${playButtonHtml(w.word)}</td></tr>`;
}

// Column heads, Persian with the English name beside it (the narrow play
// column has its Persian name only). The English column is hidden where no
// word's English meaning differs from the word (the English course), so the
// table never shows an answer twice.
const HEADS = [['کلمه', 'Word'], ['تلفظ', 'Reading'], ['معنی انگلیسی', 'English'], ['معنی فارسی', 'Persian'], ['پخش', '']]
  .map(([fa, en]) => `<th>${bilingual(fa, en, ' · ')}</th>`).join('');

export function showsEnglishColumn(lang) {
  return ((lang && lang.categories) || []).some((c) => c.words.some((w) => shownMeaningEn(w)));
}

// The section's table body is filled by fillRows after the markup is written.
function sectionHtml(cat, withEn) {
  return `<section class="vl-audio-cat">` +
    `<div class="vl-audio-cat-head"><span class="vl-audio-cat-icon">${svgIcon(cat.icon || 'objects', 18)}</span>` +
    `<span class="vl-audio-cat-en">${ltr(cat.title_en)}</span>` +
    `<span class="vl-audio-cat-fa">${escapeHtml(cat.title_fa)}</span>` +
    `<span class="vl-audio-cat-count">· ${faDigits(cat.words.length)}</span></div>` +
    `<div class="audio-table-wrap"><table class="audio-table${withEn ? '' : ' vl-no-en'}">` +
    `<thead><tr>${HEADS}</tr></thead>` +
    '<tbody></tbody></table></div></section>';
}

// A word's row never changes (the catalogue is constant and rows carry no
// state), so each row element is made once and moved into every rebuilt
// view: a search pause or a speed choice then costs the view's frame, not
// the parsing of 836 rows again.
const rowElements = new WeakMap();

function fillRows(view, cats) {
  const missing = [];
  for (const cat of cats) for (const w of cat.words) if (!rowElements.has(w)) missing.push(w);
  if (missing.length) {
    const tpl = document.createElement('template');
    tpl.innerHTML = `<table><tbody>${missing.map(rowHtml).join('')}</tbody></table>`;
    const made = tpl.content.querySelector('tbody').children;
    missing.forEach((w, i) => rowElements.set(w, made[i]));
  }
  const bodies = view.querySelectorAll('.vl-audio-cat tbody');
  cats.forEach((cat, i) => {
    const frag = document.createDocumentFragment();
    for (const w of cat.words) frag.appendChild(rowElements.get(w));
    bodies[i].appendChild(frag);
  });
}

function examplesHtml(flat) {
  let cards = '';
  for (const { w, cat } of flat.slice(0, EXAMPLE_LIMIT)) {
    cards += '<div class="vl-audio-example">' +
      `<div class="vl-audio-example-text" dir="ltr" title="${escapeHtml(w.example)}">${escapeHtml(w.example)}</div>` +
      `<div class="vl-audio-example-fa" title="${escapeHtml(w.example_fa)}">${escapeHtml(w.example_fa)}</div>` +
      `<div class="vl-audio-example-foot"><span class="vl-audio-example-cat">${ltr(cat.title_en)}</span>` +
      `${playButtonHtml(w.example)}</div></div>`;
  }
  const note = flat.length > EXAMPLE_LIMIT
    ? `<p class="vl-audio-note">نمایش ${faDigits(EXAMPLE_LIMIT)} جمله از ${faDigits(flat.length)} کلمه‌ی فیلتر‌شده.</p>`
    : '';
  return '<div class="vl-audio-examples">' +
    `<h2 class="section-title"><span class="ico">${svgIcon('play', 16)}</span> ${bilingual('تلفظ جملات مثال', 'Example Sentence Pronunciation', ' · ')}</h2>` +
    `<div class="vl-audio-example-grid">${cards}</div>${note}</div>`;
}

function speedButtons(speed) {
  return SPEEDS.map((s) => {
    const active = Math.abs(speed - s.rate) < 0.01;
    return `<button type="button" class="ghost sm vl-speed-btn${active ? ' active' : ''}" data-speed="${s.rate}" ` +
      `aria-pressed="${active}">${s.label} · ${faDigits(s.rate)}×</button>`;
  }).join('');
}

export function viewHtml(lang, ml, cats, flat) {
  const speed = normaliseSpeed(ml.audioSpeed);
  const withEn = showsEnglishColumn(lang);
  return '<div class="audio-wrap vl-audio-wrap">' +
    `<input type="text" id="vl-audio-search" value="${escapeHtml(ml.audioQuery)}" ` +
    'placeholder="جستجوی کلمه یا معنی… · Search words or meanings" autocomplete="off" aria-label="جستجو">' +
    '<div class="vl-audio-filters">' +
    '<div id="vl-audio-cat" class="custom-select-host" style="min-width:180px"></div>' +
    `<div class="vl-speed" role="group" aria-label="سرعت پخش"><span class="vl-speed-icon">${svgIcon('musicNote', 16)}</span>${speedButtons(speed)}</div>` +
    `<button type="button" id="vl-audio-play-all" data-total="${flat.length}">${playAllLabel(false, flat.length)}</button>` +
    '</div>' +
    '<div class="vl-audio-body scrollable">' +
    '<div class="card vl-audio-intro">' +
    `<h2 class="section-title"><span class="ico">${svgIcon('sound', 18)}</span> تلفظ واژگان · ${escapeHtml(lang.name_fa)}</h2>` +
    `<p class="fa-text">${INTRO_FA}</p><p class="en-text">${INTRO_EN}</p></div>` +
    '<div class="vl-audio-sections scrollable">' +
    (cats.length ? cats.map((c) => sectionHtml(c, withEn)).join('') : `<p class="vl-audio-empty">${NO_MATCH}</p>`) +
    '</div>' +
    (flat.length ? examplesHtml(flat) : '') +
    '</div>' +
    '<div id="vl-audio-playing-indicator" class="audio-playing-indicator hidden" role="status">' +
    `<span class="audio-playing-icon">${SOUND_16}</span><span>در حال پخش همه...</span>` +
    '<button type="button" id="vl-audio-stop" class="sm">توقف</button></div>' +
    '</div>';
}

// The category drop-down: "all" first, then one entry per category with its
// word count.
function buildCategorySelect(host, lang, value, onchange) {
  const options = [{ value: 'all', label: bilingualText('همه‌ی دسته‌ها', 'All categories', ' · ') }];
  for (const c of lang.categories || []) {
    options.push({ value: c.id, label: `${bilingualText(c.title_fa, c.title_en)} (${faDigits(c.words.length)})` });
  }
  buildCustomSelect(host, { id: 'vl-audio-cat', value, options, onchange, label: 'دسته — Category' });
}

let searchTimer = null;

export function renderMultilangAudio() {
  const view = byId('view-audio');
  if (!view) return;
  const ml = state.multilang;
  const lang = multilangData();
  if (!lang) {
    view.innerHTML = `<p class="vl-audio-empty">${NO_DATA}</p>`;
    return;
  }
  installPlayIcon();
  if (!ml.audioCatId) ml.audioCatId = 'all';
  ml.audioSpeed = normaliseSpeed(ml.audioSpeed);
  const { cats, flat } = filterMultilang(lang, ml.audioCatId, ml.audioQuery);

  // Typing goes on across a rebuild: the new box takes the focus and caret.
  const old = document.activeElement;
  const caret = old && old.id === 'vl-audio-search'
    ? { start: old.selectionStart, end: old.selectionEnd, dir: old.selectionDirection }
    : null;

  view.innerHTML = viewHtml(lang, ml, cats, flat);
  fillRows(view, cats);

  const search = byId('vl-audio-search');
  search.addEventListener('input', () => {
    ml.audioQuery = search.value;
    clearTimeout(searchTimer);
    searchTimer = setTimeout(() => {
      searchTimer = null;
      if (byId('vl-audio-search') === search) renderMultilangAudio();
    }, SEARCH_DEBOUNCE_MS);
  });
  if (caret) {
    search.focus({ preventScroll: true });
    try { search.setSelectionRange(caret.start, caret.end, caret.dir || 'none'); } catch { /* not a text box */ }
  }

  buildCategorySelect(byId('vl-audio-cat'), lang, ml.audioCatId, (v) => {
    ml.audioCatId = v;
    renderMultilangAudio();
  });

  const wrap = view.firstElementChild;
  wrap.addEventListener('click', (e) => {
    const speedBtn = e.target.closest('.vl-speed-btn');
    if (speedBtn) {
      ml.audioSpeed = Number(speedBtn.dataset.speed);
      renderMultilangAudio();
      return;
    }
    const play = e.target.closest('button[data-audio]');
    if (play) {
      // A single word ends a play-all run: one thing speaks at a time.
      stopPlayAll();
      playAudio(play.dataset.audio, { rate: normaliseSpeed(ml.audioSpeed), lang: state.learningLang });
    }
  });
  byId('vl-audio-play-all').addEventListener('click', () => {
    if (isPlayAllRunning()) stopPlayAll();
    else startPlayAll(flat);
  });
  byId('vl-audio-stop').addEventListener('click', stopPlayAll);
  showPlayAllState(flat.length);
}
