// Prints the radial gradient that draws a soft glow: a disc of one colour
// blurred with a Gaussian of the given standard deviation, the look of
// `filter: blur(σ)` on a round element, for a fraction of the cost (the
// engine shades the gradient's pixels once instead of blurring a surface
// three σ wider than the disc on every side).
//   node tools/glow-stops.mjs RADIUS SIGMA COLOUR PERCENT
//   e.g. node tools/glow-stops.mjs 120 60 --primary 18
// The gradient's element is the disc's box grown by 3σ on every side (the
// blur's reach); its stops every 15 px follow the blurred disc's opacity,
// close enough that no stop's straight line between them is one level of
// 8-bit colour off.

// Share of a Gaussian of deviation `s` centred at distance `r` from the
// centre of a disc of radius `R` that falls inside the disc:
//   ∫₀ᴿ ρ/s² · exp(-(ρ² + r²) / 2s²) · I₀(rρ / s²) dρ
export function blurredDisc(r, R, s, steps = 400) {
  const h = R / steps;
  let sum = 0;
  for (let i = 0; i < steps; i++) {
    const rho = (i + 0.5) * h;
    sum += (rho / (s * s)) * scaledBesselI0(r * rho / (s * s), (rho - r) ** 2 / (2 * s * s)) * h;
  }
  return sum;
}

// exp(-(ρ² + r²)/2s²) · I₀(x) with x = rρ/s², written as
// exp(-(ρ - r)²/2s²) · e^(-x) I₀(x) (`e` is the first exponent) so that
// neither factor overflows.
function scaledBesselI0(x, e) {
  let term = 1;
  let i0 = 1;
  if (x < 30) {
    for (let k = 1; k < 80; k++) {
      term *= (x / 2) ** 2 / (k * k);
      i0 += term;
    }
    return Math.exp(-e - x) * i0;
  }
  return Math.exp(-e) / Math.sqrt(2 * Math.PI * x) * (1 + 1 / (8 * x));
}

export function glowGradient(R, s, colour, percent, step = 15) {
  const reach = R + 3 * s;
  const stops = [];
  for (let r = 0; r <= reach; r += step) {
    const share = blurredDisc(r, R, s);
    stops.push(`color-mix(in srgb, var(${colour}) ${(percent * share).toFixed(2)}%, transparent) ${((100 * r) / reach).toFixed(1)}%`);
  }
  return { size: 2 * reach, inset: -3 * s, css: `radial-gradient(circle closest-side, ${stops.join(', ')})` };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [R, s, colour, percent] = process.argv.slice(2);
  if (!colour) {
    console.error('usage: node tools/glow-stops.mjs RADIUS SIGMA COLOUR PERCENT');
    process.exit(2);
  }
  const g = glowGradient(Number(R), Number(s), colour, Number(percent));
  console.log(`/* ${2 * Number(R)} px disc, blur ${s} px: a box ${g.size} px wide, ${g.inset} px further out */`);
  console.log(`background: ${g.css};`);
}
