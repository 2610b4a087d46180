// The books the host carries: the settings dialog's book button saves the
// vocabulary book of the current learning language; the kana workbook is
// saved from the kana learn and practice views and, while Japanese is
// learned, from a second button in the settings dialog.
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
  if (btn) btn.innerHTML = `${svgIcon('download', 16)}<span>دانلود کتاب ${ltr('PDF')} · ${pairNameHtml(name)}</span>`;
  const hint = document.getElementById('download-pdf-hint');
  if (hint) {
    hint.innerHTML = `کتاب ${ltr('PDF')} برای زبان «${pairNameHtml(name)}» دانلود می‌شود. ` +
      ltr(`(Downloads the vocabulary book for ${latinName(name)}.)`);
  }
  const workbook = document.getElementById('download-workbook-btn');
  if (workbook) {
    workbook.innerHTML = `${svgIcon('download', 16)} دانلود کتاب کار کانا ${ltr('PDF')} · ${ltr('Kana workbook')}`;
    workbook.hidden = (state.learningLang || 'ja') !== 'ja';
  }
}

// The toasts of a save: `saved` heads the one with the path, `done` is
// shown when the host says nothing more.
function showBookReply(reply, saved, done) {
  let rec = reply;
  if (typeof reply === 'string') {
    try { rec = JSON.parse(reply); } catch { rec = null; }
  }
  if (rec && rec.error) showToast(`دانلود ناموفق: ${ltrText(rec.error)}`, 'error');
  else if (rec && rec.path && rec.replaced_link) {
    // A link stood at the book's name: the book took its place, the file it
    // pointed at was left alone.
    showToast(`${saved.replace(/:$/, "")}؛ پیوندی که با همین نام آنجا بود جایگزین شد:`, 'success', rec.path);
  } else if (rec && rec.path) showToast(saved, 'success', rec.path);
  else showToast(done, 'success');
}

// Runs a host call that saves a book and shows how it went.
function saveThroughHost(call, saved, done) {
  let result;
  try {
    result = call();
  } catch (err) {
    console.error('book download:', err);
    showToast('دانلود ناموفق.', 'error');
    return;
  }
  if (result && typeof result.then === 'function') {
    result.then((reply) => showBookReply(reply, saved, done), (err) => {
      console.error('book download:', err);
      showToast('دانلود ناموفق.', 'error');
    });
  } else {
    showToast(done, 'success');
  }
}

const DESKTOP_ONLY = 'دانلود PDF فقط در نسخه‌ی دسکتاپ فعال است.';

export function downloadBook() {
  const lang = state.learningLang || 'ja';
  const g = globalThis;
  let call;
  if (typeof g.vlDownloadPDFFor === 'function') call = () => g.vlDownloadPDFFor(lang);
  else if (typeof g.vlDownloadPDF === 'function') call = () => g.vlDownloadPDF();
  else {
    showToast(DESKTOP_ONLY, 'info');
    return;
  }
  saveThroughHost(call, 'کتاب در مسیر زیر ذخیره شد:', 'کتاب PDF ذخیره شد.');
}

// The kana workbook (both scripts, stroke order and practice cells), through
// the host's call for the kana book.
export function downloadKanaWorkbook() {
  const g = globalThis;
  if (typeof g.vlDownloadPDF !== 'function') {
    showToast(DESKTOP_ONLY, 'info');
    return;
  }
  saveThroughHost(() => g.vlDownloadPDF(), 'کتاب کار کانا در مسیر زیر ذخیره شد:', 'کتاب کار کانا ذخیره شد.');
}

export function bindBookButton() {
  labelBookButton();
  document.getElementById('download-pdf-btn')?.addEventListener('click', downloadBook);
  document.getElementById('download-workbook-btn')?.addEventListener('click', downloadKanaWorkbook);
  // The workbook buttons the kana views draw under their grids.
  document.addEventListener('click', (e) => {
    if (e.target instanceof Element && e.target.closest('.kana-workbook-btn')) downloadKanaWorkbook();
  });
}
