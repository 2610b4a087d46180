// Course data carried in the document as inert JSON blocks
// (<script type="application/json" id="vl-data-NAME">), parsed when first
// asked for and then kept. In the app's document the blocks of the data
// read on first use are empty and name a file beside the document instead
// (data-src), which the host serves from the executable: it is read then,
// at once, as the block's text would have been.
const parsed = new Map();

export function readDataBlock(name) {
  if (!parsed.has(name)) {
    const el = document.getElementById(`vl-data-${name}`);
    if (!el) throw new Error(`the document lacks the data block ${name}`);
    // The last blocks are still being read while start-up begins.
    if (document.readyState === 'loading' && !el.nextSibling) throw new Error(`the data block ${name} is not read in yet`);
    const src = el.getAttribute('data-src');
    parsed.set(name, JSON.parse(src ? readFileNow(src) : el.textContent));
    el.remove(); // its text is not needed again
  }
  return parsed.get(name);
}

// The text of a file beside the document. Readers of the data expect it at
// once, and the file comes from the host's memory, so the request is made
// synchronously.
function readFileNow(src) {
  const xhr = new XMLHttpRequest();
  xhr.open('GET', src, false);
  xhr.overrideMimeType('application/json; charset=utf-8');
  xhr.send();
  // The app's scheme answers without an HTTP status.
  if ((xhr.status !== 0 && xhr.status !== 200) || !xhr.responseText) {
    throw new Error(`the data file ${src} could not be read (status ${xhr.status})`);
  }
  return xhr.responseText;
}
