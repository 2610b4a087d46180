// Lasting messages near the top of the window: a save that failed, a file
// that could not be read. Unlike a toast, a notice stays until it is cleared
// (or, when it has a close button, closed); one per id, replaced when shown
// again. Title and detail are markup: callers escape and isolate their texts.
import { escapeHtml } from './escape.js';

function container() {
  let box = document.getElementById('notice-container');
  if (!box) {
    box = document.createElement('div');
    box.id = 'notice-container';
    document.body.appendChild(box);
  }
  return box;
}

function find(id) {
  return [...container().children].find((el) => el.dataset.noticeId === id) || null;
}

export function showNotice(id, { title, detail = '', closable = false }) {
  const el = find(id) || document.createElement('div');
  el.className = 'notice';
  el.dataset.noticeId = id;
  el.setAttribute('role', 'alert');
  el.innerHTML = '<div class="notice-body">' +
    `<div class="notice-title">${title}</div>` +
    (detail ? `<div class="notice-detail">${detail}</div>` : '') + '</div>' +
    (closable ? `<button type="button" class="notice-close" aria-label="${escapeHtml('بستن — Close')}">×</button>` : '');
  el.querySelector('.notice-close')?.addEventListener('click', () => el.remove());
  if (!el.parentNode) container().appendChild(el);
  return el;
}

export function clearNotice(id) {
  find(id)?.remove();
}
