// Home view: the course's hero card with its start buttons, the learner's
// counts, the way into the study guide, the feature cards that open the other
// tabs, and an about card on the language. Texts follow the learning language.
import { state, learnedCount, totalStars } from '../state/state.js';
import { requestTab } from '../state/nav-requests.js';
import { HOME_CONTENT } from '../content/guide.js';
import { svgIcon } from '../widgets/icons.js';
import { escapeHtml } from '../widgets/escape.js';
import { faDigits, faCount } from '../widgets/text.js';
import { replaceHtml } from '../widgets/markup.js';
import { setCountsHtml } from './kana-sets.js';
import { todaySummary } from './review-items.js';

export function homeContent(lang) {
  return HOME_CONTENT[lang] || HOME_CONTENT.ja;
}

function heroHtml(c, lang) {
  const btn = (b, cls) => `<button type="button" id="${escapeHtml(b.id)}"${cls ? ` class="${cls}"` : ''}>` +
    `${svgIcon(b.icon, 18)} ${escapeHtml(b.fa)}</button>`;
  return '<div class="hero-card">' +
    `<div class="hero-badge">${c.heroBadge}</div>` +
    `<h1 class="${lang === 'ja' ? 'jp-text' : 'en-text'}">${escapeHtml(c.heroTitle)}</h1>` +
    `<h2 class="en-text">${escapeHtml(c.heroTitleEn)}</h2>` +
    `<div class="fa-sub fa-text">${escapeHtml(c.heroTitleFa)}</div>` +
    `<p class="hero-desc-fa fa-text">${escapeHtml(c.heroDescFa)}</p>` +
    `<p class="hero-desc-en en-text">${escapeHtml(c.heroDescEn)}</p>` +
    '<div class="hero-cta-row">' +
      btn(c.primaryBtn, '') +
      btn(c.secondaryBtn, 'tea') +
      `<button type="button" id="home-go-guide" class="ghost">${svgIcon('map', 18)} راهنمای شروع</button>` +
    '</div>' +
  '</div>';
}

// Hidden and empty while nothing is learned and no star is earned.
function progressHtml(c, lang) {
  const learned = learnedCount();
  const stars = totalStars();
  if (learned === 0 && stars === 0) return '<div id="home-progress" class="progress-strip hidden"></div>';
  const card = (kind, icon, value, label) => '<div class="card progress-card">' +
    `<div class="progress-icon ${kind}">${svgIcon(icon, 24)}</div>` +
    `<div class="progress-text"><div class="progress-value">${value}</div>` +
    `<div class="progress-label fa-text">${escapeHtml(label)}</div></div></div>`;
  // In Japanese, the kana sets beyond the basic 92 show their own count once
  // begun; the card of the 92 stays as it is.
  return '<div id="home-progress" class="progress-strip">' +
    card('learned', 'book', faCount(learned, c.progressTotal), c.progressLabel) +
    card('stars', 'star', faDigits(stars), 'مجموع ستاره‌ها') +
    (lang === 'ja' ? setCountsHtml(state.progress) : '') +
  '</div>';
}

// Today's reviews: the count due (and new) with the way into the review tab.
function reviewCardHtml() {
  return '<div id="home-review" class="card home-review">' +
    `<span class="home-review-text fa-text">${reviewCountHtml()}</span>` +
    `<button type="button" id="home-go-review">${svgIcon('refresh', 18)} مرور امروز</button>` +
  '</div>';
}

// The count reads the courses, whose data follows the page script in the
// document: a Japanese home painted before that has the count filled in
// once the document is read.
function reviewCountHtml() {
  let t;
  try {
    t = todaySummary();
  } catch (err) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', refreshReviewCount, { once: true });
    else console.error('home: today\'s reviews:', err);
    return 'مرور امروز';
  }
  if (t.due.length) {
    return `امروز <b>${faDigits(t.due.length)}</b> مورد برای مرور داری${t.fresh.length ? ` و ${faDigits(t.fresh.length)} مورد جدید` : ''}.`;
  }
  return t.fresh.length ? `امروز ${faDigits(t.fresh.length)} مورد جدید برای مرور داری.` : 'برای امروز مروری نمانده.';
}

