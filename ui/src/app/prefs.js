// The learner's three preferences: theme, learning language, audio mode.
import { state, resetMultilangSelections } from '../state/state.js';
import { vlBridgeSaveSettings } from '../state/bridge.js';
import { switchTab } from './nav.js';
import { labelBookButton } from './book.js';
import { LANG_NAMES, pairNameHtml } from './names.js';
import { renderLessons } from '../views/lessons/lessons.js';
import { escapeHtml } from '../widgets/escape.js';
import { svgIcon } from '../widgets/icons.js';
import { showToast } from '../widgets/toast.js';
import { dropdownLabelHtml, hideAllMenus, wireListbox } from '../widgets/select.js';
import { bilingual } from '../widgets/text.js';
import { openDialog, closeDialog } from '../widgets/dialog.js';

export const THEME_VALUES = ['velmora', 'dark', 'light', 'purple', 'pink', 'black', 'claude', 'ocean', 'forest'];
export const THEME_NAMES = {
  velmora: 'Velmora', dark: 'Dark', light: 'Light', purple: 'Purple', pink: 'Pink',
  black: 'Black', claude: 'Claude', ocean: 'Ocean', forest: 'Forest',
};
export const THEME_SWATCH = {
  velmora: '#e10a17', dark: '#6d7cff', light: '#5663ff', purple: '#b57cec', pink: '#ff7eb3',
  black: '#9ca3af', claude: '#d65a00', ocean: '#38bdf8', forest: '#4ade80',
};

export const LANG_VALUES = ['ja', 'en', 'fr'];

export const BRAND_ICON_GLYPH = { ja: '学', en: 'A', fr: 'F' };
export const BRAND_JP_TAG = { ja: 'زبان', en: 'زبان', fr: 'زبان' };
// The tag and the title stand together in one heading: "زبان" + "ولمورا".
export const BRAND_TITLE = { ja: 'ولمورا', en: 'ولمورا', fr: 'ولمورا' };
export const BRAND_SUB = {
  ja: 'زبان ولمورا — Learn Hiragana & Katakana',
  en: 'زبان ولمورا — Learn English Vocabulary',
  fr: 'زبان ولمورا — Learn French Vocabulary',
};

// [glyph or letter, label] per tab and language.
export const TAB_LABELS = {
  ja: { home: ['家', 'خانه'], guide: ['案内', 'راهنما'], learn: ['学', 'یادگیری'], practice: ['練', 'تمرین'], lessons: ['語', 'درس‌ها'], audio: ['音', 'صوت'], review: ['復', 'مرور'] },
  en: { home: ['H', 'Home'], guide: ['G', 'Guide'], learn: ['L', 'Learn'], practice: ['P', 'Practice'], lessons: ['V', 'Lessons'], audio: ['A', 'Audio'], review: ['R', 'Review'] },
  fr: { home: ['A', 'Accueil'], guide: ['G', 'Guide'], learn: ['A', 'Apprendre'], practice: ['P', 'Pratique'], lessons: ['L', 'Leçons'], audio: ['S', 'Audio'], review: ['R', 'Révision'] },
};

// Tabs shown only while Japanese is being learned (none at present).
export const KANA_ONLY_TABS = [];

export const AUDIO_MODES = {
  server: {
    icon: 'musicNote', label: 'با کیفیت', cls: 'is-server',
    title: 'صدای با کیفیت (سرور — آنلاین) — برای تغییر کلیک کن',
    toast: 'صدای با کیفیت فعال شد', desc: 'تلفظ‌ها از سرور تولید می‌شوند (نیاز به اینترنت).',
  },
  web: {
    icon: 'lightning', label: 'سریع', cls: 'is-web',
    title: 'صدای سریع (Web Speech — آفلاین) — برای تغییر کلیک کن',
    toast: 'صدای سریع فعال شد', desc: 'تلفظ‌ها از Web Speech API محلی استفاده می‌کنند (آفلاین).',
  },
};

const LANG_TOAST = {
  ja: 'زبان یادگیری: ژاپنی',
  en: 'زبان یادگیری: انگلیسی',
  fr: 'زبان یادگیری: فرانسوی',
};

const byId = (id) => document.getElementById(id);
const currentLang = () => (LANG_VALUES.includes(state.learningLang) ? state.learningLang : 'ja');

function saveSetting(obj) {
  return vlBridgeSaveSettings(obj).then(
    (reply) => {
      if (reply && reply.error) console.error('vlSaveSettings:', reply.error);
      else console.log('settings saved:', Object.keys(obj).join(', '));
    },
    (err) => console.error('vlSaveSettings:', err),
  );
}

// ---- theme ----

export function applyTheme(t) {
  const key = THEME_VALUES.includes(t) ? t : 'velmora';
  state.theme = key;
  document.documentElement.setAttribute('data-theme', key);
  document.body?.setAttribute('data-theme', key);
  setThemeBtnLabel();
}

function swatchHtml(key) {
  return `<span class="theme-swatch" style="background:${THEME_SWATCH[key]}"></span>`;
}

export function setThemeBtnLabel() {
  const btn = byId('theme-btn');
  if (!btn) return;
  const key = THEME_VALUES.includes(state.theme) ? state.theme : 'velmora';
  btn.innerHTML = dropdownLabelHtml(`${swatchHtml(key)}${pairNameHtml(THEME_NAMES[key])}`);
}

