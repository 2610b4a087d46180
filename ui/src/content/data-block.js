// Course data carried in the document as inert JSON blocks
// (<script type="application/json" id="vl-data-NAME">), parsed when first
// asked for and then kept.
const parsed = new Map();

export function readDataBlock(name) {
  if (!parsed.has(name)) {
    const el = document.getElementById(`vl-data-${name}`);
    if (!el) throw new Error(`the document lacks the data block ${name}`);
    // The last blocks are still being read while start-up begins.
    if (document.readyState === 'loading' && !el.nextSibling) throw new Error(`the data block ${name} is not read in yet`);
    parsed.set(name, JSON.parse(el.textContent));
    el.remove(); // its text is not needed again
  }
  return parsed.get(name);
}
