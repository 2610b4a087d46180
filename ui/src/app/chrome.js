// Page side of the frameless window: the drag strip, the three caption
// buttons and dragging the window by empty parts of the top bar.
import {
  vlBridgeWinDrag, vlBridgeWinMinimize, vlBridgeWinMaximize, vlBridgeWinClose, vlBridgeCaptionFont,
} from '../state/bridge.js';

export const GLYPH_MAXIMIZE = '\uE922';
export const GLYPH_RESTORE = '\uE923';

// Elements inside the top bar that keep their own behaviour on a press.
const NO_DRAG = 'button, input, select, textarea, a, .tab-strip, .topbar-actions, .brand';

let wired = false;

// The caption glyphs come from the Windows icon fonts. Where neither is
// installed the glyphs would show as empty boxes; the style sheet then draws
// the buttons itself (class no-caption-font on the root element, which the
// document starts with). In a plain browser the page measures the glyphs.
export function captionFontAvailable() {
  const ctx = document.createElement('canvas').getContext('2d');
  if (!ctx) return true;
  const probe = '\uE921\uE922\uE923\uE8BB';
  ctx.font = '10px "Segoe Fluent Icons", "Segoe MDL2 Assets", monospace';
  const withIcons = ctx.measureText(probe).width;
  ctx.font = '10px monospace';
  return withIcons !== ctx.measureText(probe).width;
}

export function bindWindowChrome() {
  if (wired) return;
  wired = true;
  // The host knows which fonts the system has; a measure in the web view
  // would search every installed font for the icon glyphs (tens of
  // milliseconds before the first frame).
  const root = document.documentElement;
  vlBridgeCaptionFont().then((has) => {
    if (has ?? captionFontAvailable()) root.classList.remove('no-caption-font');
  });
  const strip = document.getElementById('drag-strip');
  if (strip) {
    strip.addEventListener('mousedown', (e) => { if (e.button === 0) vlBridgeWinDrag(); });
    strip.addEventListener('dblclick', () => vlBridgeWinMaximize(() => {}));
  }
  document.getElementById('tb-min')?.addEventListener('click', () => vlBridgeWinMinimize());
  const max = document.getElementById('tb-max');
  max?.addEventListener('click', () => vlBridgeWinMaximize((reply) => {
    const maximized = reply === 'maximized';
    max.textContent = maximized ? GLYPH_RESTORE : GLYPH_MAXIMIZE;
    max.dataset.state = maximized ? 'maximized' : 'restored';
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
