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
