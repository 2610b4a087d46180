// The style sheet's font stacks against the page's fitting of them: every
// family a stack names is carried by the page, generic, or a system family
// behind a --sys-* property the page knows, and the stand-in that replaces
// an absent one changes nothing a stack draws.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { FONT_PLAN } from '../../ui/fonts.mjs';
import { SYSTEM_FAMILIES, STAND_IN_FAMILY } from '../../ui/src/app/font-stacks.js';

const css = readFileSync(new URL('../../ui/styles/palettes.css', import.meta.url), 'utf8');
const root = css.slice(css.indexOf(':root {'), css.indexOf('}', css.indexOf(':root {')));
const declared = Object.fromEntries([...root.matchAll(/(--(?:sys|font)-[a-z-]+):\s*([^;]+);/g)].map((m) => [m[1], m[2].trim()]));
const unquote = (s) => s.replace(/^"(.*)"$/, '$1');
const GENERIC = new Set(['serif', 'sans-serif', 'system-ui']);

test('the system families the page asks about are those the style sheet names', () => {
  const sys = Object.fromEntries(Object.entries(declared).filter(([k]) => k.startsWith('--sys-')).map(([k, v]) => [k, unquote(v)]));
  assert.deepEqual(sys, SYSTEM_FAMILIES);
});

test('every stack names carried, generic or --sys-* families, and the stand-in is reached before or right after each', () => {
  const carried = new Set(FONT_PLAN.map((f) => f.family));
  assert.ok(carried.has(STAND_IN_FAMILY));
  const stacks = Object.entries(declared).filter(([k]) => k.startsWith('--font-') && k !== '--font-caption');
  assert.equal(stacks.length, 5);
  for (const [name, value] of stacks) {
    const families = value.split(',').map((s) => s.trim());
    families.forEach((f, i) => {
      const sys = /^var\((--sys-[a-z-]+)\)$/.exec(f);
      if (!sys) {
        assert.ok(carried.has(unquote(f)) || GENERIC.has(f), `${name}: ${f}`);
        return;
      }
      assert.ok(sys[1] in SYSTEM_FAMILIES, `${name}: ${f}`);
      const before = families.slice(0, i).map(unquote);
      const next = families.slice(i + 1).find((g) => !g.startsWith('var(--sys-'));
      assert.ok(before.includes(STAND_IN_FAMILY) || unquote(next) === STAND_IN_FAMILY, `${name}: ${f}`);
    });
  }
});
