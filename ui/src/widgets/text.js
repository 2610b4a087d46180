// Bilingual lines and Persian numbers.
//
// The page is right to left. A Latin run inside a Persian line (an English
// gloss, a romaji reading, a word of French) is isolated so that its own
// punctuation and parentheses stay with it and the surrounding Persian keeps
// its order; numbers shown inside Persian text use Persian digits. Anything
// stored, and numbers inside English or Latin context, stay in Latin digits.
import { escapeHtml } from './escape.js';

const FA_DIGITS = '۰۱۲۳۴۵۶۷۸۹';

// Latin digits of a number or text replaced by Persian digits ("3" -> "۳",
// "12/40" -> "۱۲/۴۰"). A decimal point becomes the Persian separator "٫".
export function faDigits(value) {
  if (value === null || value === undefined) return '';
  return String(value)
    .replace(/(\d)\.(\d)/g, '$1٫$2')
    .replace(/[0-9]/g, (d) => FA_DIGITS[d.charCodeAt(0) - 48]);
}

// A percentage inside Persian text: "۷۵٪".
export function faPercent(value) {
  return `${faDigits(value)}٪`;
}

// "current / total" as a Persian reader reads it: Persian digits, first
// number on the right (e.g. stroke ۱ / ۴).
export function faCount(current, total) {
  return `${faDigits(current)} / ${faDigits(total)}`;
}

// Markup: text escaped and isolated as a left-to-right run.
export function ltr(text) {
  return `<bdi dir="ltr">${escapeHtml(text)}</bdi>`;
}

// Markup: text escaped and isolated, direction taken from its first strong
// character (for data that may be Persian or Latin).
export function isolate(text) {
  return `<bdi>${escapeHtml(text)}</bdi>`;
}

// Markup: "Persian — English" with the English part isolated.
export function bilingual(fa, en, sep = ' — ') {
  if (!en) return escapeHtml(fa);
  if (!fa) return ltr(en);
  return `${escapeHtml(fa)}${escapeHtml(sep)}${ltr(en)}`;
}

// Plain text (toasts, titles, attributes, speech-free labels): the same
// isolation with Unicode's isolate controls instead of an element.
export function ltrText(text) {
  return text ? `\u2066${text}\u2069` : '';
}

// Markup: a Persian data line (a meaning, a hint) with each Latin run in it
// escaped and isolated, e.g. "تمرین خواندن (ka + a)": the run keeps its own
// order and the parentheses around it stay with the Persian line ("&" and
// spaces inside a run belong to it: «Greetings & Phrases»). Kana count
// as part of a run, so a word and its reading ("きって kitte") read left to
// right as one.
const LATIN_RUN = /[\p{Script=Latin}\p{Script=Hiragana}\p{Script=Katakana}ー゛゜0-9](?:[\p{Script=Latin}\p{Script=Hiragana}\p{Script=Katakana}ー゛゜0-9'’ .,+&-]*[\p{Script=Latin}\p{Script=Hiragana}\p{Script=Katakana}ー゛゜0-9])?/gu;
export function faMixed(text) {
  if (!text) return '';
  const s = String(text);
  let out = '';
  let last = 0;
  for (const m of s.matchAll(LATIN_RUN)) {
    out += escapeHtml(s.slice(last, m.index)) + ltr(m[0]);
    last = m.index + m[0].length;
  }
  return out + escapeHtml(s.slice(last));
}

// Plain text: the same line with each Latin and kana run between Unicode's
// isolate controls, for text laid out outside the page (the books).
export function faMixedText(text) {
  return text ? String(text).replace(LATIN_RUN, (run) => ltrText(run)) : '';
}

export function bilingualText(fa, en, sep = ' — ') {
  if (!en) return fa || '';
  if (!fa) return ltrText(en);
  return `${fa}${sep}${ltrText(en)}`;
}

// A text as searches compare it: lower case, and without zero-width
// non-joiners, which some keyboards type and others leave out (a word with or
// without one is the same word to a reader).
export function searchFold(text) {
  return String(text ?? '').replace(/\u200c/g, '').toLowerCase();
}
