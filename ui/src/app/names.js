// The learning languages' names and the markup of a two-part name, for the
// settings dialog and its book button.
import { isolate } from '../widgets/text.js';

export const LANG_NAMES = {
  ja: '日本語 / Japanese',
  en: 'English / انگلیسی',
  fr: 'Français / فرانسوی',
};

// Markup of a name with two parts ("日本語 / Japanese"): each part isolated,
// so in the right-to-left page the first part stands on the right whatever
// its script. One span, so a flex label keeps the spaces around the slash.
export function pairNameHtml(name) {
  return `<span class="pair-name">${String(name).split(' / ').map(isolate).join(' / ')}</span>`;
}

// The Latin part of such a name ("Japanese"), for English sentences.
export function latinName(name) {
  return String(name).split(' / ').find((part) => /[A-Za-z]/.test(part)) || String(name);
}
