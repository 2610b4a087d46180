// Polylines: lengths, points along them, resampling, distances, and SVG
// path data flattened into polylines. Points are [x, y] pairs. Pure.

// [x0, y0, x1, y1, ...] -> [[x0, y0], [x1, y1], ...]
export function pairs(flat) {
  const out = [];
  for (let i = 0; i + 1 < flat.length; i += 2) out.push([flat[i], flat[i + 1]]);
  return out;
}

// Cumulative length at each point: [0, |p1 - p0|, ...].
export function cumulative(points) {
  const cum = new Float64Array(points.length);
  for (let i = 1; i < points.length; i++) {
    cum[i] = cum[i - 1] + Math.hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]);
  }
  return cum;
}

export function polylineLength(points) {
  let n = 0;
  for (let i = 1; i < points.length; i++) n += Math.hypot(points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1]);
  return n;
}

// Segment index k and fraction f such that length s lies on points k..k+1.
export function locate(cum, s) {
  const last = cum.length - 1;
  if (last <= 0 || s <= 0) return { k: 0, f: 0 };
  if (s >= cum[last]) return { k: Math.max(0, last - 1), f: 1 };
  let lo = 0, hi = last;
  while (hi - lo > 1) {
    const mid = (lo + hi) >> 1;
    if (cum[mid] <= s) lo = mid; else hi = mid;
  }
  const seg = cum[lo + 1] - cum[lo];
  return { k: lo, f: seg > 0 ? (s - cum[lo]) / seg : 0 };
}

export function lerpPoint(a, b, f) {
  return [a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f];
}

// The point at length s along the polyline.
export function pointAtLength(points, cum, s) {
  if (points.length === 1) return points[0];
  const { k, f } = locate(cum, s);
  return lerpPoint(points[k], points[k + 1], f);
}

// n points evenly spaced by length, first and last included (n >= 2). A
// polyline of no length gives n copies of its first point.
export function resample(points, n) {
  const cum = cumulative(points);
  const L = cum[cum.length - 1];
  const out = new Array(n);
  for (let i = 0; i < n; i++) out[i] = pointAtLength(points, cum, (L * i) / (n - 1));
  return out;
}

export function distToSegment(p, a, b) {
  const dx = b[0] - a[0], dy = b[1] - a[1];
  const len2 = dx * dx + dy * dy;
  let t = len2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2 : 0;
  if (t < 0) t = 0; else if (t > 1) t = 1;
  return Math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy));
}

export function distToPolyline(p, points) {
  if (points.length === 1) return Math.hypot(p[0] - points[0][0], p[1] - points[0][1]);
  let best = Infinity;
  for (let i = 1; i < points.length; i++) {
    const d = distToSegment(p, points[i - 1], points[i]);
    if (d < best) best = d;
  }
  return best;
}

// { x0, y0, x1, y1 } of the points.
export function bounds(points) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const [x, y] of points) {
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
  }
  return { x0, y0, x1, y1 };
}

// Gap between two boxes (0 when they touch or overlap).
export function boxGap(a, b) {
  const dx = Math.max(0, a.x0 - b.x1, b.x0 - a.x1);
  const dy = Math.max(0, a.y0 - b.y1, b.y0 - a.y1);
  return Math.hypot(dx, dy);
}

const CURVE_STEPS = 8;

// SVG path data (M, L, H, V, Q, C and Z, absolute or relative) as a list of
// polylines, one per subpath, curves cut into short straight pieces.
export function flattenPath(d) {
  const t = String(d).match(/[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:e-?\d+)?/g) || [];
  const ARITY = { M: 2, L: 2, H: 1, V: 1, Q: 4, C: 6, Z: 0 };
  const lines = [];
  let cur = null;
  let x = 0, y = 0, sx = 0, sy = 0;
  let i = 0, cmd = null;
  while (i < t.length) {
    if (/[A-Za-z]/.test(t[i])) cmd = t[i++];
    if (!cmd) break;
    const up = cmd.toUpperCase();
    if (!(up in ARITY)) break;
    const rel = cmd !== up;
    if (up === 'Z') {
      if (cur) cur.push([sx, sy]);
      x = sx; y = sy;
      cur = null;
      cmd = null;
      continue;
    }
    const a = t.slice(i, i + ARITY[up]).map(Number);
    if (a.length < ARITY[up] || a.some((v) => !Number.isFinite(v))) break;
    i += ARITY[up];
    const X = (v) => (rel ? x + v : v), Y = (v) => (rel ? y + v : v);
    if (up === 'M') {
      x = X(a[0]); y = Y(a[1]);
      sx = x; sy = y;
      cur = [[x, y]];
      lines.push(cur);
      cmd = rel ? 'l' : 'L';
      continue;
    }
    if (!cur) { cur = [[x, y]]; lines.push(cur); }
    if (up === 'L') { x = X(a[0]); y = Y(a[1]); cur.push([x, y]); }
    else if (up === 'H') { x = X(a[0]); cur.push([x, y]); }
    else if (up === 'V') { y = rel ? y + a[0] : a[0]; cur.push([x, y]); }
    else if (up === 'Q') {
      const c = [X(a[0]), Y(a[1])], e = [X(a[2]), Y(a[3])], s = [x, y];
      for (let k = 1; k <= CURVE_STEPS; k++) {
        const u = k / CURVE_STEPS, v = 1 - u;
        cur.push([v * v * s[0] + 2 * v * u * c[0] + u * u * e[0], v * v * s[1] + 2 * v * u * c[1] + u * u * e[1]]);
      }
      [x, y] = e;
    } else {
      const c1 = [X(a[0]), Y(a[1])], c2 = [X(a[2]), Y(a[3])], e = [X(a[4]), Y(a[5])], s = [x, y];
      for (let k = 1; k <= CURVE_STEPS; k++) {
        const u = k / CURVE_STEPS, v = 1 - u;
        const b0 = v * v * v, b1 = 3 * v * v * u, b2 = 3 * v * u * u, b3 = u * u * u;
        cur.push([b0 * s[0] + b1 * c1[0] + b2 * c2[0] + b3 * e[0], b0 * s[1] + b1 * c1[1] + b2 * c2[1] + b3 * e[1]]);
      }
      [x, y] = e;
    }
  }
  return lines;
}
