// The review tab: today's due cards with a count per kind, a session that
// mixes them with a few new ones, its summary, and the overview of where each
// item stands (the kana chart, bars per word category, the weakest items).
// Keys in a session: 1–4 answer, Space shows the answer, Enter goes on.
// A kana's writing card is answered by tracing it on the session's own
// canvas (without its guide) and graded by the stars of the check.
import { state } from '../../state/state.js';
import { recordReview, newLimit, setNewLimit } from '../../state/review.js';
import { splitCardId, decodeCard, cardStanding, weakest, Rating } from '../../state/scheduler.js';
import { KANA } from '../../content/kana.js';
import { playAudio } from '../../speech/index.js';
import { svgIcon } from '../../widgets/icons.js';
import { escapeHtml } from '../../widgets/escape.js';
import { faDigits, ltr } from '../../widgets/text.js';
import { createTracingSurface, recordCheck, starSvg, faultListHtml, announceScore, NOTHING_DRAWN } from '../../handwriting/tracing.js';
import { kanaShape, fillKana } from '../../handwriting/kana-render.js';
import { KANA_BOX } from '../../handwriting/kana-strokes.js';
import { drawGrid, DC_LOGICAL, DC_BRUSH, DC_GUIDE_ALPHA, DC_DILATE } from '../../handwriting/drawing-canvas.js';
import { kanaReference, KANA_GUIDE_BOX, KANA_GUIDE_ORIGIN } from '../../handwriting/references.js';
import { gradeFromStars } from '../../state/scheduler.js';
import { showToast } from '../../widgets/toast.js';
import { reviewItems, kindOf, todaySummary, askable, KIND_NAMES, KANA_CARD_SKILLS } from '../review-items.js';

const OPTION_COUNT = 4;
const OPTION_LABELS = '۱۲۳۴';
const DIGITS = ['1234', '۱۲۳۴', '١٢٣٤'];
const STANDING_NAMES = { new: 'جدید', learning: 'در حال یادگیری', due: 'موعد مرور', known: 'بلدی' };
const MAX_SESSION = 60;

// The session on screen, or null: { ids, index, answered, grade, options, stats }.
let session = null;

const inner = () => document.querySelector('#view-review .review-inner');
const targetClass = (lang) => (lang === 'ja' ? 'jp-text' : 'en-text');
const tgt = (lang, cls, text) => `<span class="${cls} ${targetClass(lang)}" dir="ltr">${escapeHtml(text)}</span>`;

function shuffled(list) {
  const a = list.slice();
  for (let i = a.length - 1; i > 0; i--) {
    const j = Math.floor(Math.random() * (i + 1));
    [a[i], a[j]] = [a[j], a[i]];
  }
  return a;
}

function startSession(ids) {
  const list = ids.filter(askable).slice(0, MAX_SESSION);
  if (!list.length) return;
  session = { ids: list, index: 0, answered: false, grade: 0, options: null, stats: { right: 0, wrong: 0, perKind: {} }, requeued: new Set() };
  renderCard();
}

// Due first (already ordered), the new ones spread among them.
function mixed(due, fresh) {
  const out = due.slice();
  fresh.forEach((id, i) => out.splice(Math.min(out.length, Math.floor(((i + 1) * out.length) / (fresh.length + 1)) + i), 0, id));
  return out;
}

function current() {
  if (!session || session.index >= session.ids.length) return null;
  const id = session.ids[session.index];
  const { itemKey, skill } = splitCardId(id);
  const item = reviewItems(state.learningLang).items.get(itemKey);
  return item ? { id, item, skill } : null;
}

// What the learner answers with for an item in a skill, and what is asked.
function answerText(item, skill) {
  if (item.kind === 'kana') return skill === 'read' ? item.rec.romaji : item.rec.char;
  return skill === 'meaning' ? item.rec.meaning_fa : item.rec.word;
}

function soundText(item) {
  return item.kind === 'kana' ? item.rec.char : item.rec.word;
}

