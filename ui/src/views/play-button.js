// The play button of a listening row: a button carrying the text to speak in
// data-audio, its speaker drawn by the style sheet (a mask of the `sound`
// icon) rather than an inline drawing, so a table of 836 rows holds one
// element per button instead of five.
import { svgIcon } from '../widgets/icons.js';
import { escapeHtml } from '../widgets/escape.js';

let maskInstalled = false;

// Publishes the icon as the CSS variable --vl-sound-icon (once per page).
export function installPlayIcon(root = document.documentElement) {
  if (maskInstalled || !root) return;
  maskInstalled = true;
  root.style.setProperty('--vl-sound-icon', `url("data:image/svg+xml,${encodeURIComponent(svgIcon('sound', 16))}")`);
}

// Markup of a play button for `text`, labelled "پخش …" for assistive tools.
export function playButtonHtml(text, cls = 'ghost play-btn') {
  const t = escapeHtml(text);
  return `<button type="button" class="${cls} sound-btn" data-audio="${t}" aria-label="پخش ${t}"></button>`;
}
