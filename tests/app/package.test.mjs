// The Debian package as a learner gets it: built by CPack from the build,
// checked by lintian, installed with apt-get (so its dependencies resolve),
// started from /usr/bin under the virtual display with a fresh home until the
// page makes its first calls, then removed again. Installing needs root; the
// test skips otherwise, and when the package is already installed (it is not
// this test's to remove).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { ROOT, hasDisplay, launchApp, tempHome } from './harness.mjs';

const BUILD = join(ROOT, 'build', 'host');
const PACKAGE = 'velmora-language';
const has = (tool) => spawnSync('sh', ['-c', `command -v ${tool}`]).status === 0;
const installed = () => spawnSync('dpkg-query', ['-W', '-f=${Status}', PACKAGE], { encoding: 'utf8' }).stdout.includes('install ok installed');

function skipReason() {
  if (typeof process.getuid !== 'function' || process.getuid() !== 0) return 'installing a package needs root';
  if (!hasDisplay()) return 'needs a display (run scripts/test.sh)';
  if (!existsSync(join(BUILD, 'CPackConfig.cmake'))) return 'needs the build (run scripts/test.sh)';
  for (const tool of ['cpack', 'dpkg-shlibdeps', 'lintian', 'apt-get', 'xdotool']) if (!has(tool)) return `needs ${tool}`;
  if (installed()) return `${PACKAGE} is already installed on this machine`;
  return false;
}

test('the Debian package builds clean, installs with its dependencies, starts from the menu command and uninstalls', { skip: skipReason(), timeout: 600_000 }, async () => {
  const out = mkdtempSync(join(tmpdir(), 'vl-deb-'));
  let app;
  try {
    execFileSync('cpack', ['--config', join(BUILD, 'CPackConfig.cmake'), '-B', out], { cwd: BUILD, stdio: 'pipe' });
    const deb = readdirSync(out).find((f) => f.endsWith('.deb'));
    assert.ok(deb, 'a .deb was written');
    const file = join(out, deb);

    const field = (name) => execFileSync('dpkg-deb', ['-f', file, name], { encoding: 'utf8' }).trim();
    const depends = field('Depends');
    for (const dep of ['libwebkit2gtk-4.1-0', 'libgtk-3-0', 'libsoup-3.0-0', 'libc6', 'gstreamer1.0-plugins-base', 'gstreamer1.0-plugins-good']) {
      assert.match(depends, new RegExp(`(^|, )${dep.replace(/[.+]/g, '\\$&')}( |,|$)`), `Depends names ${dep}: ${depends}`);
    }
    assert.match(field('Maintainer'), /^.+ <[^@\s]+@[^@\s]+>$/);
    assert.equal(field('Version'), '1.6.0');
    const listing = execFileSync('dpkg-deb', ['-c', file], { encoding: 'utf8' });
    for (const path of ['./usr/bin/velmora-language', './usr/share/applications/app.velmora.Language.desktop',
      './usr/share/metainfo/app.velmora.Language.metainfo.xml', './usr/share/doc/velmora-language/copyright',
      './usr/share/icons/hicolor/scalable/apps/app.velmora.Language.svg']) {
      assert.ok(listing.includes(path), `the package holds ${path}`);
    }

    // lintian: no errors (warnings are printed for the record).
    const lint = spawnSync('lintian', ['--fail-on', 'error', '--tag-display-limit', '0', file], { encoding: 'utf8' });
    if (lint.stdout.trim()) console.log(`lintian:\n${lint.stdout}`);
    assert.equal(lint.status, 0, `lintian found errors:\n${lint.stdout}${lint.stderr}`);

    execFileSync('apt-get', ['install', '-y', '-q', '--no-install-recommends', file],
      { env: { ...process.env, DEBIAN_FRONTEND: 'noninteractive' }, stdio: 'pipe' });
    assert.ok(installed(), 'dpkg lists the package');

    // The installed program, as the desktop entry starts it.
    app = launchApp({ binary: '/usr/bin/velmora-language', home: tempHome() });
    const output = await app.waitFor(/bridge: vlInit\n[\s\S]*bridge: vlPlatform\n|bridge: vlPlatform\n[\s\S]*bridge: vlInit\n/, 60000);
    assert.doesNotMatch(output, /WebKitGTK 4\.1 and a graphical/);
    // Its window carries the class the desktop entry names (StartupWMClass).
    const byClass = execFileSync('xdotool', ['search', '--sync', '--classname', '^app\\.velmora\\.Language$'], { encoding: 'utf8', timeout: 20000 });
    assert.ok(byClass.trim(), 'a window of class app.velmora.Language');
    app.kill('SIGTERM');
    assert.equal(await app.exited, 0);
    app = null;
  } finally {
    if (app) { app.kill('SIGKILL'); await app.exited; }
    if (installed()) {
      execFileSync('apt-get', ['remove', '-y', '-q', PACKAGE], { env: { ...process.env, DEBIAN_FRONTEND: 'noninteractive' }, stdio: 'pipe' });
    }
    rmSync(out, { recursive: true, force: true });
  }
  assert.ok(!installed(), 'the package is removed again');
  assert.ok(!existsSync('/usr/bin/velmora-language'));
});
