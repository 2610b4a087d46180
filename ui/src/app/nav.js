// Tab navigation: activates a tab and renders its view afresh from state.
// It answers the views' requests for a tab (state/nav-requests.js).
import { state } from '../state/state.js';
import { setTabHandler } from '../state/nav-requests.js';
import { buildGroups } from '../content/kana.js';
import { renderHome } from '../views/home.js';
import { renderGuide } from '../views/guide.js';
import { renderLearn } from '../views/kana/learn.js';
import { renderPractice } from '../views/kana/practice.js';
import { renderMultilangLearn } from '../views/vocab/learn.js';
import { renderMultilangPractice } from '../views/vocab/practice.js';
import { renderLessons } from '../views/lessons/lessons.js';
import { renderAudio } from '../views/kana/listening.js';
import { renderMultilangAudio } from '../views/vocab/listening.js';
import { renderReview, bindReview } from '../views/review/review.js';

export const TAB_VALUES = ['home', 'guide', 'learn', 'practice', 'lessons', 'audio', 'review'];

// First character of the first group of a kana script ("あ" / "ア"), or of
// that script in another kana set ("が" / "ガ" for the voiced), or null.
export function firstCharOfScript(script, set = 'basic') {
  const groups = buildGroups(script, set) || [];
  const first = groups[0] && groups[0].characters && groups[0].characters[0];
  return first ? first.char : null;
}

// Renders the view of a tab for the current learning language.
export function renderTab(tab) {
  const ja = state.learningLang === 'ja';
  switch (tab) {
    case 'home': renderHome(); break;
    case 'guide': renderGuide(); break;
    case 'learn':
      if (ja) {
        if (!state.selectedChar) state.selectedChar = firstCharOfScript(state.script);
        renderLearn();
      } else renderMultilangLearn();
      break;
    case 'practice':
      if (ja) {
        if (!state.practiceChar) state.practiceChar = firstCharOfScript(state.script);
        renderPractice();
      } else renderMultilangPractice();
      break;
    case 'lessons': renderLessons(); break;
    case 'audio':
      if (ja) renderAudio();
      else renderMultilangAudio();
      break;
    case 'review': bindReview(); renderReview(); break;
    default: break;
  }
}

export function switchTab(tab) {
  state.tab = tab;
  document.querySelectorAll('.tab-btn').forEach((btn) => {
    btn.classList.toggle('active', btn.dataset.tab === tab);
  });
  document.querySelectorAll('.view').forEach((v) => v.classList.remove('active'));
  const section = typeof tab === 'string' ? document.getElementById(`view-${tab}`) : null;
  if (section) section.classList.add('active');
  renderTab(tab);
}

setTabHandler(switchTab);
