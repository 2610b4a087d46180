// Kana listening view (audio tab, Japanese): every kana of the course with
// its reading (the basic 92, then the voiced kana, the combinations, small っ
// and the long vowels), a search box, a script filter, a set filter, runs
// that speak a list of kana one after another (three over the basic 92, one
// over the rows shown), and every example word of the basic table once.
//
// The markup is static: the skeleton carries it, and JAA_AUDIO_VIEW_HTML
// holds a copy, because the vocabulary listening view overwrites the audio
// tab and this view puts its markup back when Japanese returns.
import { state } from '../../state/state.js';
import { KANA, KANA_SETS, KANA_SET_KEYS, kanaOfFilter } from '../../content/kana.js';
import { playAudio, stopPlayback } from '../../speech/index.js';
import { buildCustomSelect } from '../../widgets/select.js';
import { showToast } from '../../widgets/toast.js';
import { svgIcon } from '../../widgets/icons.js';
import { escapeHtml } from '../../widgets/escape.js';
import { faDigits, bilingualText, searchFold } from '../../widgets/text.js';
import { startSequence } from '../sequencer.js';
import { installPlayIcon, playButtonHtml } from '../play-button.js';

export const SEARCH_DEBOUNCE_MS = 200;
export const PAUSE_AFTER_END_MS = 450;
export const PAUSE_AFTER_ERROR_MS = 300;
const DEFAULT_RATE = 0.85;
const FIRST_RUN_LENGTH = 20;

// Remembered for the page's life (never saved): survives re-renders,
// re-binding and learning-language changes.
export const JAA_AUDIO_STATE = { scriptFilter: 'all', setFilter: 'all', speed: '0.85' };

const SCRIPT_OPTIONS = [
  { value: 'all', label: bilingualText('همه', 'All') },
  { value: 'hiragana', label: 'هیراگانا' },
  { value: 'katakana', label: 'کاتاکانا' },
];

// "All" or one kana set: the basic 92 or a set beyond them.
const SET_OPTIONS = [
  { value: 'all', label: bilingualText('همه', 'All') },
  ...KANA_SET_KEYS.map((key) => ({ value: key, label: KANA_SETS[key].name_fa })),
];

const SPEED_OPTIONS = [
  { value: '0.6', label: bilingualText('آهسته', 'Slow') },
  { value: '0.85', label: bilingualText('عادی', 'Normal') },
  { value: '1.0', label: bilingualText('سریع', 'Fast') },
];

// The runs: which kana each speaks, and its name in the toasts. The first
// three are over the basic 92; the last speaks the rows the table shows.
const RUNS = {
  'audio-play-all': { label: '۲۰ کاراکتر اول', list: () => KANA.slice(0, FIRST_RUN_LENGTH) },
  'audio-play-hira': { label: 'همه‌ی هیراگانا', list: () => KANA.filter((k) => k.script === 'hiragana') },
  'audio-play-kata': { label: 'همه‌ی کاتاکانا', list: () => KANA.filter((k) => k.script === 'katakana') },
  'audio-play-shown': { label: 'ردیف‌های جدول', list: () => shownKana() },
};

const NOTHING_TO_PLAY = 'چیزی برای پخش نیست.';
const NO_RESULT = 'نتیجه‌ای یافت نشد.';
const STOP_LABEL = 'توقف';

export const JAA_AUDIO_VIEW_HTML = `
      <div class="audio-wrap">
        <div class="audio-search-row">
          <input type="text" id="audio-search" placeholder="جستجو بر اساس روماجی، کاراکتر یا معنی…" autocomplete="off" aria-label="جستجو">
          <div id="audio-script-filter" class="custom-select-host" style="min-width:120px"></div>
          <div id="audio-set-filter" class="custom-select-host" style="min-width:130px"></div>
          <div id="audio-speed" class="custom-select-host" style="min-width:110px"></div>
          <button type="button" id="audio-play-hira" class="ghost audio-run-btn" title="پخش همه‌ی هیراگانا">پخش هیراگانا</button>
          <button type="button" id="audio-play-kata" class="ghost audio-run-btn" title="پخش همه‌ی کاتاکانا">پخش کاتاکانا</button>
          <button type="button" id="audio-play-all" class="ghost audio-run-btn" title="پخش ۲۰ کاراکتر اول">پخش ۲۰ تای اول</button>
          <button type="button" id="audio-play-shown" class="ghost audio-run-btn" title="پخش ردیف‌های جدول، یکی پس از دیگری">پخش جدول</button>
        </div>
        <div class="audio-table-wrap scrollable">
          <table class="audio-table">
            <thead><tr><th>کاراکتر</th><th>روماجی</th><th>تلفظ</th><th>خط</th><th>پخش</th></tr></thead>
            <tbody id="audio-tbody"></tbody>
          </table>
        </div>
        <div class="examples-section scrollable">
          <h2 class="section-title">کلمات مثال — <bdi dir="ltr">Example Words</bdi></h2>
          <div id="audio-examples"></div>
        </div>
        <div id="audio-playing-indicator" class="audio-playing-indicator hidden" role="status">
          <span class="audio-playing-icon"></span>
          <span id="audio-playing-label"></span>
          <button type="button" id="audio-stop" class="sm">توقف</button>
        </div>
      </div>
    `;

