// One running copy per home folder: a second launch on the same home brings
// the first window forward and ends; a launch on another home opens its own.
// The apps share a desktop session bus of their own, as on a desktop.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { launchApp, tempHome, skipWithoutDisplay } from './harness.mjs';

function sessionBus() {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const address = new Promise((resolve, reject) => {
    let out = '';
    daemon.stdout.on('data', (c) => {
      out += c;
      if (out.includes('\n')) resolve(out.trim());
    });
    daemon.on('exit', () => reject(new Error('dbus-daemon ended')));
  });
  return { address, stop: () => daemon.kill('SIGTERM') };
}

const visibleWindows = () => {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Velmora Language$']).toString().trim().split('\n').filter(Boolean);
  } catch {
    return [];
  }
};

async function until(check, ms = 20000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (check()) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  return check();
}

test('a second launch on the same home raises the first window instead of opening another', { skip: skipWithoutDisplay, timeout: 120000 }, async () => {
  const bus = sessionBus();
  const env = { DBUS_SESSION_BUS_ADDRESS: await bus.address };
  const home = tempHome();
  const first = launchApp({ home, env });
  const apps = [first];
  try {
    await first.waitFor(/bridge: vlInit\n/);
    assert.ok(await until(() => visibleWindows().length === 1), 'the first window is shown');
    const [id] = visibleWindows();
    execFileSync('xdotool', ['windowminimize', '--sync', id]);
    assert.ok(await until(() => visibleWindows().length === 0), 'minimized');

    const second = launchApp({ home, env });
    apps.push(second);
    assert.equal(await second.exited, 0);
    assert.match(second.output, /Velmora Language is already running; its window was brought forward\./);
    assert.doesNotMatch(second.output, /bridge: vlInit/, 'the second copy opened no page');
    assert.ok(await until(() => visibleWindows().length === 1), 'the first window is shown again');
    assert.deepEqual(visibleWindows(), [id]);

    // Another home is another learner's files: its own window.
    const other = launchApp({ home: tempHome(), env });
    apps.push(other);
    await other.waitFor(/bridge: vlInit\n/);
    assert.ok(await until(() => visibleWindows().length === 2), 'two windows');
  } finally {
    for (const app of apps) app.kill('SIGTERM');
    await Promise.all(apps.map((a) => a.exited));
    bus.stop();
  }
  assert.equal(await first.exited, 0);
});
