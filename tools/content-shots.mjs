// Screenshots of the French gender tag (learn detail, practice header,
// lessons card, listening row), the French learn detail of "bonne nuit", the
// English lesson cards, quiz and listening table (no English meaning beside
// an English word) and of the guide's reading key, in a dark and the light
// theme, into build/screenshots/. Also prints what the start-up
// saved for a progress entry stored under a former reading.
//   node tools/content-shots.mjs
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { launch, openApp, ensureBuilt, standInHost, waitReady, SCREENSHOT_DIR } from '../tests/e2e/browser.mjs';

await ensureBuilt();
await mkdir(SCREENSHOT_DIR, { recursive: true });
const browser = await launch();
const shot = (page, name) => page.screenshot({ path: join(SCREENSHOT_DIR, `content-${name}.png`) });
try {
  for (const viewport of [{ width: 1280, height: 860 }, { width: 900, height: 700 }]) {
    for (const theme of ['dark', 'light']) {
      const tag = `${theme}-${viewport.width}`;
      const progress = { 'vl:fr:time:l\'heure:luhr': { learned: true, stars: 2, last_score: 80, favorite: false } };
      const { page, errors, close } = await openApp({ browser, host: standInHost, hostArg: { init: { learning_lang: 'fr', theme, progress } }, viewport });
      await waitReady(page);
      // learn: words mode, category time, l'heure
      await page.click('.tab-btn[data-tab="learn"]');
      await page.click('.vl-mode-btn[data-mode="words"]');
      await page.click('#vl-learn-cat-btn');
      await page.click('#vl-learn-cat-menu .dd-item >> nth=6');
      await page.click(".vl-word-row[data-key=\"vl:fr:time:l'heure:luhr\"]");
      await shot(page, `learn-fr-${tag}`);
      // lessons: the time lesson, scrolled to l'heure
      await page.click('.tab-btn[data-tab="lessons"]');
      await page.click('.lesson-card[data-id="time"]');
      await page.locator('.word-card', { hasText: "l'heure" }).first().scrollIntoViewIfNeeded();
      await shot(page, `lessons-fr-${tag}`);
      // listening: rows with the tag
      await page.click('.tab-btn[data-tab="audio"]');
      await page.locator('.vl-audio-cat td', { hasText: "l'oiseau" }).first().scrollIntoViewIfNeeded();
      await shot(page, `audio-fr-${tag}`);
      // guide: the reading key
      await page.click('.tab-btn[data-tab="guide"]');
      await page.locator('#guide-reading-key').scrollIntoViewIfNeeded();
      await shot(page, `guide-key-fr-${tag}`);
      // learn: greetings, bonne nuit
      await page.click('.tab-btn[data-tab="learn"]');
      await page.click('#vl-learn-cat-btn');
      await page.click('#vl-learn-cat-menu .dd-item >> nth=5');
      await page.click('.vl-word-row[data-key="vl:fr:greetings:bonne nuit:bonn NEWEE"]');
      await shot(page, `learn-fr-bonne-nuit-${tag}`);
      console.log(tag, errors.length ? `page errors: ${errors.join('; ')}` : 'no page errors');
      await close();
      // English: a lesson's cards, its quiz and the listening table
      const en = await openApp({ browser, host: standInHost, hostArg: { init: { learning_lang: 'en', theme } }, viewport });
      await waitReady(en.page);
      await en.page.click('.tab-btn[data-tab="lessons"]');
      await en.page.click('.lesson-card[data-id="numbers"]');
      await shot(en.page, `lessons-en-${tag}`);
      await en.page.click('#lesson-quiz-btn');
      await en.page.waitForSelector('.quiz-opt');
      await shot(en.page, `quiz-en-${tag}`);
      await en.page.click('.tab-btn[data-tab="audio"]');
      await en.page.waitForSelector('.vl-audio-cat td');
      await shot(en.page, `audio-en-${tag}`);
      console.log(tag, 'en', en.errors.length ? `page errors: ${en.errors.join('; ')}` : 'no page errors');
      await en.close();
    }
  }
  // English: the reading key and a former key moved at start-up
  const progress = { 'vl:en:adjectives:full:fool': { learned: true, stars: 3, last_score: 91, favorite: false } };
  const { page, close } = await openApp({ browser, host: standInHost, hostArg: { init: { learning_lang: 'en', theme: 'light', progress } } });
  await waitReady(page);
  const saves = await page.evaluate(() => window.__hostCalls.filter((c) => c[0] === 'vlSaveProgress').map((c) => Object.keys(JSON.parse(c[1]).entries || JSON.parse(c[1]))));
  console.log('saves at start-up:', JSON.stringify(saves));
  await page.click('.tab-btn[data-tab="guide"]');
  await page.locator('#guide-reading-key').scrollIntoViewIfNeeded();
  await shot(page, 'guide-key-en-light-1280');
  await close();
} finally {
  await browser.close();
}
