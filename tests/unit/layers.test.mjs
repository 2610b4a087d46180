// The page script's layers, read from the bundler's metafile: every import
// between two folders of ui/src goes down the table below, and no module
// reaches itself through its imports. Data files (.json) are not modules of a
// layer and are left out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const root = fileURLToPath(new URL('../..', import.meta.url));
const src = join(root, 'ui', 'src');

// Folder -> the folders it may import, bottom to top. A folder of views/
// stands for itself; views/ alone means the files directly in it (home,
// guide and the builders the subject views share).
const BELOW_VIEWS = ['state', 'widgets', 'content', 'speech', 'handwriting'];
export const ALLOWED = {
  state: [],
  widgets: [],
  content: ['state'],
  speech: ['state', 'widgets'],
  handwriting: ['state', 'widgets', 'content'],
  views: BELOW_VIEWS,
  'views/kana': [...BELOW_VIEWS, 'views'],
  'views/vocab': [...BELOW_VIEWS, 'views'],
  'views/quiz': [...BELOW_VIEWS, 'views'],
  'views/review': [...BELOW_VIEWS, 'views'],
  'views/lessons': [...BELOW_VIEWS, 'views', 'views/quiz'],
  app: [...BELOW_VIEWS, 'views', 'views/kana', 'views/vocab', 'views/quiz', 'views/lessons', 'views/review'],
  '.': ['app', 'widgets', 'content', 'speech'], // main.js, the entry point
};

function folderOf(file) {
  const parts = relative(src, file).split('/');
  if (parts.length === 1) return '.';
  if (parts[0] === 'views' && parts.length > 2) return `views/${parts[1]}`;
  return parts[0];
}

function scripts(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? scripts(join(dir, e.name)) : e.name.endsWith('.js') ? [join(dir, e.name)] : []);
}

// file (absolute) -> the page modules it imports (absolute). Libraries from
// node_modules sit outside the layers: any layer may use them.
export async function importGraph(files) {
  const { metafile } = await esbuild.build({
    stdin: { contents: files.map((f) => `import ${JSON.stringify(f)};`).join('\n'), resolveDir: root },
    absWorkingDir: root, bundle: true, write: false, metafile: true, format: 'esm', logLevel: 'silent',
  });
  const graph = new Map();
  for (const [path, input] of Object.entries(metafile.inputs)) {
    if (!path.endsWith('.js') || path === '<stdin>' || path.startsWith('node_modules/')) continue;
    graph.set(join(root, path), input.imports
      .filter((i) => i.path.endsWith('.js') && !i.path.startsWith('node_modules/')).map((i) => join(root, i.path)));
  }
  return graph;
}

export function layerFaults(graph) {
  const faults = [];
  for (const [file, deps] of graph) {
    const from = folderOf(file);
    if (!ALLOWED[from]) { faults.push(`${relative(src, file)}: folder ${from} has no place in the table`); continue; }
    for (const dep of deps) {
      const to = folderOf(dep);
      if (to !== from && !ALLOWED[from].includes(to)) faults.push(`${relative(src, file)} imports ${relative(src, dep)} (${from} -> ${to})`);
    }
  }
  return faults;
}

// Each import cycle between modules, as a path of files.
export function cycles(graph) {
  const found = [];
  const state = new Map(); // file -> 'open' | 'done'
  const path = [];
  const visit = (file) => {
    state.set(file, 'open');
    path.push(file);
    for (const dep of graph.get(file) || []) {
      if (state.get(dep) === 'open') found.push([...path.slice(path.indexOf(dep)), dep].map((f) => relative(src, f)).join(' -> '));
      else if (!state.has(dep)) visit(dep);
    }
    path.pop();
    state.set(file, 'done');
  };
  for (const file of graph.keys()) if (!state.has(file)) visit(file);
  return found;
}

test('page modules import only down the layers, and no module imports itself round a cycle', async () => {
  const graph = await importGraph(scripts(src));
  assert.ok(graph.size > 50 && [...graph.values()].some((d) => d.length), 'the metafile lists the modules and their imports');
  assert.deepEqual(layerFaults(graph), []);
  assert.deepEqual(cycles(graph), []);
});

test('the table itself runs one way: no folder reaches itself through the folders it may import', () => {
  const reach = (from, seen = new Set()) => {
    for (const to of ALLOWED[from]) if (!seen.has(to)) { seen.add(to); reach(to, seen); }
    return seen;
  };
  for (const folder of Object.keys(ALLOWED)) assert.ok(!reach(folder).has(folder), folder);
});

test('an upward import and a cycle are both reported', () => {
  const f = (p) => join(src, p);
  const graph = new Map([
    [f('state/state.js'), [f('state/bridge.js')]],
    [f('state/bridge.js'), [f('state/state.js')]],
    [f('views/home.js'), [f('app/nav.js')]],
    [f('app/nav.js'), [f('views/home.js')]],
  ]);
  assert.deepEqual(layerFaults(graph), ['views/home.js imports app/nav.js (views -> app)']);
  assert.equal(cycles(graph).length, 2);
});
