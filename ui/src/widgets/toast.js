import { escapeHtml } from './escape.js';

// A toast lives TOAST_SHOW_MS (or the `showMs` asked for), then fades for
// TOAST_FADE_MS and is removed.
export const TOAST_SHOW_MS = 2600;
export const TOAST_FADE_MS = 320;

// Shows a transient message at the bottom of the window. `type` is
// "success", "error", "info" or absent; `desc` an optional second line,
// which takes its direction from its own first letter (an English detail
// reads left to right, its full stop at its end).
export function showToast(msg, type, desc, { showMs = TOAST_SHOW_MS } = {}) {
  const box = document.getElementById('toast-container');
  if (!box) return;
  const el = document.createElement('div');
  el.className = type ? `toast ${type}` : 'toast';
  el.innerHTML = `<div class="toast-msg">${escapeHtml(msg)}</div>` +
    // A description may be a path or other Latin text: its direction is its own.
    (desc ? `<div class="toast-desc" dir="auto">${escapeHtml(desc)}</div>` : '');
  box.appendChild(el);
  setTimeout(() => {
    el.style.opacity = '0';
    el.style.transform = 'translateY(8px)';
    setTimeout(() => el.remove(), TOAST_FADE_MS);
  }, showMs);
}
