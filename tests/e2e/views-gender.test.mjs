// The gender of a French noun behind l' or les in every view that shows
// words (learn detail, practice header, lessons card, listening row), and
// none beside a noun whose article shows it; real Chromium over the built
// document with a stand-in host.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openApp, ensureBuilt, standInHost, waitReady } from './browser.mjs';

let browser;
before(async () => {
  await ensureBuilt();
  browser = await launch();
});
after(async () => { await browser?.close(); });

const HEURE = "vl:fr:time:l'heure:luhr";
const MINUTE = 'vl:fr:time:la minute:la mee-NEWT';
const tagOf = (page, sel) => page.locator(sel).evaluate((e) => e.querySelector('.vl-gender')?.textContent ?? null);

test('French: l\'heure shows مؤنث (f.) in learn, practice, lessons and listening; la minute shows none', async () => {
  const { page, errors, close } = await openApp({ browser, host: standInHost, hostArg: { init: { learning_lang: 'fr' } } });
  try {
    await waitReady(page);
    await page.click('.tab-btn[data-tab="learn"]');
    await page.click('.vl-mode-btn[data-mode="words"]');
    await page.click('#vl-learn-cat-btn');
    await page.click('#vl-learn-cat-menu .dd-item >> nth=6');
    await page.click(`.vl-word-row[data-key="${HEURE}"]`);
    assert.equal(await tagOf(page, '#learn-detail .vl-facts'), 'مؤنث (f.)');
    await page.click(`.vl-word-row[data-key="${MINUTE}"]`);
    assert.equal(await tagOf(page, '#learn-detail .vl-facts'), null);

    await page.click('.tab-btn[data-tab="practice"]');
    await page.click('#vl-practice-cat-btn');
    await page.click('#vl-practice-cat-menu .dd-item >> nth=6');
    await page.click(`#practice-group-list .vl-word-row[data-key="${HEURE}"]`);
    assert.equal(await tagOf(page, '#practice-detail .vl-facts'), 'مؤنث (f.)');

    await page.click('.tab-btn[data-tab="lessons"]');
    await page.click('.lesson-card[data-id="time"]');
    const cards = await page.locator('.word-card').evaluateAll((cs) => Object.fromEntries(cs.map((c) =>
      [c.querySelector('.word-kana').textContent.trim(), c.querySelector('.word-kana-row .vl-gender')?.textContent ?? null])));
    assert.equal(cards["l'heure"], 'مؤنث (f.)');
    assert.equal(cards["l'après-midi"], 'مذکر (m.)');
    assert.equal(cards['la minute'], null);

    await page.click('.tab-btn[data-tab="audio"]');
    const rows = await page.locator('.vl-audio-cat tbody tr td:first-child').evaluateAll((tds) =>
      tds.map((td) => [td.firstChild.textContent.trim(), td.querySelector('.vl-gender')?.textContent ?? null]));
    const tagged = rows.filter(([, g]) => g);
    assert.equal(tagged.length, 104, 'every noun behind l\' or les, and only those');
    assert.ok(tagged.every(([w]) => /^(l'|les )/.test(w)));
    assert.deepEqual(rows.find(([w]) => w === "l'élève"), ["l'élève", 'مذکر یا مؤنث (m./f.)']);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
