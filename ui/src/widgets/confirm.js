import { openDialog, closeDialog } from './dialog.js';

// The yes/no dialog on #confirm-modal, a modal (widgets/dialog.js): Escape
// answers no, and focus starts on "no", the harmless answer. One answer is pending at a time:
// opening it again replaces the earlier request, which then never settles.
let pending = null;
let wired = false;

function answer(value) {
  const overlay = document.getElementById('confirm-modal');
  if (overlay) closeDialog(overlay);
  if (pending) {
    const resolve = pending;
    pending = null;
    resolve(value);
  }
}

export function wireConfirmModal() {
  if (wired) return;
  const overlay = document.getElementById('confirm-modal');
  if (!overlay) return;
  wired = true;
  document.getElementById('confirm-yes')?.addEventListener('click', () => answer(true));
  document.getElementById('confirm-no')?.addEventListener('click', () => answer(false));
  document.getElementById('confirm-close')?.addEventListener('click', () => answer(false));
  overlay.addEventListener('click', (e) => { if (e.target === overlay) answer(false); });
}

// opts: title, message, yesLabel, noLabel, danger (all optional).
// Resolves with true for yes, false for no.
export function showConfirmModal(opts = {}) {
  wireConfirmModal();
  const overlay = document.getElementById('confirm-modal');
  const set = (id, text) => { const el = document.getElementById(id); if (el) el.textContent = text; };
  set('confirm-title', opts.title || 'تأیید');
  set('confirm-message', opts.message || '');
  set('confirm-yes', opts.yesLabel || 'بله، پاک کن');
  set('confirm-no', opts.noLabel || 'لغو');
  const yes = document.getElementById('confirm-yes');
  if (yes) yes.className = opts.danger ? 'danger' : '';
  const no = document.getElementById('confirm-no');
  if (no) no.className = 'ghost';
  if (overlay) openDialog(overlay, { onEscape: () => answer(false), focus: no });
  return new Promise((resolve) => { pending = resolve; });
}