const byId = (id) => document.getElementById(id);

// ---- runs ----

// The run of this view that is speaking now: { run, buttonId }, or null.
let current = null;

// Stops this view's run, if one is going.
export function stopJAAudioSequence() {
  if (current) current.run.stop();
}

// The view's run controls follow `current`: the button that started the run
// reads "توقف" and the indicator shows; otherwise every button shows its
// own label and the indicator hides.
function showRunState() {
  for (const id of Object.keys(RUNS)) {
    const btn = byId(id);
    if (!btn) continue;
    if (btn.dataset.idleLabel === undefined) btn.dataset.idleLabel = btn.textContent;
    const active = current && current.buttonId === id;
    btn.textContent = active ? STOP_LABEL : btn.dataset.idleLabel;
    btn.classList.toggle('is-running', !!active);
    btn.setAttribute('aria-pressed', active ? 'true' : 'false');
  }
  const indicator = byId('audio-playing-indicator');
  if (indicator) indicator.classList.toggle('hidden', !current);
  const label = byId('audio-playing-label');
  if (label) label.textContent = current ? `در حال پخش ${current.label}…` : '';
}

function viewShown() {
  return state.tab === 'audio' && state.learningLang === 'ja';
}

// Speaks `list` one kana after another at the speed chosen when the run
// starts. A new run, the stop button or a single play ends the run that is
// going (it does not resume); leaving the tab ends it after its current kana.
export function playSequence(list, label, buttonId = null) {
  if (!list || list.length === 0) {
    showToast(NOTHING_TO_PLAY, 'info');
    return null;
  }
  const parsed = parseFloat(JAA_AUDIO_STATE.speed);
  const rate = Number.isFinite(parsed) ? parsed : DEFAULT_RATE;
  stopPlayback();
  const mine = { label, buttonId, run: null };
  current = mine;
  mine.run = startSequence(list, {
    speak: (k, { onend, onerror, signal }) => playAudio(k.char, { rate, volume: 1.0, onend, onerror, signal }),
    pauseAfterEnd: PAUSE_AFTER_END_MS,
    pauseAfterError: PAUSE_AFTER_ERROR_MS,
    keepGoing: viewShown,
    silence: stopPlayback,
    onDone: (reason) => {
      if (current === mine) current = null;
      showRunState();
      if (reason === 'finished') showToast(`${label} تمام شد.`, 'success');
    },
  });
  if (mine.run.running) {
    showRunState();
    showToast(`${label} — در حال پخش ${faDigits(list.length)} مورد…`, 'info');
  }
  return mine.run;
}

function onRunButton(id) {
  if (current && current.buttonId === id) {
    stopJAAudioSequence();
    return;
  }
  const spec = RUNS[id];
  playSequence(spec.list(), spec.label, id);
}

// A play button of a row or an example word: a single play at the default
// speed; it ends a run that is going, so two things never speak at once.
function onPlayClick(e) {
  const btn = e.target.closest('button[data-audio]');
  if (!btn) return;
  stopJAAudioSequence();
  playAudio(btn.dataset.audio);
}

// ---- markup ----

// Puts the view's markup back when another view has replaced it. False only
// when the audio tab itself is missing.
export function ensureJAAudioView() {
  if (byId('audio-tbody')) return true;
  const view = byId('view-audio');
  if (!view) return false;
  view.innerHTML = JAA_AUDIO_VIEW_HTML;
  bindJAAudioHandlers();
  return true;
}

let searchTimer = null;

