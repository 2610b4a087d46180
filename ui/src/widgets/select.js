import { escapeHtml } from './escape.js';

// Fixed-position dropdown menus (.fixed-dropdown-menu) and the themed select
// built on them. A menu is placed under its button when it opens and does
// not follow the button afterwards.
//
// Every menu of the page is a listbox wired by wireListbox(): its button
// opens it with a click, Enter, Space or ArrowDown/ArrowUp, and focus moves
// onto the current entry. Inside, the arrows and Home/End move, typed letters
// jump to the next entry starting with them, Enter or Space chooses (the
// entry's own click handler runs) and Escape or Tab closes; focus returns
// to the button.

export function positionDropdown(btn, menu) {
  if (!btn || !menu) return;
  const r = btn.getBoundingClientRect();
  menu.style.position = 'fixed';
  menu.style.top = `${r.bottom + 6}px`;
  menu.style.left = `${r.left}px`;
  menu.style.minWidth = `${r.width}px`;
}

function isShown(menu) {
  return menu.style.display === 'block';
}

function buttonOf(menu) {
  return menu.id ? document.querySelector(`[aria-controls="${CSS.escape(menu.id)}"]`) : null;
}

function setShown(menu, shown) {
  menu.style.display = shown ? 'block' : 'none';
  buttonOf(menu)?.setAttribute('aria-expanded', shown ? 'true' : 'false');
}

export function hideAllMenus(except) {
  document.querySelectorAll('.fixed-dropdown-menu').forEach((m) => {
    if (m !== except && isShown(m)) setShown(m, false);
  });
}

function options(menu) {
  return Array.from(menu.querySelectorAll('.dd-item'));
}

// Gives the entries their roles; the one marked .active is the selected one.
// Menus rebuild their entries, so this runs again each time one opens.
function markOptions(menu) {
  for (const item of options(menu)) {
    item.tabIndex = -1;
    item.setAttribute('role', 'option');
    item.setAttribute('aria-selected', item.classList.contains('active') ? 'true' : 'false');
  }
}

function focusCurrent(menu, last = false) {
  const list = options(menu);
  const target = list.find((x) => x.classList.contains('active')) || (last ? list[list.length - 1] : list[0]);
  target?.focus();
}

// Opens or closes menuId under btnId for a click event. The click stops
// here, so the page-wide closer never sees the click that opens a menu.
export function toggleFixedMenu(event, menuId, btnId) {
  if (event) event.stopPropagation();
  const menu = document.getElementById(menuId);
  const btn = document.getElementById(btnId);
  if (!menu) return;
  hideAllMenus(menu);
  if (isShown(menu)) {
    setShown(menu, false);
  } else {
    markOptions(menu);
    positionDropdown(btn, menu);
    setShown(menu, true);
    focusCurrent(menu);
  }
}

// Page-wide closer: every click hides each open menu that does not contain
// the click target.
let closerInstalled = false;
export function installMenuCloser() {
  if (closerInstalled) return;
  closerInstalled = true;
  document.addEventListener('click', (e) => {
    document.querySelectorAll('.fixed-dropdown-menu').forEach((m) => {
      if (isShown(m) && !m.contains(e.target)) setShown(m, false);
    });
  });
}

const TYPE_AHEAD_MS = 700;

