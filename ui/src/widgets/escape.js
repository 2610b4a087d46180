// Text placed into generated markup goes through escapeHtml. Falsy values
// (undefined, null, '', false, 0) give the empty text. The apostrophe is left
// as it is, so escaped text is only safe inside double-quoted attributes and
// element content — never inside a script string.
export function escapeHtml(s) {
  if (!s) return '';
  return String(s)
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}
