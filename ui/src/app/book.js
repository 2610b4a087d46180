// The settings dialog's book button: saves the vocabulary book of the
// current learning language through the host.
import { state } from '../state/state.js';
import { svgIcon } from '../widgets/icons.js';
import { showToast } from '../widgets/toast.js';
import { LANG_NAMES, pairNameHtml, latinName } from './names.js';
import { ltr, ltrText } from '../widgets/text.js';

function bookLangName() {
  return LANG_NAMES[state.learningLang] || 'Japanese';
}

export function labelBookButton() {
  const name = bookLangName();
  const btn = document.getElementById('download-pdf-btn');
  // The language name ("Français / فرانسوی") and the English sentence are
  // isolated so they keep their own order inside the Persian line.
  if (btn) btn.innerHTML = `${svgIcon('download', 16)} دانلود کتاب ${ltr('PDF')} · ${pairNameHtml(name)}`;
  const hint = document.getElementById('download-pdf-hint');
  if (hint) {
    hint.innerHTML = `کتاب ${ltr('PDF')} برای زبان «${pairNameHtml(name)}» دانلود می‌شود. ` +
      ltr(`(Downloads the vocabulary book for ${latinName(name)}.)`);
  }
}

function showBookReply(reply) {
  let rec = reply;
  if (typeof reply === 'string') {
    try { rec = JSON.parse(reply); } catch { rec = null; }
  }
  if (rec && rec.error) showToast(`دانلود ناموفق: ${ltrText(rec.error)}`, 'error');
  else if (rec && rec.path && rec.replaced_link) {
    // A link stood at the book's name: the book took its place, the file it
    // pointed at was left alone.
    showToast('کتاب ذخیره شد؛ پیوندی که با همین نام آنجا بود جایگزین شد:', 'success', rec.path);
  } else if (rec && rec.path) showToast('کتاب در مسیر زیر ذخیره شد:', 'success', rec.path);
  else showToast('کتاب PDF ذخیره شد.', 'success');
}

export function downloadBook() {
  const lang = state.learningLang || 'ja';
  const g = globalThis;
  let call;
  if (typeof g.vlDownloadPDFFor === 'function') call = () => g.vlDownloadPDFFor(lang);
  else if (typeof g.vlDownloadPDF === 'function') call = () => g.vlDownloadPDF();
  else {
    showToast('دانلود PDF فقط در نسخه‌ی دسکتاپ فعال است.', 'info');
    return;
  }
  let result;
  try {
    result = call();
  } catch (err) {
    console.error('book download:', err);
    showToast('دانلود ناموفق.', 'error');
    return;
  }
  if (result && typeof result.then === 'function') {
    result.then(showBookReply, (err) => {
      console.error('book download:', err);
      showToast('دانلود ناموفق.', 'error');
    });
  } else {
    showToast('کتاب PDF ذخیره شد.', 'success');
  }
}

export function bindBookButton() {
  labelBookButton();
  document.getElementById('download-pdf-btn')?.addEventListener('click', downloadBook);
}