export function buildThemeMenu() {
  const menu = byId('theme-menu');
  if (!menu) return;
  menu.innerHTML = '';
  for (const key of THEME_VALUES) {
    const item = document.createElement('div');
    item.className = key === state.theme ? 'dd-item active' : 'dd-item';
    item.dataset.themeKey = key;
    item.innerHTML = `<span class="text">${pairNameHtml(THEME_NAMES[key])}</span>${swatchHtml(key)}`;
    item.addEventListener('click', () => {
      applyTheme(key);
      saveSetting({ theme: key });
      menu.querySelectorAll('.dd-item').forEach((x) => {
        x.classList.toggle('active', x === item);
        x.setAttribute('aria-selected', x === item ? 'true' : 'false');
      });
      menu.style.display = 'none';
      byId('theme-btn')?.setAttribute('aria-expanded', 'false');
    });
    menu.appendChild(item);
  }
  wireListbox(byId('theme-btn'), menu, { labelledBy: 'theme-label' });
}

// ---- learning language ----

export function applyLangToggleUI() {
  const lang = currentLang();
  const setText = (id, text) => { const el = byId(id); if (el) el.textContent = text; };
  setText('brand-icon', BRAND_ICON_GLYPH[lang]);
  setText('brand-jp', BRAND_JP_TAG[lang]);
  setText('brand-title', BRAND_TITLE[lang]);
  const sub = byId('brand-sub');
  if (sub) {
    const [fa, en] = BRAND_SUB[lang].split(' — ');
    sub.innerHTML = bilingual(fa, en);
  }

  const labels = TAB_LABELS[lang];
  document.querySelectorAll('.tab-btn').forEach((btn) => {
    const entry = labels[btn.dataset.tab];
    if (!entry) return;
    const [glyph, label] = entry;
    const span = btn.querySelector('.jp');
    if (span) {
      span.textContent = glyph;
      while (span.nextSibling) span.nextSibling.remove();
      btn.appendChild(document.createTextNode(` ${label}`));
    } else {
      btn.innerHTML = `<span class="jp">${escapeHtml(glyph)}</span> ${escapeHtml(label)}`;
    }
  });

  labelLangButton();
  byId('lang-menu')?.querySelectorAll('.dd-item').forEach((item) => {
    item.classList.toggle('active', item.dataset.lang === lang);
  });
}

function labelLangButton() {
  const btn = byId('lang-btn');
  if (btn) btn.innerHTML = dropdownLabelHtml(pairNameHtml(LANG_NAMES[currentLang()]));
}

export function applyTabVisibility() {
  const isJa = currentLang() === 'ja';
  document.querySelectorAll('.tab-btn').forEach((btn) => {
    if (KANA_ONLY_TABS.includes(btn.dataset.tab)) btn.style.display = isJa ? '' : 'none';
  });
}

export function buildLangMenu() {
  const menu = byId('lang-menu');
  if (menu) {
    menu.innerHTML = '';
    for (const key of LANG_VALUES) {
      const item = document.createElement('div');
      item.className = key === currentLang() ? 'dd-item active' : 'dd-item';
      item.dataset.lang = key;
      item.innerHTML = `<span class="text">${pairNameHtml(LANG_NAMES[key])}</span>`;
      item.addEventListener('click', () => {
        menu.style.display = 'none';
        byId('lang-btn')?.setAttribute('aria-expanded', 'false');
        setLearningLang(key);
      });
      menu.appendChild(item);
    }
    wireListbox(byId('lang-btn'), menu, { labelledBy: 'lang-label' });
  }
  labelLangButton();
}

export function setLearningLang(lang) {
  const next = LANG_VALUES.includes(lang) ? lang : 'ja';
  if (next === state.learningLang) return;
  state.learningLang = next;
  applyLangToggleUI();
  applyTabVisibility();
  buildLangMenu();
  saveSetting({ learning_lang: next });
  showToast(LANG_TOAST[next], 'info', 'Lessons, TTS pronunciation and example sentences now use this language.');
  if (state.tab === 'lessons') {
    state.lessonsView = 'grid';
    state.selectedLesson = null;
    renderLessons();
  } else {
    resetMultilangSelections();
    switchTab(state.tab);
  }
}

// ---- audio mode ----

export function applyAudioModeUI() {
  const el = byId('audio-quality-toggle');
  if (!el) return;
  const mode = state.audioMode === 'web' ? 'web' : 'server';
  const m = AUDIO_MODES[mode];
  const icon = el.querySelector('.aq-icon');
  if (icon) icon.innerHTML = svgIcon(m.icon, 14);
  const label = el.querySelector('.aq-label');
  if (label) label.textContent = m.label;
  el.classList.remove('is-server', 'is-web');
  el.classList.add(m.cls);
  el.title = m.title;
}

export function setAudioMode(mode) {
  if (mode !== 'server' && mode !== 'web') return;
  state.audioMode = mode;
  applyAudioModeUI();
  saveSetting({ audio_mode: mode });
  const m = AUDIO_MODES[mode];
  showToast(m.toast, 'info', m.desc);
}

// ---- settings dialog ----

export function openSettings() {
  const modal = byId('settings-modal');
  setThemeBtnLabel();
  buildThemeMenu();
  buildLangMenu();
  labelBookButton();
  if (modal) openDialog(modal, { onEscape: closeSettings });
}

export function closeSettings() {
  hideAllMenus();
  closeDialog(byId('settings-modal'));
}