export function bindJAAudioHandlers() {
  const search = byId('audio-search');
  if (!search) return;

  buildCustomSelect(byId('audio-script-filter'), {
    id: 'audio-script-filter',
    value: JAA_AUDIO_STATE.scriptFilter,
    options: SCRIPT_OPTIONS,
    label: 'خط — Script',
    onchange: (v) => {
      JAA_AUDIO_STATE.scriptFilter = v;
      renderAudio();
    },
  });
  buildCustomSelect(byId('audio-set-filter'), {
    id: 'audio-set-filter',
    value: JAA_AUDIO_STATE.setFilter,
    options: SET_OPTIONS,
    label: 'مجموعه‌ی کانا — Kana set',
    onchange: (v) => {
      JAA_AUDIO_STATE.setFilter = v;
      renderAudio();
    },
  });
  buildCustomSelect(byId('audio-speed'), {
    id: 'audio-speed',
    value: JAA_AUDIO_STATE.speed,
    options: SPEED_OPTIONS,
    label: 'سرعت پخش — Speed',
    onchange: (v) => { JAA_AUDIO_STATE.speed = v; },
  });

  // A fresh copy of the box drops any input handler of an earlier binding.
  const box = search.cloneNode(true);
  search.replaceWith(box);
  box.addEventListener('input', () => {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(() => {
      searchTimer = null;
      renderAudio();
    }, SEARCH_DEBOUNCE_MS);
  });

  for (const id of Object.keys(RUNS)) {
    const btn = byId(id);
    if (btn && !btn.dataset.bound) {
      btn.dataset.bound = '1';
      btn.addEventListener('click', () => onRunButton(id));
    }
  }
  const stop = byId('audio-stop');
  if (stop && !stop.dataset.bound) {
    stop.dataset.bound = '1';
    stop.addEventListener('click', stopJAAudioSequence);
  }
  for (const id of ['audio-tbody', 'audio-examples']) {
    const el = byId(id);
    if (el && !el.dataset.bound) {
      el.dataset.bound = '1';
      el.addEventListener('click', onPlayClick);
    }
  }
  const icon = document.querySelector('#audio-playing-indicator .audio-playing-icon');
  if (icon) icon.innerHTML = svgIcon('sound', 16);
  showRunState();
}

// The rows the table shows: the kana of the set filter that the search box
// and the script filter keep.
function shownKana() {
  const search = byId('audio-search');
  return filterKana(search ? search.value : '', JAA_AUDIO_STATE.scriptFilter, kanaOfFilter(JAA_AUDIO_STATE.setFilter || 'all'));
}

// The kana that a search text and a script filter keep, in table order.
export function filterKana(text, scriptFilter, table = KANA) {
  const q = searchFold(String(text || '').trim());
  const script = scriptFilter || 'all';
  return table.filter((k) => {
    if (script !== 'all' && k.script !== script) return false;
    if (!q) return true;
    const hay = searchFold(`${k.char} ${k.romaji} ${k.pron_en} ${k.pron_fa} ${k.desc_fa} ${k.desc_en}`);
    return hay.includes(q);
  });
}

// Every example word of the table once, first occurrence first.
export function uniqueExamples(table = KANA) {
  const seen = new Set();
  const out = [];
  for (const k of table) {
    for (const ex of k.examples || []) {
      if (seen.has(ex.word)) continue;
      seen.add(ex.word);
      out.push(ex);
    }
  }
  return out;
}

function rowHtml(k) {
  const hira = k.script === 'hiragana';
  const ch = escapeHtml(k.char);
  return `<tr><td class="glyph-cell jp-text">${ch}</td>` +
    `<td class="romaji-cell"><bdi dir="ltr">${escapeHtml(k.romaji)}</bdi></td>` +
    `<td class="pron-cell fa-text">${escapeHtml(k.pron_fa)}</td>` +
    `<td><span class="script-tag ${hira ? 'hira' : 'kata'}">${hira ? 'هیرا' : 'کاتا'}</span></td>` +
    `<td>${playButtonHtml(k.char)}</td></tr>`;
}

function exampleHtml(ex) {
  const w = escapeHtml(ex.word);
  return `<div class="ex-row"><span class="word jp-text">${w}</span>` +
    `<span class="ex-info"><span class="romaji"><bdi dir="ltr">${escapeHtml(ex.romaji)}</bdi></span>` +
    `<span class="meaning fa-text">${escapeHtml(ex.meaning_fa)} · <bdi dir="ltr">${escapeHtml(ex.meaning_en)}</bdi></span></span>` +
    `${playButtonHtml(ex.word, 'ghost play')}</div>`;
}

// The example section never changes: built once, written when the section
// is empty (at the first render and after the markup is put back).
let examplesHtml = null;

// Fills the table from the search box, the script filter and the set filter
// as they are now, and the example section with every example word of the
// basic table. The arguments are
// accepted for callers that pass the current values; the view reads them
// from the page itself.
export function renderAudio(_filter, _scriptFilter) {
  if (!ensureJAAudioView()) return;
  installPlayIcon();
  const kept = shownKana();
  const tbody = byId('audio-tbody');
  tbody.innerHTML = kept.length
    ? kept.map(rowHtml).join('')
    : `<tr class="empty-row"><td colspan="5">${NO_RESULT}</td></tr>`;
  const examples = byId('audio-examples');
  if (examples && !examples.firstElementChild) {
    if (examplesHtml === null) examplesHtml = uniqueExamples().map(exampleHtml).join('');
    examples.innerHTML = examplesHtml;
  }
  showRunState();
}
