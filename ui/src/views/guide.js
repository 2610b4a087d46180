// Study guide view: a beginner's roadmap for the learning language — the
// introduction, the four-step learning cycle, the eight-day plan, tips, and
// buttons into the learn, practice and (for vocabulary courses) lessons tabs.
import { state } from '../state/state.js';
import { requestTab } from '../state/nav-requests.js';
import { GUIDE_PLAN, EN_GUIDE_PLAN, FR_GUIDE_PLAN, GUIDE_INTRO, GUIDE_TIPS, GUIDE_READING_KEY } from '../content/guide.js';
import { svgIcon } from '../widgets/icons.js';
import { escapeHtml } from '../widgets/escape.js';
import { faDigits, faMixed, ltr } from '../widgets/text.js';
import { replaceHtml } from '../widgets/markup.js';

// The learning cycle: icon, Persian and English title, and the description
// for the kana course and for the vocabulary courses.
export const GUIDE_STEPS = Object.freeze([
  { icon: 'eye', fa: 'ببین', en: 'See',
    kana: 'در تب «یادگیری» کاراکتر را انتخاب کن و انیمیشن نوشتن را تماشا کن.',
    words: 'در تب «یادگیری» کلمه یا حرف را انتخاب کن و املای آن را تماشا کن.' },
  { icon: 'sound', fa: 'بشنو', en: 'Hear',
    kana: 'دکمه پخش را بزن و تلفظ را چند بار با صدای بلند تکرار کن.',
    words: 'دکمه پخش را بزن و تلفظ را چند بار با صدای بلند تکرار کن.' },
  { icon: 'pencil', fa: 'بکش', en: 'Draw',
    kana: 'در تب «تمرین» کاراکتر را روی بوم بکش تا امتیاز و ستاره بگیری.',
    words: 'در تب «تمرین» کلمه را روی بوم بکش تا امتیاز و ستاره بگیری.' },
  { icon: 'repeat', fa: 'تکرار کن', en: 'Repeat',
    kana: 'روز بعد، کلمات دیروز را ۵ دقیقه مرور کن تا در ذهن بماند.',
    words: 'روز بعد، کلمات دیروز را ۵ دقیقه مرور کن تا در ذهن بماند.' },
]);

export function guidePlan(lang) {
  if (lang === 'en') return EN_GUIDE_PLAN;
  if (lang === 'fr') return FR_GUIDE_PLAN;
  return GUIDE_PLAN;
}

const icon = (name, size) => `<span class="ico">${svgIcon(name, size)}</span>`;

function stepsHtml(kana) {
  return GUIDE_STEPS.map((s, i) => '<div class="step-card">' +
      '<div class="step-card-top">' +
        `<span class="step-card-icon">${svgIcon(s.icon, 18)}</span>` +
        `<span class="step-card-num">${faDigits(i + 1)}</span>` +
      '</div>' +
      `<div class="step-card-title-fa fa-text">${s.fa}</div>` +
      `<div class="step-card-title-en en-text">${s.en}</div>` +
      `<p class="step-card-desc fa-text">${kana ? s.kana : s.words}</p>` +
    '</div>').join('');
}

// The first screen shows the introduction, the cycle and the first day; the
// later days are in the document from the start but laid out after that
// first frame (the engine's own content-visibility margin would lay out all
// eight at once).
const DAYS_IN_FIRST_FRAME = 2;

function dayHtml(day, i, kana) {
  // Each Latin or kana run of a task line (a word and its reading) is
  // isolated, so a list of them keeps the Persian line's order.
  // (The item is a flex row behind its check mark: the line is one span.)
  const tasks = (day.tasks || []).map((t) => `<li class="fa-text"><span>${faMixed(t)}</span></li>`).join('');
  return `<div class="day-card${i >= DAYS_IN_FIRST_FRAME ? ' later' : ''}">` +
      '<div class="day-card-side">' +
        `<span class="day-badge">${faDigits(i + 1)}</span>` +
        `<span class="day-card-day fa-text">${escapeHtml(day.day)}</span>` +
        `<span class="day-card-title-fa fa-text">${escapeHtml(day.title_fa)}</span>` +
        `<span class="day-card-title-en en-text">${escapeHtml(day.title_en)}</span>` +
      '</div>' +
      '<div class="day-card-body">' +
        `<div class="day-card-chars ${kana ? 'jp-text' : 'en-text'}">${escapeHtml(day.chars)}</div>` +
        `<div class="day-card-goal-fa fa-text">هدف: ${escapeHtml(day.goal_fa)}</div>` +
        `<div class="day-card-goal-en en-text">Goal: ${escapeHtml(day.goal_en)}</div>` +
        `<ul class="day-card-tasks">${tasks}</ul>` +
      '</div>' +
    '</div>';
}

