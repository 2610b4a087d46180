import { escapeHtml } from './escape.js';

// Fixed-position dropdown menus (.fixed-dropdown-menu) and the themed select
// built on them. A menu is placed under its button when it opens and does
// not follow the button afterwards.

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

export function hideAllMenus(except) {
  document.querySelectorAll('.fixed-dropdown-menu').forEach((m) => {
    if (m !== except) m.style.display = 'none';
  });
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
    menu.style.display = 'none';
  } else {
    positionDropdown(btn, menu);
    menu.style.display = 'block';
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
      if (isShown(m) && !m.contains(e.target)) m.style.display = 'none';
    });
  });
}

// Markup of a dropdown button's label: text span plus chevron.
export function dropdownLabelHtml(innerHtml) {
  return `<span class="label"><span class="text">${innerHtml}</span></span><span class="chev">▾</span>`;
}

// config: { id, value, options: [{ value, label }], onchange }.
// Values compare by strict equality (a number never equals its text).
export function buildCustomSelect(host, config) {
  if (!host) return;
  const cfg = config || {};
  const options = Array.isArray(cfg.options) ? cfg.options : [];
  const id = cfg.id || 'custom-select';
  const current = options.find((o) => o.value === cfg.value) || options[0];
  const btnId = `${id}-btn`;
  const menuId = `${id}-menu`;
  host.innerHTML =
    `<button type="button" class="ghost custom-dropdown-btn" id="${escapeHtml(btnId)}">` +
    dropdownLabelHtml(escapeHtml(current ? current.label : '')) + '</button>' +
    `<div class="fixed-dropdown-menu custom-scroll" id="${escapeHtml(menuId)}"></div>`;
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
      menu.style.display = 'none';
      if (typeof cfg.onchange === 'function') cfg.onchange(opt.value);
    });
    menu.appendChild(item);
  });
  btn.addEventListener('click', (e) => toggleFixedMenu(e, menuId, btnId));
}
