// Keyboard-only walks in real Chromium: the menus (listboxes), the settings
// dialog and its confirmation (modal dialogs), with no mouse at all.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openApp, ensureBuilt } from './browser.mjs';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const open = (opts = {}) => openApp({ ...opts, browser });
const focused = (page) => page.evaluate(() => {
  const a = document.activeElement;
  return a ? (a.id || a.dataset.themeKey || a.dataset.lang || a.textContent.trim()) : null;
});
const inside = (page, sel) => page.evaluate((s) => !!document.querySelector(s)?.contains(document.activeElement), sel);
const menuShown = (page, id) => page.evaluate((m) => document.getElementById(m).style.display === 'block', id);

// Presses Tab until `id` has focus (at most `max` times); returns the count.
async function tabTo(page, id, max = 30, key = 'Tab') {
  for (let i = 1; i <= max; i++) {
    await page.keyboard.press(key);
    if (await page.evaluate((x) => document.activeElement?.id === x, id)) return i;
  }
  throw new Error(`${id} not reached in ${max} presses (at ${await focused(page)})`);
}

test('language and theme changed with the keyboard alone', async () => {
  const { page, errors, close } = await open();
  try {
    await page.focus('#settings-btn');
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#settings-modal').isVisible(), true);
    assert.equal(await inside(page, '#settings-modal'), true, 'focus moved into the dialog');
    assert.ok(await tabTo(page, 'theme-btn', 5) <= 5);
    assert.equal(await page.getAttribute('#theme-btn', 'aria-expanded'), 'false');

    // Enter opens on the current entry; arrows, Home/End and type-ahead move.
    await page.keyboard.press('Enter');
    assert.equal(await menuShown(page, 'theme-menu'), true);
    assert.equal(await page.getAttribute('#theme-btn', 'aria-expanded'), 'true');
    assert.equal(await focused(page), 'velmora');
    const moves = [['ArrowDown', 'dark'], ['ArrowDown', 'light'], ['ArrowUp', 'dark'], ['End', 'forest'],
      ['ArrowDown', 'forest'], ['Home', 'velmora'], ['ArrowUp', 'velmora'], ['o', 'ocean'], ['p', 'purple', 800], ['p', 'pink']];
    for (const [key, want, pause] of moves) {
      // a pause ends the typed word; a second letter soon after extends it
      if (pause) await page.waitForTimeout(pause);
      await page.keyboard.press(key);
      assert.equal(await focused(page), want, key);
    }
    // Escape closes the menu only, focus back on its button.
    await page.keyboard.press('Escape');
    assert.equal(await menuShown(page, 'theme-menu'), false);
    assert.equal(await page.locator('#settings-modal').isVisible(), true);
    assert.equal(await focused(page), 'theme-btn');

    // ArrowDown opens too; Space chooses.
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.activeElement?.closest('#theme-menu'));
    await page.keyboard.type('fo');
    assert.equal(await focused(page), 'forest');
    await page.keyboard.press(' ');
    assert.equal(await page.evaluate(() => document.body.dataset.theme), 'forest');
    assert.equal(await menuShown(page, 'theme-menu'), false);
    assert.equal(await focused(page), 'theme-btn');
    assert.equal(await page.getAttribute('#theme-menu .dd-item[data-theme-key="forest"]', 'aria-selected'), 'true');

    // Tab out of an open menu closes it and goes on from its button.
    await page.keyboard.press('Enter');
    await page.keyboard.press('Tab');
    assert.equal(await menuShown(page, 'theme-menu'), false);
    assert.equal(await focused(page), 'lang-btn');

    await page.keyboard.press('Enter');
    assert.equal(await focused(page), 'ja');
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.querySelector('#lang-btn .text').textContent), 'Français / فرانسوی');
    assert.equal(await focused(page), 'lang-btn');

    // Escape closes the dialog; focus returns to ⚙.
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#settings-modal').isVisible(), false);
    assert.equal(await focused(page), 'settings-btn');
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('settings dialog: roles, focus kept inside, confirmation stacked on it', async () => {
  const { page, errors, close } = await open();
  try {
    const shell = page.locator('#settings-modal .modal-shell');
    assert.equal(await shell.getAttribute('role'), 'dialog');
    assert.equal(await shell.getAttribute('aria-modal'), 'true');
    assert.equal(await page.locator('#settings-title').textContent(), 'تنظیمات — Settings');
    await page.focus('#settings-btn');
    await page.keyboard.press('Enter');
    // Forty Tabs and forty Shift+Tabs never leave the dialog.
    for (const key of ['Tab', 'Shift+Tab']) {
      for (let i = 0; i < 40; i++) {
        await page.keyboard.press(key);
        assert.equal(await inside(page, '#settings-modal'), true, `${key} ×${i + 1} at ${await focused(page)}`);
      }
    }
    assert.equal(await page.evaluate(() => document.getElementById('app').inert), true, 'the page behind is inert');

    await tabTo(page, 'reset-progress-btn');
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#confirm-modal').isVisible(), true);
    assert.equal(await page.getAttribute('#confirm-modal .modal-shell', 'role'), 'alertdialog');
    assert.equal(await focused(page), 'confirm-no', 'starts on the harmless answer');
    for (let i = 0; i < 6; i++) {
      await page.keyboard.press('Tab');
      assert.equal(await inside(page, '#confirm-modal'), true);
    }
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#confirm-modal').isVisible(), false);
    assert.equal(await page.locator('#settings-modal').isVisible(), true, 'Escape closes only the top dialog');
    assert.equal(await focused(page), 'reset-progress-btn');
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#settings-modal').isVisible(), false);
    assert.equal(await focused(page), 'settings-btn');
    assert.equal(await page.evaluate(() => document.getElementById('app').inert), false);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('listening filter and speed menus from the keyboard', async () => {
  const { page, errors, close } = await open();
  try {
    await page.click('#tab-strip [data-tab="audio"]');
    const rows = () => page.locator('#audio-tbody tr').count();
    const all = await rows();
    for (const id of ['audio-script-filter', 'audio-speed']) {
      assert.equal(await page.getAttribute(`#${id}-menu`, 'role'), 'listbox');
      assert.ok(await page.getAttribute(`#${id}-menu`, 'aria-label'), `${id} list is named`);
    }
    await page.focus('#audio-script-filter-btn');
    await page.keyboard.press('Enter');
    assert.equal(await menuShown(page, 'audio-script-filter-menu'), true);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    assert.equal(await menuShown(page, 'audio-script-filter-menu'), false);
    assert.equal(await focused(page), 'audio-script-filter-btn');
    assert.ok(await rows() < all, 'the filter applied');

    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'audio-set-filter-btn');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'audio-speed-btn');
    const before = await page.locator('#audio-speed-btn .text').textContent();
    await page.keyboard.press('Space');
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    assert.notEqual(await page.locator('#audio-speed-btn .text').textContent(), before);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('kana grid: one Tab stop, arrows by what is drawn, skip to the detail; practice and quiz by keys', async () => {
  const { page, errors, close } = await open();
  try {
    await page.focus('#tab-strip [data-tab="learn"]');
    await page.keyboard.press('Enter');
    // From the Learn tab to the first control of the detail panel.
    const presses = await (async () => {
      for (let i = 1; i <= 20; i++) {
        await page.keyboard.press('Tab');
        if (await inside(page, '#learn-detail')) return i;
      }
      return Infinity;
    })();
    // the other tabs (review the last), the two header buttons, the skip,
    // the script switch, the four buttons of the kana-set switch, the grid
    // as one stop, then the panel (it was 55 with a stop per tile)
    assert.ok(presses <= 16, `${presses} Tabs to the detail panel`);

    // The skip button goes there in one step.
    await page.focus('#view-learn .skip-link');
    assert.equal(await page.locator('#view-learn .skip-link').isVisible(), true, 'visible while focused');
    await page.keyboard.press('Enter');
    assert.equal(await inside(page, '#learn-detail'), true);

    const tile = (ch) => `#learn-group-list .kana-tile[data-char="${ch}"]`;
    await page.focus(tile('あ'));
    const char = () => page.evaluate(() => document.activeElement.dataset.char);
    // right to left: あ is drawn rightmost, い to its left; か under あ
    for (const [key, want] of [['ArrowRight', 'あ'], ['ArrowLeft', 'い'], ['ArrowLeft', 'う'], ['ArrowRight', 'い'],
      ['ArrowDown', 'き'], ['ArrowUp', 'い'], ['Home', 'あ']]) {
      await page.keyboard.press(key);
      assert.equal(await char(), want, key);
    }
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    assert.equal(await page.getAttribute(tile('か'), 'aria-pressed'), 'true');
    const stops = await page.locator('#learn-group-list .kana-tile[tabindex="0"]').count();
    assert.equal(stops, 1, 'one tab stop in the grid');

    // Practice: check with nothing traced, from the keyboard.
    await page.focus('#tab-strip [data-tab="practice"]');
    await page.keyboard.press('Enter');
    await page.focus('#view-practice .skip-link');
    await page.keyboard.press('Enter');
    await tabTo(page, 'dc-check', 15);
    await page.keyboard.press('Enter');
    // nothing traced: the check says so in a message
    await page.waitForFunction(() => [...document.querySelectorAll('#toast-container .toast.error')].length > 0);

    // Lessons: a card by arrows and Enter, the quiz answered with keys.
    await page.focus('#tab-strip [data-tab="lessons"]');
    await page.keyboard.press('Enter');
    await page.locator('.lesson-card').first().focus();
    await page.keyboard.press('ArrowLeft');
    const second = await page.evaluate(() => document.activeElement.dataset.id);
    assert.equal(second, await page.locator('.lesson-card').nth(1).getAttribute('data-id'));
    await page.keyboard.press('Enter');
    await tabTo(page, 'lesson-quiz-btn', 40);
    await page.keyboard.press('Enter');
    await page.waitForSelector('.quiz-opt');
    await page.keyboard.press('1');
    await page.waitForFunction(() => (document.getElementById('quiz-feedback')?.textContent || '').trim().length > 0);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});

test('"?" lists the shortcuts in a dialog; Escape closes it and focus comes back', async () => {
  const { page, errors, close } = await open();
  try {
    await page.focus('#tab-strip [data-tab="learn"]');
    await page.keyboard.press('?');
    assert.equal(await page.locator('#shortcuts-modal').isVisible(), true);
    assert.equal(await page.getAttribute('#shortcuts-modal .modal-shell', 'role'), 'dialog');
    assert.equal(await inside(page, '#shortcuts-modal'), true);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#shortcuts-modal').isVisible(), false);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.tab), 'learn');
    // typing a "?" into the listening search is just typing
    await page.click('#tab-strip [data-tab="audio"]');
    await page.focus('#audio-search');
    await page.keyboard.press('?');
    assert.equal(await page.locator('#shortcuts-modal').isVisible(), false);
    assert.deepEqual(errors, []);
  } finally { await close(); }
});
