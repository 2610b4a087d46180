// Roving focus over a grid of buttons: the grid is one Tab stop (the current
// item, else the first), and the arrow keys move between its items by where
// they are drawn, so ArrowRight goes to the item on the right whatever the
// writing direction (in a right-to-left grid that is the previous one).
// Home and End go to the first and last item. The container's content may
// be rebuilt at any time; the tab stop is put back after each rebuild.

const CURRENT = '.active, [aria-pressed="true"], [aria-current]';

function shownItems(container, selector) {
  return Array.from(container.querySelectorAll(selector)).filter((el) => el.getClientRects().length > 0);
}

function centre(el) {
  const r = el.getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2, h: r.height };
}

// The item next to `from` in the direction of `key`, or null.
export function neighbour(items, from, key) {
  const c = centre(from);
  let best = null;
  let bestScore = Infinity;
  for (const it of items) {
    if (it === from) continue;
    const p = centre(it);
    const dx = p.x - c.x;
    const dy = p.y - c.y;
    const sameRow = Math.abs(dy) < c.h / 2;
    let score = Infinity;
    if (key === 'ArrowRight' && sameRow && dx > 1) score = dx;
    else if (key === 'ArrowLeft' && sameRow && dx < -1) score = -dx;
    else if (key === 'ArrowDown' && dy > c.h / 2) score = dy * 1000 + Math.abs(dx);
    else if (key === 'ArrowUp' && dy < -c.h / 2) score = -dy * 1000 + Math.abs(dx);
    if (score < bestScore) { bestScore = score; best = it; }
  }
  return best;
}

function setStop(items, stop) {
  for (const it of items) it.tabIndex = it === stop ? 0 : -1;
}

export function installRovingGrid(container, selector) {
  if (!container || container.__roving) return;
  container.__roving = true;
  const all = () => Array.from(container.querySelectorAll(selector));
  const restop = () => {
    const items = all();
    if (!items.length) return;
    const focusedItem = items.find((it) => it === document.activeElement);
    setStop(items, focusedItem || items.find((it) => it.matches(CURRENT)) || items[0]);
  };
  restop();
  new MutationObserver(restop).observe(container, { childList: true, subtree: true });
  container.addEventListener('focusin', (e) => {
    const item = e.target.closest?.(selector);
    if (item && container.contains(item)) setStop(all(), item);
  });
  container.addEventListener('keydown', (e) => {
    // an inner grid with its own roving focus has handled the key already
    if (e.defaultPrevented || e.altKey || e.ctrlKey || e.metaKey) return;
    const item = e.target.closest?.(selector);
    if (!item || item !== e.target) return;
    const items = shownItems(container, selector);
    let next = null;
    if (e.key === 'Home') next = items[0];
    else if (e.key === 'End') next = items[items.length - 1];
    else if (e.key.startsWith('Arrow')) next = neighbour(items, item, e.key);
    else return;
    e.preventDefault();
    if (next) {
      setStop(all(), next);
      next.focus();
      next.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    }
  });
}
