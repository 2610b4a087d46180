// Text placed into generated markup goes through escapeHtml. Falsy values
// (undefined, null, '', false, 0) give the empty text. The apostrophe is left
// as it is, so escaped text is only safe inside double-quoted attributes and
// element content — never inside a script string.
const NEEDS_ESCAPE = /[&<>"]/;

export function escapeHtml(s) {
  if (!s) return '';
  const text = String(s);
  if (!NEEDS_ESCAPE.test(text)) return text; // most texts: nothing to replace
  return text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}