function buildOptions(item, skill) {
  const right = answerText(item, skill);
  const seen = new Set([right]);
  const others = [];
  for (const rec of shuffled(item.pool || [])) {
    const t = answerText({ ...item, rec }, skill);
    if (seen.has(t)) continue;
    seen.add(t);
    others.push(t);
    if (others.length === OPTION_COUNT - 1) break;
  }
  return shuffled([right, ...others]).map((text) => ({ text, right: text === right }));
}

function promptHtml(item, skill) {
  const lang = item.kind === 'kana' ? 'ja' : item.lang;
  const play = `<button type="button" class="ghost review-play" data-act="play">${svgIcon('sound', 18)} گوش بده</button>`;
  if (skill === 'listen') return `<div class="review-prompt">${play}</div><p class="review-ask">چه شنیدی؟</p>`;
  if (item.kind === 'kana') {
    return `<div class="review-prompt">${tgt('ja', 'review-big', item.rec.char)}</div><p class="review-ask">این حرف چه خوانده می‌شود؟</p>`;
  }
  if (skill === 'meaning') return `<div class="review-prompt">${tgt(lang, 'review-big', item.rec.word)}</div><p class="review-ask">معنی‌اش چیست؟</p>`;
  return `<div class="review-prompt"><span class="review-big fa-text">${escapeHtml(item.rec.meaning_fa)}</span>` +
    `<span class="en-text review-sub" dir="ltr">${escapeHtml(item.rec.meaning_en || '')}</span></div><p class="review-ask">کلمه‌اش کدام است؟</p>`;
}

// A card of the session: where it stands, what it asks (`body`), the way to
// give up on it, the feedback, the way on, and the end of the session.
function sessionHtml(kind, body) {
  return '<div class="review-session">' +
    `<div class="review-status">${faDigits(session.index + 1)} از ${faDigits(session.ids.length)}، <span class="review-kind">${escapeHtml(KIND_NAMES[kind] || '')}</span></div>` +
    '<div class="card review-card">' +
      body +
      '<button type="button" id="review-show" class="ghost sm" data-act="show">نمی‌دانم، پاسخ را نشان بده <kbd>Space</kbd></button>' +
      '<div id="review-feedback" class="review-feedback" aria-live="polite"></div>' +
      `<button type="button" id="review-next" data-act="next" hidden>بعدی <kbd>Enter</kbd></button>` +
    '</div>' +
    '<button type="button" id="review-end" class="ghost sm" data-act="end">پایان مرور</button>' +
  '</div>';
}

function renderCard() {
  const box = inner();
  const c = current();
  if (!box) return;
  if (!c) { renderSummary(); return; }
  const { item, skill } = c;
  if (skill === 'write') { renderWriteCard(box, item); return; }
  surface = null;
  const lang = item.kind === 'kana' ? 'ja' : item.lang;
  session.options = buildOptions(item, skill);
  session.answered = false;
  const optionLang = skill === 'meaning' ? 'fa' : (skill === 'read' ? 'en' : lang);
  const opts = session.options.map((o, i) =>
    `<button type="button" class="review-opt" data-act="answer" data-index="${i}">` +
      `<span class="quiz-opt-key" aria-hidden="true">${OPTION_LABELS[i]}</span>` +
      (optionLang === 'fa' ? `<span class="fa-text">${escapeHtml(o.text)}</span>` : tgt(optionLang, 'review-opt-text', o.text)) +
    '</button>').join('');
  box.innerHTML = sessionHtml(kindOf(item, skill),
    promptHtml(item, skill) + `<div class="review-options" role="group" aria-label="گزینه‌ها">${opts}</div>`);
  if (skill === 'listen') playAudio(soundText(item), { lang });
  (box.querySelector('.review-opt') || box.querySelector('#review-show'))?.focus();
}

// --- writing: the kana traced from memory ------------------------------------

const SCRIPT_NAMES = { hiragana: 'هیراگانا', katakana: 'کاتاکانا' };
let surface = null; // the tracing surface of the writing card on screen
let guideShown = false; // whether its guide shows the character