// The reading key of the words of a language: how their pronunciation
// spelling reads (English and French: stress capitals, oo and uu, nasals ...;
// Japanese: the course's romaji for long vowels, doubled consonants and
// combinations).
export function readingKeyHtml(lang) {
  const key = Object.prototype.hasOwnProperty.call(GUIDE_READING_KEY, lang) ? GUIDE_READING_KEY[lang] : null;
  if (!key) return '';
  const rows = key.rows.map((r) => '<li class="reading-key-row">' +
      `<span class="reading-key-sample" dir="ltr">${escapeHtml(r.sample)}</span>` +
      `<span class="reading-key-fa fa-text">${faMixed(r.fa)}</span>` +
      `<span class="reading-key-example" dir="ltr">${escapeHtml(r.example)}</span>` +
    '</li>').join('');
  return '<section class="guide-section reading-key" id="guide-reading-key">' +
      `<h2 class="section-title fa-text">${icon('sound', 18)} راهنمای خواندن تلفظ · ${ltr('Reading key')}</h2>` +
      `<p class="guide-plan-note fa-text">${escapeHtml(key.intro_fa)}</p>` +
      `<p class="guide-plan-note en-text">${escapeHtml(key.intro_en)}</p>` +
      `<ul class="reading-key-list">${rows}</ul>` +
    '</section>';
}

export function renderGuide() {
  const inner = document.getElementById('guide-inner');
  if (!inner) return;
  const lang = state.learningLang || 'ja';
  const kana = lang === 'ja';
  const intro = GUIDE_INTRO[lang] || GUIDE_INTRO.ja;
  const tips = GUIDE_TIPS[lang] || GUIDE_TIPS.ja;
  const plan = guidePlan(lang);

  const html =
    '<div class="guide-intro">' +
      `<h2>${icon('openBook', 20)} راهنمای شروع — از کجا شروع کنم؟</h2>` +
      // The Persian introduction is course markup (bold emphasis).
      `<p class="fa-text">${intro.fa}</p>` +
      `<p class="en-text">${escapeHtml(intro.en)}</p>` +
    '</div>' +
    '<section class="guide-section">' +
      `<h2 class="section-title fa-text">${icon('repeat', 18)} چرخه‌ی یادگیری هر کلمه (۴ قدم)</h2>` +
      `<div class="steps-grid">${stepsHtml(kana)}</div>` +
    '</section>' +
    '<section class="guide-section">' +
      `<h2 class="section-title fa-text">${icon('calendar', 18)} برنامه‌ی روزانه — ۸ روز تا تسلط</h2>` +
      '<p class="guide-plan-note fa-text">هر روز ۲۰ تا ۳۰ دقیقه وقت بگذار. مهم‌تر از مدت زمان، <b>هر روز تمرین کردن</b> است.</p>' +
      `<div class="day-list">${plan.map((d, i) => dayHtml(d, i, kana)).join('')}</div>` +
    '</section>' +
    readingKeyHtml(lang) +
    '<div class="tips-box">' +
      `<h3 class="section-title fa-text">${icon('sparkles', 18)} نکات طلایی</h3>` +
      `<ul class="tips-grid">${tips.map((t) => `<li class="fa-text">${escapeHtml(t)}</li>`).join('')}</ul>` +
    '</div>' +
    '<div class="guide-cta">' +
      '<h3 class="fa-text">آماده‌ای؟ همین حالا شروع کن</h3>' +
      `<p class="fa-text">${kana ? 'روز ۱: مصوت‌های هیراگانا (<bdi class="jp-text">あ い う え お</bdi>)' : `روز ۱: الفبا و تلفظ (${ltr('A B C ...')})`}</p>` +
      '<div class="guide-cta-row">' +
        `<button type="button" id="guide-start-btn">${svgIcon('sparkles', 18)} شروع روز ۱</button>` +
        `<button type="button" id="guide-learn-btn" class="ghost">${svgIcon('book', 18)} تب یادگیری</button>` +
        `<button type="button" id="guide-practice-btn" class="ghost">${svgIcon('pencil', 18)} تب تمرین</button>` +
        (kana ? '' : `<button type="button" id="guide-lessons-btn" class="ghost">${svgIcon('openBook', 18)} تب درس‌ها</button>`) +
      '</div>' +
    '</div>';
  if (!replaceHtml(inner, html)) return;
  requestAnimationFrame(() => setTimeout(() => {
    for (const card of inner.querySelectorAll('.day-card.later')) card.classList.remove('later');
  }, 0));

  const on = (id, fn) => { const el = document.getElementById(id); if (el) el.addEventListener('click', fn); };
  on('guide-start-btn', () => {
    if (kana) {
      state.script = 'hiragana';
      state.selectedChar = 'あ';
    }
    requestTab('learn');
  });
  on('guide-learn-btn', () => requestTab('learn'));
  on('guide-practice-btn', () => requestTab('practice'));
  on('guide-lessons-btn', () => requestTab('lessons'));
}
