// Binary assets of the page (the fonts). The stand-alone document carries
// them inline as data URLs, so it opens from a file with nothing beside it.
// The app's document names them instead (assets/<hash>.<ext>, relative to the
// document) and the host serves them from one embedded pack through its own
// scheme: the document stays small, and the engine reads a face only when a
// character needs it.
import { createHash } from 'node:crypto';

const TYPES = { 'font/woff2': 'woff2', 'font/woff': 'woff' };
const DATA_URL = /url\(\s*(["']?)data:(font\/woff2?);base64,([A-Za-z0-9+/=]+)\1\s*\)/g;

// Replaces the font data URLs of a style sheet by asset addresses; returns the
// new sheet and the files ({ name, bytes }), each distinct file once.
export function externalizeDataUrls(css, dir = 'assets') {
  const files = new Map();
  const out = css.replace(DATA_URL, (_, quote, type, base64) => {
    const bytes = Buffer.from(base64, 'base64');
    const name = `${dir}/${createHash('sha256').update(bytes).digest('hex').slice(0, 16)}.${TYPES[type]}`;
    files.set(name, bytes);
    return `url(${name})`;
  });
  return { css: out, files: [...files].map(([name, bytes]) => ({ name, bytes })) };
}

// The pack the host reads (host/core/embedded.h): per file its name, a line
// feed, its size in decimal, a line feed, then its bytes.
export function packFiles(files) {
  const parts = [];
  for (const { name, bytes } of files) {
    if (/[\n\0]/.test(name)) throw new Error(`asset name with a line feed: ${name}`);
    parts.push(Buffer.from(`${name}\n${bytes.length}\n`), bytes);
  }
  return Buffer.concat(parts);
}

// Reads a pack back (for tests and tools): [{ name, bytes }].
export function unpackFiles(pack) {
  const files = [];
  let i = 0;
  while (i < pack.length) {
    const nl1 = pack.indexOf(10, i);
    const nl2 = pack.indexOf(10, nl1 + 1);
    if (nl1 < 0 || nl2 < 0) throw new Error('truncated pack');
    const name = pack.subarray(i, nl1).toString();
    const size = Number(pack.subarray(nl1 + 1, nl2).toString());
    const start = nl2 + 1;
    if (!Number.isInteger(size) || start + size > pack.length) throw new Error('truncated pack');
    files.push({ name, bytes: pack.subarray(start, start + size) });
    i = start + size;
  }
  return files;
}
