// The third-party notices: every bundled package listed with the version
// installed, the licence texts present, and the page carrying the notices in
// its settings dialog.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { NOTICES_FILE, PARTS, partVersion, buildDebianCopyright } from '../../tools/third-party-notices.mjs';
import { FONT_PLAN } from '../../ui/fonts.mjs';
import { buildDocument } from '../../ui/build.mjs';

const notices = readFileSync(NOTICES_FILE, 'utf8');

test('the notices list every bundled package with its installed version and carry the licence texts', () => {
  const listed = PARTS.filter((p) => p.pkg).map((p) => p.pkg);
  for (const { pkg } of FONT_PLAN) assert.ok(listed.includes(pkg), `${pkg} is bundled but not listed`);
  assert.ok(listed.includes('kana-svg-data'));
  for (const p of PARTS.filter((x) => x.pkg)) {
    assert.ok(notices.includes(`${p.pkg} ${partVersion(p)}; licence: ${p.licence}`), `${p.pkg} ${partVersion(p)}`);
  }
  for (const title of ['SIL OPEN FONT LICENSE Version 1.1', 'Permission is hereby granted, free of charge',
    'GNU LESSER GENERAL PUBLIC LICENSE', 'GNU GENERAL PUBLIC LICENSE']) {
    assert.ok(notices.includes(title), title);
  }
});

test('the page shows the notices, escaped, in the settings dialog', async () => {
  const html = await buildDocument({ withFonts: false });
  const m = /<pre id="notices-text"[^>]*>([\s\S]*?)<\/pre>/.exec(html);
  assert.ok(m, 'notices block');
  const shown = m[1].replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
  assert.equal(shown, notices);
  assert.ok(!/<(?!\/pre)[a-z]/i.test(m[1]), 'no markup inside');
  assert.ok(html.indexOf('id="notices"') > html.indexOf('id="settings-modal"'));
});

test('the Debian copyright file names every bundled part, and every licence it uses has its text', () => {
  const text = buildDebianCopyright({ contact: 'Maker <maker@example.org>', site: 'https://example.org' });
  const paragraphs = text.trimEnd().split('\n\n').map((p) => Object.fromEntries(
    p.split('\n').filter((l) => /^[A-Za-z-]+:/.test(l)).map((l) => [l.slice(0, l.indexOf(':')), l.slice(l.indexOf(':') + 1).trim()])));
  assert.equal(paragraphs[0].Format, 'https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/');
  assert.equal(paragraphs[0]['Upstream-Contact'], 'Maker <maker@example.org>');
  const files = paragraphs.filter((p) => p.Files);
  assert.equal(files[0].Files, '*');
  for (const part of PARTS) {
    const entry = files.find((p) => p.Files === part.files);
    assert.ok(entry, part.name);
    assert.ok(entry.Comment.includes(`${part.pkg || part.deb}`), part.name);
  }
  const standalone = new Set(paragraphs.filter((p) => p.License && !p.Files).map((p) => p.License));
  for (const p of files.slice(1)) assert.ok(standalone.has(p.License), `text of ${p.License}`);
  assert.ok(!/\n\s*\n\s*\n/.test(text) && !/^\s+$/m.test(text), 'no blank lines inside a paragraph');
});
