// Writes resources/third-party-notices.txt: every third-party part bundled
// into the app (the page's fonts and kana stroke data, the JSON library
// compiled into the host) with its licence, and the full licence texts.
// The page shows the file in its settings dialog; the Debian copyright file
// is built from the same list (the package build runs the second form).
//   node tools/third-party-notices.mjs
//   node tools/third-party-notices.mjs --debian-copyright <out> <contact> <site>
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
export const NOTICES_FILE = join(root, 'resources', 'third-party-notices.txt');

const pkg = (name) => JSON.parse(readFileSync(join(root, 'node_modules', name, 'package.json'), 'utf8'));
const text = (file) => readFileSync(file, 'utf8').replace(/\r\n/g, '\n').trimEnd();
const COMMON_LICENSES = '/usr/share/common-licenses';

// The bundled parts; `version` read from the installed package.
export const PARTS = [
  {
    name: 'Kana stroke data', pkg: 'kana-svg-data', licence: 'LGPL-3.0-or-later',
    files: 'ui/src/handwriting/kana-strokes.json', copyright: 'Yusuke Higuchi; the AnimCJK project authors',
    detail: [
      'kana-svg-data, by Yusuke Higuchi (repository hy2k/kana-svg-data).',
      'The stroke outlines and centre lines of the 92 kana are converted from it',
      '(tools/kana-strokes.mjs); the strokes of ヲ are split as described in',
      'tools/kana-stroke-overrides.json. Its data derive from the svgsKana set of',
      'the AnimCJK project (parsimonhi/animCJK), distributed under the licences',
      "stated in that project's licenses/COPYING.txt.",
    ],
  },
  {
    name: 'Noto Sans JP (font)', files: 'node_modules/@fontsource/noto-sans-jp/*', copyright: 'Google Inc.',
     pkg: '@fontsource/noto-sans-jp', licence: 'OFL-1.1',
    detail: ['Copyright Google Inc. From the @fontsource package; subset to the',
      'characters the page shows.'],
  },
  {
    name: 'Noto Serif JP (font)', files: 'node_modules/@fontsource/noto-serif-jp/*', copyright: 'Google Inc.',
     pkg: '@fontsource/noto-serif-jp', licence: 'OFL-1.1',
    detail: ['Copyright Google Inc. From the @fontsource package; subset to the',
      'characters the page shows.'],
  },
  {
    name: 'Vazirmatn (font)', files: 'node_modules/@fontsource/vazirmatn/*', copyright: '2015 The Vazirmatn Project Authors',
     pkg: '@fontsource/vazirmatn', licence: 'OFL-1.1',
    detail: ['Copyright 2015 The Vazirmatn Project Authors (rastikerdar/vazirmatn).',
      'From the @fontsource package; subset to the characters the page shows.'],
  },
  {
    name: 'Noto Sans Symbols 2 (font)', files: 'node_modules/@fontsource/noto-sans-symbols-2/*', copyright: 'Google Inc.',
     pkg: '@fontsource/noto-sans-symbols-2', licence: 'OFL-1.1',
    detail: ['Copyright Google Inc. From the @fontsource package; subset to the',
      'symbols the page shows that the other fonts lack.'],
  },
  {
    name: 'JSON for Modern C++ (compiled into the host)', files: '/usr/include/nlohmann/*', copyright: '2013-2022 Niels Lohmann; 2009 Florian Loitsch; 2008-2009 Bjoern Hoehrmann',
     deb: 'nlohmann-json3-dev', licence: 'MIT',
    detail: ['Copyright 2013-2022 Niels Lohmann; parts copyright 2009 Florian Loitsch and',
      '2008-2009 Bjoern Hoehrmann. Header-only library, from the Debian package',
      'nlohmann-json3-dev.'],
  },
  {
    name: 'ts-fsrs (review scheduling)', files: 'node_modules/ts-fsrs/*', copyright: '2026 Open Spaced Repetition',
    pkg: 'ts-fsrs', licence: 'MIT',
    detail: ['Copyright (c) 2026 Open Spaced Repetition. The FSRS scheduling algorithm,',
      'bundled into the page.'],
  },
  {
    name: 'srs-kit (used by ts-fsrs)', files: 'node_modules/@open-spaced-repetition/srs-kit/*',
    copyright: '2026 Open Spaced Repetition contributors',
    pkg: '@open-spaced-repetition/srs-kit', licence: 'BSD-3-Clause',
    detail: ['Copyright (c) 2026, Open Spaced Repetition contributors. Bundled into the',
      'page as part of ts-fsrs.'],
  },
];

const MIT = `Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in
all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN
THE SOFTWARE.`;

// The BSD terms as srs-kit states them, without its title and copyright lines.
function bsd3() {
  const lines = text(join(root, 'node_modules', '@open-spaced-repetition', 'srs-kit', 'LICENSE')).split('\n');
  return lines.slice(lines.findIndex((l) => l.startsWith('Redistribution'))).join('\n').trim();
}