function refreshReviewCount() {
  const el = document.querySelector('#home-review .home-review-text');
  if (el) el.innerHTML = reviewCountHtml();
}

function bannerHtml(c) {
  return '<button type="button" id="home-guide-banner" class="guide-banner">' +
    `<span id="home-guide-banner-icon" class="guide-banner-icon">${svgIcon('map', 22)}</span>` +
    '<span class="guide-banner-body">' +
      '<span class="guide-banner-title fa-text">تازه‌کار هستی و نمی‌دانی از کجا شروع کنی؟</span>' +
      `<span class="guide-banner-sub fa-text">${escapeHtml(c.guideBannerSub)}</span>` +
    '</span>' +
    '<span class="guide-banner-arrow" aria-hidden="true">←</span>' +
  '</button>';
}

function featuresHtml(c) {
  const cards = (c.features || []).map((f) =>
    `<button type="button" class="feature-card" data-tab="${escapeHtml(f.tab)}">` +
      `<span class="feature-icon">${svgIcon(f.ico, 20)}</span>` +
      `<span class="feature-title-en en-text">${escapeHtml(f.en)}</span>` +
      `<span class="feature-title-fa fa-text">${escapeHtml(f.fa)}</span>` +
      `<span class="feature-desc-fa fa-text">${escapeHtml(f.desc)}</span>` +
    '</button>').join('');
  return `<h2 id="home-features-title" class="section-title fa-text"><span class="ico">${svgIcon('book', 18)}</span> چه چیزی یاد می‌گیری؟</h2>` +
    `<div id="home-features" class="feature-grid">${cards}</div>`;
}

function aboutHtml(c) {
  const cards = (c.aboutCards || []).map((a) => '<div class="script-card">' +
      `<span class="script-display ${a.isKana ? 'jp' : 'en-text'}">${escapeHtml(a.display)}</span>` +
      `<span class="name-en en-text">${escapeHtml(a.name_en)}</span>` +
      `<span class="name-fa fa-text">${escapeHtml(a.name_fa)}</span>` +
      `<span class="desc-fa fa-text">${escapeHtml(a.desc_fa)}</span>` +
    '</div>').join('');
  return '<div class="card about-card">' +
    `<h2 class="section-title fa-text"><span class="ico">${svgIcon('openBook', 18)}</span> ${escapeHtml(c.aboutTitle)}</h2>` +
    `<p class="about-body fa-text">${escapeHtml(c.aboutBody)}</p>` +
    `<div class="scripts-grid">${cards}</div>` +
  '</div>';
}

// Starts a kana script in the learn tab at its first character.
function startScript(script, char) {
  state.script = script;
  state.selectedChar = char;
  requestTab('learn');
}

export function renderHome() {
  const inner = document.querySelector('#view-home .home-inner');
  if (!inner) return;
  const lang = state.learningLang;
  const c = homeContent(lang);
  if (!replaceHtml(inner, heroHtml(c, lang) + reviewCardHtml() + progressHtml(c, lang) + bannerHtml(c) + featuresHtml(c) + aboutHtml(c))) return;

  const on = (id, fn) => { const el = document.getElementById(id); if (el) el.addEventListener('click', fn); };
  on('home-start-hira', () => startScript('hiragana', 'あ'));
  on('home-start-kata', () => startScript('katakana', 'ア'));
  on('home-start-learn', () => requestTab('learn'));
  on('home-start-lessons', () => requestTab('lessons'));
  on('home-go-guide', () => requestTab('guide'));
  on('home-go-review', () => requestTab('review'));
  on('home-guide-banner', () => requestTab('guide'));
  inner.querySelector('#home-features')?.addEventListener('click', (e) => {
    const card = e.target.closest('.feature-card[data-tab]');
    if (card) requestTab(card.dataset.tab);
  });
}
