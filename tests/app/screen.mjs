// Pixels of a real window on the test display: xwd (Debian's x11-apps) dumps
// the screen, which is read as RGBA and cut to the window (the window's own
// dump lacks what the web view composites over it); PNG files are written
// for people to look at.
import { execFileSync } from 'node:child_process';
import { writeFileSync, mkdirSync } from 'node:fs';
import { dirname } from 'node:path';
import { deflateSync, inflateSync, crc32 } from 'node:zlib';

// { width, height, data: RGBA bytes } of what the screen shows of a window
// ({ x, y, width, height } on the screen, as findWindow gives it).
export function grabWindow(win) {
  const screen = grabScreen();
  const data = Buffer.alloc(win.width * win.height * 4);
  for (let y = 0; y < win.height; y++) {
    const from = ((win.y + y) * screen.width + win.x) * 4;
    screen.data.copy(data, y * win.width * 4, from, from + win.width * 4);
  }
  return { width: win.width, height: win.height, data };
}

export function grabScreen() {
  const buf = execFileSync('xwd', ['-silent', '-root'], { maxBuffer: 64 * 1024 * 1024 });
  const u32 = (i) => buf.readUInt32BE(i * 4);
  const headerSize = u32(0);
  const width = u32(4);
  const height = u32(5);
  const byteOrder = u32(7);          // 0: least significant byte first
  const bitsPerPixel = u32(11);
  const bytesPerLine = u32(12);
  const masks = [u32(14), u32(15), u32(16)];
  const ncolors = u32(19);
  if (bitsPerPixel !== 32 && bitsPerPixel !== 24) throw new Error(`xwd: ${bitsPerPixel} bits per pixel`);
  const start = headerSize + ncolors * 12;
  const shift = (m) => 31 - Math.clz32(m & -m);
  const [rs, gs, bs] = masks.map(shift);
  const step = bitsPerPixel / 8;
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const o = start + y * bytesPerLine + x * step;
      let v = 0;
      for (let k = 0; k < step; k++) v |= buf[o + k] << (8 * (byteOrder === 0 ? k : step - 1 - k));
      const d = (y * width + x) * 4;
      data[d] = (v >>> rs) & 255;
      data[d + 1] = (v >>> gs) & 255;
      data[d + 2] = (v >>> bs) & 255;
      data[d + 3] = 255;
    }
  }
  return { width, height, data };
}

export function savePng(file, { width, height, data }) {
  const chunk = (type, body) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(body.length);
    const tb = Buffer.concat([Buffer.from(type, 'latin1'), body]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(tb) >>> 0);
    return Buffer.concat([len, tb, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) data.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', ihdr), chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0)),
  ]));
}

// { width, height, data: RGBA } of an 8-bit, non-interlaced RGB or RGBA PNG
// (what Chromium's screenshots are).
export function readPng(png) {
  let o = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (o < png.length) {
    const len = png.readUInt32BE(o);
    const type = png.toString('latin1', o + 4, o + 8);
    const body = png.subarray(o + 8, o + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('PNG: only 8-bit non-interlaced images');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`PNG: colour type ${body[9]}`);
    } else if (type === 'IDAT') idat.push(body);
    o += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const cur = Buffer.alloc(stride);
  const prev = Buffer.alloc(stride);
  const data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      const d = (y * width + x) * 4;
      data[d] = cur[x * channels];
      data[d + 1] = cur[x * channels + 1];
      data[d + 2] = cur[x * channels + 2];
      data[d + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
    cur.copy(prev);
  }
  return { width, height, data };
}

// Mean absolute difference of the grey levels of two images over a rectangle
// {x, y, w, h} of `a`, with `b` shifted by (dx, dy); the best over shifts of up
// to `slack.x` and `slack.y` pixels, so small layout differences between two
// engines do not count.
export function regionDiff(a, b, r, slack = { x: 2, y: 2 }) {
  const grey = (img, x, y) => {
    const i = (y * img.width + x) * 4;
    return 0.3 * img.data[i] + 0.59 * img.data[i + 1] + 0.11 * img.data[i + 2];
  };
  let best = Infinity;
  for (let dy = -slack.y; dy <= slack.y; dy++) {
    for (let dx = -slack.x; dx <= slack.x; dx++) {
      if (r.x + dx < 0 || r.y + dy < 0 || r.x + r.w + dx > b.width || r.y + r.h + dy > b.height) continue;
      let sum = 0;
      for (let y = r.y; y < r.y + r.h; y++) {
        for (let x = r.x; x < r.x + r.w; x++) sum += Math.abs(grey(a, x, y) - grey(b, x + dx, y + dy));
      }
      best = Math.min(best, sum / (r.w * r.h));
    }
  }
  return best;
}
