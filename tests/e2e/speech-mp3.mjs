// A short silent MP3 that real decoders accept: `frames` MPEG-1 Layer III
// frames (128 kbit/s, 44.1 kHz, mono, 417 bytes each) with empty side
// information, about 26 ms of silence per frame.
export function silentMp3(frames = 20) {
  const frame = Buffer.alloc(417);
  frame.set([0xff, 0xfb, 0x90, 0xc0]);
  return Buffer.concat(Array.from({ length: frames }, () => frame));
}