function renderWriteCard(box, item) {
  const { rec } = item;
  session.options = null;
  session.answered = false;
  session.hinted = false;
  guideShown = false;
  box.innerHTML = sessionHtml('kana:write',
    `<div class="review-prompt"><span class="review-big en-text" dir="ltr">${escapeHtml(rec.romaji)}</span>` +
        `<button type="button" class="ghost review-play" data-act="play">${svgIcon('sound', 18)} گوش بده</button></div>` +
      `<p class="review-ask">این حرف را به ${escapeHtml(SCRIPT_NAMES[rec.script] || 'کانا')} بنویس.</p>` +
      '<div class="review-write">' +
        '<div id="review-dc" class="canvas-container review-canvas">' +
          '<canvas id="review-dc-guide"></canvas><canvas id="review-dc-draw" aria-label="بوم نوشتن"></canvas>' +
          '<div class="off-path-badge fa-text">خط خارج از مسیر است — دوباره امتحان کن</div>' +
        '</div>' +
        '<div class="review-write-controls">' +
          `<button type="button" id="review-dc-guide-btn" class="ghost sm" data-act="guide" aria-pressed="false">${svgIcon('eye', 14)} راهنما</button>` +
          `<button type="button" id="review-dc-clear" class="ghost sm" data-act="clear">${svgIcon('sponge', 14)} پاک کن</button>` +
          `<button type="button" id="review-dc-check" class="tea sm" data-act="check">${svgIcon('check', 14)} بررسی</button>` +
        '</div>' +
      '</div>' +
      '<div id="review-write-result" class="review-write-result"></div>');
  const guide = box.querySelector('#review-dc-guide');
  const draw = box.querySelector('#review-dc-draw');
  const container = box.querySelector('#review-dc');
  const shape = kanaShape(rec.char);
  surface = createTracingSurface({
    guide, draw, container,
    logical: DC_LOGICAL,
    brush: DC_BRUSH,
    reference: kanaReference(rec.char),
    tolerance: (48 / KANA_BOX) * KANA_GUIDE_BOX + DC_DILATE,
    guideAlpha: DC_GUIDE_ALPHA,
    drawBackground: drawGrid,
    // Written from memory: the practice grid alone until the learner asks
    // for the character's guide.
    drawGuide(ctx) {
      if (!guideShown) return;
      ctx.translate(KANA_GUIDE_ORIGIN, KANA_GUIDE_ORIGIN);
      ctx.scale(KANA_GUIDE_BOX / KANA_BOX, KANA_GUIDE_BOX / KANA_BOX);
      fillKana(ctx, shape);
    },
    onWarn(on) { container.classList.toggle('off-path', on); },
  });
  // The prompt stays in view in a short window (the canvas is below it).
  box.querySelector('.review-play')?.focus();
}

function showWritingGuide() {
  if (!surface || guideShown) return;
  if (session && !session.answered) session.hinted = true;
  guideShown = true;
  surface.renderGuide();
  document.getElementById('review-dc-guide-btn')?.setAttribute('aria-pressed', 'true');
}

function writingResultHtml(r) {
  let stars = '';
  for (let i = 0; i < 3; i++) stars += starSvg(22, `class="star${i < r.stars ? ' filled' : ''}" fill="currentColor"`);
  return `<div class="practice-result"><div class="stars">${stars}</div>${faultListHtml(r)}</div>`;
}

// The check of a writing card: its stars grade the card (the check is kept
// with the kana's practice marks too); nothing drawn asks for a drawing.
function checkWriting() {
  const c = current();
  if (!c || c.skill !== 'write' || session.answered || !surface) return;
  const r = surface.score();
  if (!r) {
    showToast(NOTHING_DRAWN, 'error', 'حرف را روی بوم بنویس.');
    return;
  }
  // Traced over the guide it is not written from memory: at most "hard".
  const g = session.hinted ? Math.min(gradeFromStars(r.stars), Rating.Hard) : gradeFromStars(r.stars);
  recordCheck(c.item.key, r, g);
  surface.showMarks(r);
  const out = document.getElementById('review-write-result');
  if (out) out.innerHTML = writingResultHtml(r);
  announceScore(r);
  for (const id of ['review-dc-check', 'review-dc-clear', 'review-dc-guide-btn']) document.getElementById(id)?.setAttribute('disabled', '');
  showWritingGuide();
  feedback(c.item, c.skill, r.stars >= 2);
  grade(g, { recorded: true });
}

