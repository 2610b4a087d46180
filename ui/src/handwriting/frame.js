// Painting a stroke-region frame into RGBA pixel data. Pure.

// Regions before `stroke` are painted whole in doneColor, region `stroke`
// partly (its first k pixels, k = max(1, floor(progress * total)), capped at
// total) in activeColor; colours are [r, g, b] and painted fully opaque,
// hard-edged. `data` must start fully transparent. Returns the frontier pixel
// (the last painted pixel of the active region) when the active region is
// partly revealed (0 < progress < 1) and painted something, else -1.
export function paintStrokeFrame(data, regions, stroke, progress, doneColor, activeColor) {
  let frontier = -1;
  const last = Math.min(stroke, regions.length - 1);
  for (let i = 0; i <= last; i++) {
    const region = regions[i];
    const fraction = i < stroke ? 1 : progress;
    if (!(fraction > 0)) continue;
    const total = region.total;
    if (total <= 0) continue;
    const k = Math.min(total, Math.max(1, Math.floor(fraction * total)));
    const c = i < stroke ? doneColor : activeColor;
    const r = c[0], g = c[1], b = c[2];
    const px = region.pixels;
    for (let j = 0; j < k; j++) {
      const o = px[j] * 4;
      data[o] = r; data[o + 1] = g; data[o + 2] = b; data[o + 3] = 255;
    }
    if (i === stroke && progress > 0 && progress < 1) frontier = px[k - 1];
  }
  return frontier;
}