// Keyboard and roles for the menu `menu` opened by `btn` (which opens it on
// click through toggleFixedMenu). `label` names the list for assistive
// technology when no element does (labelledBy: ids of elements that do).
export function wireListbox(btn, menu, { label, labelledBy } = {}) {
  if (!btn || !menu || menu.dataset.listbox) return;
  menu.dataset.listbox = '1';
  btn.setAttribute('aria-haspopup', 'listbox');
  btn.setAttribute('aria-expanded', 'false');
  if (menu.id) btn.setAttribute('aria-controls', menu.id);
  menu.setAttribute('role', 'listbox');
  menu.tabIndex = -1;
  if (labelledBy) menu.setAttribute('aria-labelledby', labelledBy);
  else if (label) menu.setAttribute('aria-label', label);
  markOptions(menu);

  // Letters typed to find an entry; a closed menu forgets them.
  let typed = '';
  let typedAt = 0;
  const close = () => { setShown(menu, false); typed = ''; btn.focus(); };
  btn.addEventListener('keydown', (e) => {
    if ((e.key === 'ArrowDown' || e.key === 'ArrowUp') && !isShown(menu)) {
      e.preventDefault();
      btn.click();
      if (e.key === 'ArrowUp' && !options(menu).some((x) => x.classList.contains('active'))) focusCurrent(menu, true);
    }
  });

  menu.addEventListener('keydown', (e) => {
    const list = options(menu);
    const i = list.indexOf(document.activeElement);
    let next = -1;
    if (e.key === 'ArrowDown') next = i < 0 ? 0 : Math.min(list.length - 1, i + 1);
    else if (e.key === 'ArrowUp') next = i < 0 ? list.length - 1 : Math.max(0, i - 1);
    else if (e.key === 'Home') next = 0;
    else if (e.key === 'End') next = list.length - 1;
    else if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      if (i >= 0) {
        list[i].click();
        // The entry's handler may rebuild the page; the button stays the
        // place to come back to when it is still there.
        if (btn.isConnected && (!document.activeElement || document.activeElement === document.body || menu.contains(document.activeElement))) btn.focus();
      }
      return;
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation(); // closes the menu, not the dialog around it
      close();
      return;
    } else if (e.key === 'Tab') {
      // Focus goes back to the button first, so Tab continues from there.
      close();
      return;
    } else if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
      const now = Date.now();
      typed = now - typedAt > TYPE_AHEAD_MS ? e.key : typed + e.key;
      typedAt = now;
      // One letter pressed again and again steps through the entries
      // starting with it.
      const same = [...typed].every((c) => c === typed[0]);
      const needle = (same ? typed[0] : typed).toLocaleLowerCase();
      const texts = list.map((x) => x.textContent.trim().toLocaleLowerCase());
      // Words inside an entry count as well ("Forest" in "جنگل Forest").
      const hit = (t) => t.startsWith(needle) || t.split(/\s+/).some((w) => w.startsWith(needle));
      const from = same ? i + 1 : Math.max(i, 0);
      for (let k = 0; k < list.length; k++) {
        const j = (from + k) % list.length;
        if (hit(texts[j])) { next = j; break; }
      }
      if (next < 0) return;
    } else return;
    e.preventDefault();
    list[next]?.focus();
  });
  // Focus leaving the menu for anywhere but its button closes it.
  menu.addEventListener('focusout', (e) => {
    const to = e.relatedTarget;
    if (!isShown(menu) || !to || menu.contains(to) || to === btn) return;
    setShown(menu, false);
  });
}

// Markup of a dropdown button's label: text span plus chevron.
export function dropdownLabelHtml(innerHtml) {
  return `<span class="label"><span class="text">${innerHtml}</span></span><span class="chev" aria-hidden="true">▾</span>`;
}

// config: { id, value, options: [{ value, label }], onchange, label }.
// Values compare by strict equality (a number never equals its text).
// `label` names the list (the button itself shows the current entry).
export function buildCustomSelect(host, config) {
  if (!host) return;
  const cfg = config || {};
  const options = Array.isArray(cfg.options) ? cfg.options : [];
  const id = cfg.id || 'custom-select';
  const current = options.find((o) => o.value === cfg.value) || options[0];
  const btnId = `${id}-btn`;
  const menuId = `${id}-menu`;
  const name = cfg.label ? ` aria-label="${escapeHtml(cfg.label)}"` : '';
  host.innerHTML =
    `<button type="button" class="ghost custom-dropdown-btn" id="${escapeHtml(btnId)}">` +
    dropdownLabelHtml(escapeHtml(current ? current.label : '')) + '</button>' +
    `<div class="fixed-dropdown-menu custom-scroll" id="${escapeHtml(menuId)}"${name}></div>`;
  const btn = host.querySelector('.custom-dropdown-btn');
  const menu = host.querySelector('.fixed-dropdown-menu');
  options.forEach((opt) => {
    const item = document.createElement('div');
    item.className = opt.value === cfg.value ? 'dd-item active' : 'dd-item';
    item.innerHTML = `<span class="text">${escapeHtml(opt.label)}</span>`;
    item.addEventListener('click', () => {
      const text = btn.querySelector('.text');
      if (text) text.textContent = opt.label == null ? '' : String(opt.label);
      menu.querySelectorAll('.dd-item').forEach((x) => x.classList.remove('active'));
      item.classList.add('active');
      setShown(menu, false);
      if (typeof cfg.onchange === 'function') cfg.onchange(opt.value);
    });
    menu.appendChild(item);
  });
  btn.addEventListener('click', (e) => toggleFixedMenu(e, menuId, btnId));
  wireListbox(btn, menu, { label: cfg.label });
}