function feedback(item, skill, ok) {
  const lang = item.kind === 'kana' ? 'ja' : item.lang;
  const fb = document.getElementById('review-feedback');
  if (!fb) return;
  const right = item.kind === 'kana'
    ? `${tgt('ja', 'review-answer-main', item.rec.char)} ${tgt('en', 'review-answer-sub', item.rec.romaji)}`
    : `${tgt(lang, 'review-answer-main', item.rec.word)} <span class="fa-text">${escapeHtml(item.rec.meaning_fa)}</span>`;
  fb.className = `review-feedback ${ok === null ? '' : ok ? 'ok' : 'bad'}`;
  fb.innerHTML = (ok === null ? '' : ok ? `${svgIcon('check', 14)} درست! ` : 'پاسخ درست: ') + right +
    ` <button type="button" class="ghost icon-btn" data-act="play" aria-label="تلفظ">${svgIcon('sound', 16)}</button>`;
  playAudio(soundText(item), { lang });
}

function grade(g, { recorded = false } = {}) {
  const c = current();
  if (!c || session.answered) return;
  session.answered = true;
  session.grade = g;
  if (!recorded) recordReview(c.item.key, c.skill, g);
  const k = kindOf(c.item, c.skill);
  session.stats.perKind[k] = (session.stats.perKind[k] || 0) + 1;
  if (g === Rating.Again) {
    session.stats.wrong += 1;
    // Missed: asked again at the end of this session (once).
    if (!session.requeued.has(c.id)) { session.requeued.add(c.id); session.ids.push(c.id); }
  } else session.stats.right += 1;
  const next = document.getElementById('review-next');
  if (next) { next.hidden = false; next.focus(); }
  document.getElementById('review-show')?.setAttribute('hidden', '');
}

function answer(index) {
  const c = current();
  if (!c || session.answered || !session.options) return;
  const o = session.options[index];
  if (!o) return;
  inner()?.querySelectorAll('.review-opt').forEach((b, i) => {
    b.setAttribute('aria-disabled', 'true');
    if (session.options[i].right) b.classList.add('correct');
    if (i === index) b.classList.add('chosen', o.right ? 'correct' : 'wrong');
  });
  feedback(c.item, c.skill, o.right);
  grade(o.right ? Rating.Good : Rating.Again);
}

function show() {
  const c = current();
  if (!c || session.answered) return;
  if (c.skill === 'write') {
    showWritingGuide();
    for (const id of ['review-dc-check', 'review-dc-guide-btn']) document.getElementById(id)?.setAttribute('disabled', '');
  }
  inner()?.querySelectorAll('.review-opt').forEach((b, i) => {
    b.setAttribute('aria-disabled', 'true');
    if (session.options[i].right) b.classList.add('correct');
  });
  feedback(c.item, c.skill, false);
  grade(Rating.Again);
}

function next() {
  if (!session || !session.answered) return;
  session.index += 1;
  renderCard();
}

function renderSummary() {
  const box = inner();
  if (!box || !session) return;
  const { right, wrong, perKind } = session.stats;
  const rows = Object.entries(perKind).map(([k, n]) =>
    `<li><span class="fa-text">${escapeHtml(KIND_NAMES[k] || k)}</span> <b>${faDigits(n)}</b></li>`).join('');
  box.innerHTML = '<div class="review-session">' +
    '<div class="card review-card review-summary">' +
      '<h2>مرور تمام شد</h2>' +
      `<div class="review-summary-counts"><span class="ok">درست: <b id="review-right">${faDigits(right)}</b></span>` +
      ` · <span class="bad">نادرست: <b id="review-wrong">${faDigits(wrong)}</b></span></div>` +
      `<ul class="review-kinds">${rows}</ul>` +
      `<button type="button" id="review-home" data-act="home">${svgIcon('check', 16)} برگرد به مرور</button>` +
    '</div>' +
  '</div>';
  session = null;
  surface = null;
  box.querySelector('#review-home')?.focus();
}

// --- overview ---------------------------------------------------------------

