// The style sheet's font stacks name Windows' and macOS's own families
// ("Segoe UI", "Yu Mincho" ...) beside the faces the page carries, each
// through a custom property of its own (--sys-*). For a family it does not
// find, the engine searches the system's font list again at every size and
// weight in use, all before the first frame of a view. With the host's word
// on which of them are installed, an absent one is replaced by a carried
// family that its stacks reach before it or right after it, so what is
// drawn stays the same. In a plain browser the stacks stay as written.
import { vlBridgeFontFamilies } from '../state/bridge.js';

export const SYSTEM_FAMILIES = {
  '--sys-segoe-ui': 'Segoe UI',
  '--sys-inter': 'Inter',
  '--sys-tahoma': 'Tahoma',
  '--sys-yu-mincho': 'Yu Mincho',
  '--sys-hiragino-mincho': 'Hiragino Mincho ProN',
};

export const STAND_IN_FAMILY = 'Vazirmatn';

// Asks the host which of the system families are installed and puts the
// stand-in in place of the others. Resolves once done, or at once with no
// host to ask.
export async function fitFontStacks(root = document.documentElement) {
  const installed = await vlBridgeFontFamilies(Object.values(SYSTEM_FAMILIES));
  if (!installed) return;
  const present = new Set(installed.map((f) => f.toLowerCase()));
  for (const [prop, family] of Object.entries(SYSTEM_FAMILIES)) {
    if (!present.has(family.toLowerCase())) root.style.setProperty(prop, `"${STAND_IN_FAMILY}"`);
  }
}
