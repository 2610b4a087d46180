// Modal dialogs over the page (.custom-modal-overlay holding a .modal-shell
// with role="dialog" or "alertdialog"). While one is open the rest of the
// page is inert, Tab and Shift+Tab cycle inside it, Escape closes it, and
// closing returns focus to what had it when the dialog opened. Dialogs
// stack: a confirmation opened from the settings closes back to them.

const open = []; // { overlay, opener, onEscape }

const FOCUSABLE = 'button:not([disabled]), [href], input:not([disabled]), select:not([disabled]), ' +
  'textarea:not([disabled]), summary, [tabindex]:not([tabindex="-1"])';

function focusables(overlay) {
  return Array.from(overlay.querySelectorAll(FOCUSABLE))
    .filter((el) => el.getClientRects().length > 0 && !el.closest('[inert]') &&
      // the body of a closed <details> still has boxes but is not reachable
      !(el.tagName !== 'SUMMARY' && el.parentElement?.closest('details:not([open])')));
}

// Stays live under a dialog: the messages and the window's own controls.
const KEEP_LIVE = new Set(['toast-container', 'win-controls', 'drag-strip']);

// Everything else in <body> but the top dialog is inert.
function applyInert() {
  const top = open[open.length - 1]?.overlay || null;
  for (const el of Array.from(document.body.children)) {
    if (el.tagName === 'SCRIPT' || el.tagName === 'STYLE' || KEEP_LIVE.has(el.id)) continue;
    const inert = !!top && el !== top;
    if (inert) el.setAttribute('inert', '');
    else el.removeAttribute('inert');
  }
}

function onKeydown(e) {
  const entry = open[open.length - 1];
  if (!entry || !entry.overlay.contains(e.target)) return;
  if (e.key === 'Escape') {
    e.preventDefault();
    entry.onEscape();
  } else if (e.key === 'Tab') {
    const list = focusables(entry.overlay);
    if (!list.length) { e.preventDefault(); return; }
    const first = list[0];
    const last = list[list.length - 1];
    if (e.shiftKey && (document.activeElement === first || !entry.overlay.contains(document.activeElement))) {
      e.preventDefault();
      last.focus();
    } else if (!e.shiftKey && document.activeElement === last) {
      e.preventDefault();
      first.focus();
    }
  }
}

// Focus that still gets out (a click on the window controls, say, then Tab)
// is brought back to the top dialog.
function onFocusIn(e) {
  const entry = open[open.length - 1];
  if (!entry || entry.overlay.contains(e.target)) return;
  if (e.target.closest?.('#win-controls, #toast-container')) return;
  focusables(entry.overlay)[0]?.focus();
}

// Shows `overlay` as a modal. onEscape runs for Escape (normally the same
// close the dialog's own button does); `focus` is the element to start on
// (else the first control).
export function openDialog(overlay, { onEscape, focus } = {}) {
  if (!overlay) return;
  const already = open.findIndex((x) => x.overlay === overlay);
  const opener = already >= 0 ? open[already].opener : document.activeElement;
  if (already >= 0) open.splice(already, 1);
  open.push({ overlay, opener, onEscape: onEscape || (() => closeDialog(overlay)) });
  if (!overlay.dataset.dialogWired) {
    overlay.dataset.dialogWired = '1';
    overlay.addEventListener('keydown', onKeydown);
  }
  overlay.style.display = 'flex';
  applyInert();
  document.removeEventListener('focusin', onFocusIn);
  document.addEventListener('focusin', onFocusIn);
  const target = focus || focusables(overlay)[0] || overlay.querySelector('[role="dialog"],[role="alertdialog"]');
  if (target) {
    if (!target.matches(FOCUSABLE) && !target.hasAttribute('tabindex')) target.tabIndex = -1;
    target.focus();
  }
}

// Hides `overlay` and gives focus back to its opener when that is still
// on the page (else to the dialog below, if any).
export function closeDialog(overlay) {
  if (!overlay) return;
  overlay.style.display = 'none';
  const i = open.findIndex((x) => x.overlay === overlay);
  if (i < 0) return;
  const [entry] = open.splice(i, 1);
  applyInert();
  if (!open.length) document.removeEventListener('focusin', onFocusIn);
  const back = entry.opener;
  if (back && back.isConnected && back !== document.body && typeof back.focus === 'function') back.focus();
  else if (open.length) focusables(open[open.length - 1].overlay)[0]?.focus();
}

export function isDialogOpen(overlay) {
  return open.some((x) => x.overlay === overlay);
}