function standingOf(key, skills, now) {
  const order = ['due', 'learning', 'known', 'new'];
  let seen = [];
  for (const s of skills) seen.push(cardStanding(decodeCard(state.review[`${key}|${s}`]), now));
  if (seen.includes('due')) return 'due';
  if (seen.every((x) => x === 'new')) return 'new';
  if (seen.every((x) => x === 'known' || x === 'new') && seen.includes('known')) return 'known';
  seen = seen.filter((x) => x !== 'new');
  return order.find((o) => seen.includes(o)) || 'learning';
}

function kanaChartHtml(now) {
  const cells = (script) => KANA.filter((r) => r.script === script).map((r) => {
    const st = standingOf(r.char, KANA_CARD_SKILLS, now);
    return `<span class="kana-cell st-${st}" title="${escapeHtml(`${r.romaji} · ${STANDING_NAMES[st]}`)}">${escapeHtml(r.char)}</span>`;
  }).join('');
  return '<h3 class="review-h">جدول کانا</h3>' +
    `<div class="review-kana-chart jp-text" dir="ltr">${cells('hiragana')}</div>` +
    `<div class="review-kana-chart jp-text" dir="ltr">${cells('katakana')}</div>`;
}

function categoryBarsHtml(lang, now) {
  const { items } = reviewItems(lang);
  const byCat = new Map();
  for (const item of items.values()) {
    if (item.kind !== 'word') continue;
    const counts = byCat.get(item.cat) || { new: 0, learning: 0, due: 0, known: 0, total: 0 };
    counts[standingOf(item.key, ['meaning', 'recall', 'listen'], now)] += 1;
    counts.total += 1;
    byCat.set(item.cat, counts);
  }
  const rows = [...byCat].map(([cat, c]) => {
    const seg = (k) => (c[k] ? `<span class="seg st-${k}" style="width:${(100 * c[k]) / c.total}%"></span>` : '');
    return '<div class="review-bar-row">' +
      `<span class="review-bar-name fa-text">${escapeHtml(cat.title_fa || cat.id)}</span>` +
      `<span class="review-bar" role="img" aria-label="${escapeHtml(`بلدی ${faDigits(c.known)}، در حال یادگیری ${faDigits(c.learning)}، موعد مرور ${faDigits(c.due)}، جدید ${faDigits(c.new)}`)}">${seg('known')}${seg('learning')}${seg('due')}${seg('new')}</span>` +
      `<span class="review-bar-count">${faDigits(c.known)} / ${faDigits(c.total)}</span>` +
    '</div>';
  }).join('');
  return `<h3 class="review-h">کلمه‌ها بر اساس دسته</h3><div class="review-bars">${rows}</div>`;
}

function weakHtml(lang) {
  const { items } = reviewItems(lang);
  const mine = {};
  for (const [id, text] of Object.entries(state.review || {})) {
    if (items.has(splitCardId(id).itemKey)) mine[id] = text;
  }
  const ids = weakest(mine, 12);
  if (!ids.length) return '<h3 class="review-h">نقطه‌های ضعف</h3><p class="review-empty">هنوز چیزی نیست؛ هر چه بیشتر مرور کنی، اینجا پر می‌شود.</p>';
  const rows = ids.map((id) => {
    const { itemKey, skill } = splitCardId(id);
    const item = items.get(itemKey);
    const card = decodeCard(state.review[id]);
    const text = item.kind === 'kana' ? item.rec.char : item.rec.word;
    return `<li>${tgt(item.kind === 'kana' ? 'ja' : lang, 'review-weak-word', text)} <span class="fa-text">${escapeHtml(KIND_NAMES[kindOf(item, skill)] || '')}</span> <span class="review-lapses">فراموشی: ${faDigits(card.lapses)}</span></li>`;
  }).join('');
  // Weak writing is listed too; it is practised by tracing, so the session
  // takes the others.
  weakIds = ids.filter(askable);
  return `<h3 class="review-h">نقطه‌های ضعف</h3><ul class="review-weak">${rows}</ul>` +
    (weakIds.length ? `<button type="button" id="review-weak-go" data-act="weak">${svgIcon('refresh', 16)} همین‌ها را مرور کن</button>` : '');
}

let weakIds = [];

