// Page side of the frameless window: the drag strip, the three caption
// buttons and dragging the window by empty parts of the top bar.
import { vlBridgeWinDrag, vlBridgeWinMinimize, vlBridgeWinMaximize, vlBridgeWinClose } from './bridge.js';

export const GLYPH_MAXIMIZE = '\uE922';
export const GLYPH_RESTORE = '\uE923';

// Elements inside the top bar that keep their own behaviour on a press.
const NO_DRAG = 'button, input, select, textarea, a, .tab-strip, .topbar-actions, .brand';

let wired = false;

export function bindWindowChrome() {
  if (wired) return;
  wired = true;
  const strip = document.getElementById('drag-strip');
  if (strip) {
    strip.addEventListener('mousedown', (e) => { if (e.button === 0) vlBridgeWinDrag(); });
    strip.addEventListener('dblclick', () => vlBridgeWinMaximize(() => {}));
  }
  document.getElementById('tb-min')?.addEventListener('click', () => vlBridgeWinMinimize());
  const max = document.getElementById('tb-max');
  max?.addEventListener('click', () => vlBridgeWinMaximize((reply) => {
    max.textContent = reply === 'maximized' ? GLYPH_RESTORE : GLYPH_MAXIMIZE;
  }));
  document.getElementById('tb-close')?.addEventListener('click', () => vlBridgeWinClose());

  document.addEventListener('mousedown', (e) => {
    if (e.button !== 0) return;
    const t = e.target;
    if (!(t instanceof Element)) return;
    if (!t.closest('.topbar') || t.closest(NO_DRAG)) return;
    vlBridgeWinDrag();
  });
}