function debVersion(name) {
  try {
    return execFileSync('dpkg-query', ['-W', '-f=${Version}', name], { encoding: 'utf8' }).replace(/-[^-]*$/, '');
  } catch {
    return null;
  }
}

// The version each part is listed with.
export function partVersion(part) {
  return part.pkg ? pkg(part.pkg).version : debVersion(part.deb);
}

export function buildNotices() {
  const rule = '='.repeat(76);
  const out = [
    'Velmora Language: third-party notices',
    '',
    'The app bundles the parts below. Each is listed with its licence; the full',
    'licence texts follow the list.',
    '',
  ];
  PARTS.forEach((p, i) => {
    const v = partVersion(p);
    out.push(`${i + 1}. ${p.name}`);
    out.push(`   ${p.pkg || p.deb}${v ? ` ${v}` : ''}; licence: ${p.licence}`);
    for (const line of p.detail) out.push(`   ${line}`);
    out.push('');
  });
  const ofl = text(join(root, 'node_modules', '@fontsource', 'vazirmatn', 'LICENSE')).split('\n').slice(1).join('\n').trim();
  const sections = [
    ['SIL Open Font License 1.1 (Noto Sans JP, Noto Serif JP, Vazirmatn, Noto Sans Symbols 2)', ofl],
    ['MIT licence (JSON for Modern C++, ts-fsrs)', MIT],
    ['BSD 3-Clause licence (srs-kit)', bsd3()],
  ];
  for (const [title, file] of [['GNU Lesser General Public License, version 3 (kana-svg-data)', 'LGPL-3'],
    ['GNU General Public License, version 3 (part of the LGPL terms above)', 'GPL-3']]) {
    const path = join(COMMON_LICENSES, file);
    if (!existsSync(path)) throw new Error(`${path} is missing (Debian's base-files provides it)`);
    sections.push([title, text(path)]);
  }
  for (const [title, body] of sections) out.push(rule, title, rule, '', body, '');
  return `${out.join('\n').trimEnd()}\n`;
}

// The Debian copyright file (machine-readable format) of the installed app:
// the app itself, then every bundled part with its licence.
//   contact: the maintainer's name and address; site: the maker's site;
//   licence: the app's own licence name.
export function buildDebianCopyright({ contact, site, licence = 'proprietary' }) {
  const ofl = text(join(root, 'node_modules', '@fontsource', 'vazirmatn', 'LICENSE')).split('\n').slice(1).join('\n').trim();
  const indent = (body) => body.split('\n').map((l) => (l.trim() ? ` ${l}` : ' .')).join('\n');
  const out = [
    'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/',
    'Upstream-Name: Velmora Language',
    `Upstream-Contact: ${contact}`,
    `Source: ${site}`,
    '',
    'Files: *',
    'Copyright: Velmora',
    `License: ${licence}`,
    ' All rights reserved. The third-party parts below keep their own licences.',
  ];
  const spdx = { 'LGPL-3.0-or-later': 'LGPL-3+', 'OFL-1.1': 'OFL-1.1', MIT: 'Expat' };
  for (const p of PARTS) {
    const v = partVersion(p);
    out.push('', `Files: ${p.files}`, `Copyright: ${p.copyright}`, `License: ${spdx[p.licence] || p.licence}`,
      `Comment: ${p.name}, ${p.pkg || p.deb}${v ? ` ${v}` : ''}.`,
      ...p.detail.map((l) => ` ${l}`));
  }
  out.push('', 'License: LGPL-3+',
    indent(['This library is free software; you can redistribute it and/or modify it under',
      'the terms of the GNU Lesser General Public License as published by the Free',
      'Software Foundation; either version 3 of the License, or (at your option) any',
      'later version.', '',
      'On Debian systems, the complete text of the GNU Lesser General Public License',
      'version 3 can be found in "/usr/share/common-licenses/LGPL-3".'].join('\n')));
  out.push('', 'License: OFL-1.1', indent(ofl));
  out.push('', 'License: Expat', indent(MIT));
  out.push('', 'License: BSD-3-Clause', indent(bsd3()));
  return `${out.join('\n')}\n`;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const at = process.argv.indexOf('--debian-copyright');
  if (at > 0) {
    // --debian-copyright <out> <contact> <site>
    const [out, contact, site] = process.argv.slice(at + 1);
    writeFileSync(out, buildDebianCopyright({ contact, site }));
    process.exit(0);
  }
  const notices = buildNotices();
  writeFileSync(NOTICES_FILE, notices);
  console.log(`wrote ${NOTICES_FILE} (${(Buffer.byteLength(notices) / 1024).toFixed(1)} KiB)`);
}
