// Persian orthography of the page and the course content: the non-joiner
// after می/نمی, before ها/تر/ترین and the ezafe ی, one ezafe form, one
// spelling per word.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fixWord, fixText, findChanges, chooseForms, CHOSEN_FORMS } from '../../tools/persian-orthography.mjs';

const Z = '\u200c';

test('the fixer puts back the missing non-joiners and leaves whole words alone', () => {
  const known = new Set(['رنگ', 'روز', 'روزه', 'بزرگ', 'درباره', 'ستاره', 'تن', 'دخ', 'بد', 'راه', 'میز', 'خانه']);
  const cases = [
    ['میکند', `می${Z}کند`], ['نمیشود', `نمی${Z}شود`], [`می${Z}کند`, `می${Z}کند`],
    ['رنگها', `رنگ${Z}ها`], ['روزهای', `روز${Z}های`], ['بزرگتر', `بزرگ${Z}تر`], ['بزرگترین', `بزرگ${Z}ترین`],
    ['دربارهی', `درباره${Z}ی`], ['ستارهای', `ستاره${Z}ای`], ['دربارهٔ', `درباره${Z}ی`], ['خانۀ', `خانه${Z}ی`],
    ['یکییکی', `یکی${Z}یکی`],
    // Not the prefix, not a suffix, or a final ه that is spoken.
    ['میز', 'میز'], ['میزت', 'میزت'], ['میوه', 'میوه'], ['میان', 'میان'], ['میلیون', 'میلیون'], ['میهمان', 'میهمان'],
    ['تنها', 'تنها'], ['دختر', 'دختر'], ['بهتر', 'بهتر'], ['بیشتر', 'بیشتر'], ['راهی', 'راهی'], ['ماهی', 'ماهی'],
    ['باتری', 'باتری'], ['بدهی', 'بدهی'], ['کتابخوان', 'کتابخوان'],
  ];
  for (const [from, to] of cases) assert.equal(fixWord(from, known), to, from);
  assert.equal(fixText('<b>رنگها</b> و «میکند» (English میز)', known), `<b>رنگ${Z}ها</b> و «می${Z}کند» (English میز)`);
});

test('one spelling per word: the other spellings, suffixed forms included, become the chosen one', () => {
  const cases = [
    ['دندانپزشک', `دندان${Z}پزشک`], ['دندانپزشکی', `دندان${Z}پزشکی`], [`این${Z}جاست`, 'اینجاست'], [`کم${Z}تر`, 'کمتر'],
    ['حمل و نقل', `حمل${Z}ونقل`], ['حملونقل', `حمل${Z}ونقل`], ['بروزرسانی شد', `به${Z}روزرسانی شد`], ['جدول رومیجی', 'جدول روماجی'],
    // The chosen forms stay, and a word that merely ends the same way is not touched.
    ['اینجا', 'اینجا'], [`احوال${Z}پرسی`, `احوال${Z}پرسی`], ['کمتر', 'کمتر'], ['مکم‌تر', 'مکم‌تر'],
  ];
  for (const [from, to] of cases) assert.equal(chooseForms(from), to, from);
  for (const [from, to] of CHOSEN_FORMS) {
    assert.notEqual(from, to);
    assert.ok(!CHOSEN_FORMS.some(([f]) => to.startsWith(f)), `${to} is itself rewritten`);
  }
});

test('no text of the page, the content or the tests has a missing non-joiner or the ـهٔ ezafe', () => {
  const { changes, files, texts } = findChanges();
  assert.ok(files.some((f) => f.endsWith('ui/content/en.json')) && files.some((f) => f.endsWith('ui/index.html')));
  assert.deepEqual(changes.map((c) => `${c.file}: ${c.from} -> ${c.to.replace(/\u200c/g, '‹zwnj›')}`), []);
  const ezafe = files.filter((f, i) => /\u0647\u0654|\u06c0/u.test(texts[i]));
  assert.deepEqual(ezafe, []);
});

// The interface speaks to the learner in one voice: written Persian, the
// informal singular ("کلیک کن", "نمی‌دانی"), never the formal plural nor
// spoken forms. Example translations in the course content may be formal and
// are not checked.
test('the interface uses the written informal singular throughout', () => {
  const { files, texts } = findChanges();
  const FORMAL = /[\u0600-\u06FF\u200c]*(?:کنید|نمایید|بفرمایید|بزنید|ببینید|بروید|بگیرید|بدهید|دارید|هستید|شوید|می‌توانید)(?![\u0600-\u06FF\u200c])/gu;
  const SPOKEN = /(?<![\u0600-\u06FF\u200c])(?:نمی‌دونی|می‌دونی|بازم|می‌شه|نمی‌شه|میشه|بهتر شی|یه|اینو|اونو|می‌خوای|می‌تونی)(?![\u0600-\u06FF\u200c])/gu;
  const found = [];
  files.forEach((f, i) => {
    if (!/ui\/(src\/|index\.html)/.test(f)) return;
    for (const m of texts[i].matchAll(FORMAL)) found.push(`${f.replace(/.*ui\//, 'ui/')}: ${m[0]}`);
    for (const m of texts[i].matchAll(SPOKEN)) found.push(`${f.replace(/.*ui\//, 'ui/')}: ${m[0]}`);
  });
  assert.deepEqual(found, []);
});
