// The real program: a review session answered with real keys in the window,
// over a progress file written before review cards existed; the program
// closed and started again, and the next session picks up the same queue the
// saved cards make. What the queue should be comes from the same page in
// Chromium, given the saved file as its stored progress.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { launchApp, findWindow, clickAt, tempHome, skipWithoutDisplay } from './harness.mjs';
import { openApp } from '../e2e/browser.mjs';

const GAP_MS = 800;
const ANSWERS = 3;
// A progress file as the version before review cards wrote it.
const OLDER_FILE = '{\n  "entries": {\n' +
  '    "あ": {\n      "learned": true,\n      "stars": 3,\n      "last_score": 92,\n      "favorite": true\n    },\n' +
  '    "vl:en:numbers:one:wʌn": {\n      "learned": false,\n      "stars": 1,\n      "last_score": 40,\n      "favorite": false\n    }\n' +
  '  }\n}';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const count = (text, re) => (text.match(new RegExp(re, 'g')) || []).length;

const centre = (page, sel) => page.locator(sel).first().evaluate((e) => {
  const r = e.getBoundingClientRect();
  return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
});

const readProgress = (home) => {
  const file = join(home, '.velmora_language_progress.json');
  return existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')) : null;
};

// In Chromium, with `file` as the stored progress: where the review tab and
// the start button are, and which card a session's first "show the answer"
// (Space) grades, with the day's new-card count after it.
async function planInChromium(file) {
  const storage = file ? { vl_progress: JSON.stringify({ entries: {}, review: file.review || {} }) } : {};
  const { page, close } = await openApp({ viewport: { width: 1280, height: 860 }, storage });
  try {
    const plan = { tab: await centre(page, '#tab-strip [data-tab="review"]') };
    await page.click('#tab-strip [data-tab="review"]');
    plan.start = await centre(page, '#review-start');
    const before = await page.evaluate(() => JSON.parse(localStorage.getItem('vl_progress') || '{}').review || {});
    await page.click('#review-start');
    await page.keyboard.press('Space');
    const after = await page.evaluate(() => JSON.parse(localStorage.getItem('vl_progress')).review);
    plan.first = Object.keys(after).filter((id) => !id.startsWith('@') && after[id] !== before[id]);
    plan.newCount = after['@new'];
    return plan;
  } finally { await close(); }
}

// Starts the app in `home`, opens the review tab and a session, and answers
// `n` cards with Space (show the answer: graded "again") and Enter (go on).
// A press the loaded display loses is noticed by the missing save and the
// steps are taken again in a fresh start.
async function reviewInApp(home, plan, n) {
  for (let attempt = 0; attempt < 3; attempt++) {
    const app = launchApp({ home });
    try {
      await app.waitFor(/bridge: vlCheckUpdate\n/, 90000);
      const win = findWindow('Velmora Language');
      assert.ok(win, 'the app window');
      clickAt(win, ...plan.tab);
      await sleep(GAP_MS);
      clickAt(win, ...plan.start);
      await sleep(GAP_MS);
      execFileSync('xdotool', ['windowactivate', '--sync', win.id]);
      let saved = true;
      for (let i = 0; i < n && saved; i++) {
        const mark = count(app.output, 'bridge: vlSaveProgress\n');
        execFileSync('xdotool', ['key', '--clearmodifiers', 'space']);
        saved = await app.waitFor(new RegExp(`(bridge: vlSaveProgress\\n[^]*){${mark + 1}}`), 15000).then(() => true, () => false);
        await sleep(GAP_MS);
        execFileSync('xdotool', ['key', '--clearmodifiers', 'Return']);
        await sleep(GAP_MS);
      }
      if (saved) {
        app.kill('SIGTERM');
        assert.equal(await app.exited, 0);
        return;
      }
    } catch (err) {
      app.kill('SIGTERM');
      throw err;
    }
    app.kill('SIGTERM');
    await app.exited;
  }
  throw new Error('the review session could not be answered in three starts');
}

test('review in the real app: a session, a restart, and the next session continues the same queue', { skip: skipWithoutDisplay, timeout: 480000 }, async () => {
  const home = tempHome();
  writeFileSync(join(home, '.velmora_language_progress.json'), OLDER_FILE);
  const first = await planInChromium(null);
  await reviewInApp(home, first, ANSWERS);

  const saved = readProgress(home);
  assert.ok(saved && saved.review, 'the progress file holds the review cards');
  assert.deepEqual(saved.entries, JSON.parse(OLDER_FILE).entries, 'the entries of the older file are kept as they were');
  const cards = Object.keys(saved.review).filter((id) => !id.startsWith('@'));
  assert.equal(cards.length, ANSWERS, JSON.stringify(saved.review));
  assert.ok(cards.includes(first.first[0]), `the first card asked is the one the page plans (${first.first[0]})`);
  assert.match(saved.review['@new'], new RegExp(` ${ANSWERS}$`), 'the day counts the new cards begun');
  for (const id of cards) assert.equal(saved.review[id].split(' ')[5], '1', `${id} is in learning after a miss`);

  // A card missed is due again a minute later: wait until all are, so the
  // queue no longer changes with the clock, then plan the next session.
  const lastDue = Math.max(...cards.map((id) => Number(saved.review[id].split(' ')[0])));
  await sleep(Math.max(0, lastDue * 1000 - Date.now()) + 2000);
  const second = await planInChromium(saved);
  assert.equal(second.first.length, 1);

  await reviewInApp(home, second, 1);
  const again = readProgress(home);
  const changed = Object.keys(again.review).filter((id) => again.review[id] !== saved.review[id] && !id.startsWith('@'));
  assert.deepEqual(changed, second.first, 'the restarted app asked first what the saved cards put first');
  assert.equal(again.review['@new'], second.newCount);
  for (const id of cards) {
    if (id !== second.first[0]) assert.equal(again.review[id], saved.review[id], `${id} kept as saved`);
  }
});
