// Views build their markup afresh from the state on every render; when it
// comes out exactly as what the element already shows, the element is left
// as it is: parsing, styling, laying out and shaping a page of Persian text
// again to show the same thing costs more than a frame.

// Puts `html` into `el` unless `el` holds exactly that markup, as last put
// there by this function. Returns whether the markup was replaced (and its
// handlers need binding).
export function replaceHtml(el, html) {
  if (el.__html === html && el.firstChild) return false;
  el.innerHTML = html;
  el.__html = html;
  return true;
}

// A list or column shared by views is rebuilt only when what it was built
// for changed: after a build, keepColumn(column, parts) remembers its first
// element and the parts (script, language, mode, category, the course data
// ...); columnIsCurrent
// tells whether the column still holds that element (no other view has
// written into it since) and was built for the same parts, compared one by
// one with ===.
const builtColumns = new WeakMap();

export function keepColumn(column, parts) {
  builtColumns.set(column, { root: column.firstElementChild, parts });
}

export function columnIsCurrent(column, parts) {
  const b = builtColumns.get(column);
  return !!b && !!b.root && b.root.parentNode === column &&
    b.parts.length === parts.length && b.parts.every((v, i) => v === parts[i]);
}