export function renderReview() {
  const box = inner();
  if (!box) return;
  if (session) { renderCard(); return; }
  const lang = state.learningLang;
  const now = new Date();
  const t = todaySummary(lang, now);
  const chips = Object.entries(t.perKind).map(([k, n]) =>
    `<li class="review-chip"><span class="fa-text">${escapeHtml(KIND_NAMES[k] || k)}</span> <b>${faDigits(n)}</b></li>`).join('');
  const total = t.due.length + t.fresh.length;
  box.innerHTML = '<div class="review-home">' +
    '<div class="card review-today">' +
      `<h2 id="review-today-title">امروز: <b id="review-due-count">${faDigits(t.due.length)}</b> مرور${t.fresh.length ? ` و <b id="review-new-count">${faDigits(t.fresh.length)}</b> مورد جدید` : ''}</h2>` +
      (chips ? `<ul class="review-chips">${chips}</ul>` : '') +
      (total
        ? `<button type="button" id="review-start" data-act="start">${svgIcon('refresh', 18)} شروع مرور</button>`
        : '<p class="review-empty">برای امروز همه‌چیز مرور شده. آفرین!</p>') +
      '<label class="review-limit fa-text">مورد جدید در روز: ' +
        `<input type="number" id="review-new-limit" min="0" max="200" step="1" value="${newLimit()}" dir="ltr"></label>` +
    '</div>' +
    '<div class="card review-overview">' +
      (lang === 'ja' ? kanaChartHtml(now) : '') +
      categoryBarsHtml(lang, now) +
      '<div class="review-legend">' + ['new', 'learning', 'due', 'known'].map((k) =>
        `<span><i class="dot st-${k}"></i>${STANDING_NAMES[k]}</span>`).join('') + '</div>' +
    '</div>' +
    `<div class="card review-weak-card">${weakHtml(lang)}</div>` +
  '</div>';
}

function onClick(e) {
  const el = e.target.closest('[data-act]');
  if (!el || !inner()?.contains(el)) return;
  const c = current();
  switch (el.dataset.act) {
    case 'start': { const t = todaySummary(); startSession(mixed(t.due, t.fresh)); break; }
    case 'weak': startSession(weakIds); break;
    case 'answer': answer(Number(el.dataset.index)); break;
    case 'show': show(); break;
    case 'check': checkWriting(); break;
    case 'clear': if (surface && !session?.answered) { surface.clear(); } break;
    case 'guide': showWritingGuide(); break;
    case 'next': next(); break;
    case 'play': if (c) playAudio(soundText(c.item), { lang: c.item.kind === 'kana' ? 'ja' : c.item.lang }); break;
    case 'end': if (session) { session.ids.length = session.index + (session.answered ? 1 : 0); renderSummary(); } break;
    case 'home': renderReview(); break;
    default: break;
  }
}

function digitOf(e) {
  for (const d of DIGITS) {
    const i = d.indexOf(e.key);
    if (e.key && e.key.length === 1 && i >= 0) return i + 1;
  }
  return 0;
}

function onKey(e) {
  if (state.tab !== 'review' || !session || e.defaultPrevented || e.ctrlKey || e.altKey || e.metaKey) return;
  const t = e.target;
  if (t && (t.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(t.tagName))) return;
  if (document.querySelector('.custom-modal-overlay.show, .custom-modal-overlay[style*="flex"]')) return;
  const c = current();
  if (!c) return;
  const n = digitOf(e);
  if (n) {
    e.preventDefault();
    answer(n - 1);
    return;
  }
  if (e.key === ' ' || e.code === 'Space') {
    e.preventDefault();
    show();
    return;
  }
  if (e.key === 'Enter' && session.answered) {
    e.preventDefault();
    next();
  }
}

function onChange(e) {
  if (e.target && e.target.id === 'review-new-limit') setNewLimit(e.target.value);
}

let bound = false;
export function bindReview() {
  if (bound) return;
  bound = true;
  document.addEventListener('click', onClick);
  document.addEventListener('keydown', onKey);
  document.addEventListener('change', onChange);
}

// Leaves a session unfinished (another tab or a language switch).
export function endReviewSession() {
  session = null;
  surface = null;
}
