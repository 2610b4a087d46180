// Persian digits and the isolation of Latin runs in right-to-left lines.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { faDigits, faPercent, faCount, ltr, isolate, bilingual, ltrText, bilingualText, faMixed } from '../../ui/src/widgets/text.js';

test('Persian digits for numbers and texts; decimals keep their separator', () => {
  const cases = [
    [3, '۳'], [0, '۰'], ['12/40', '۱۲/۴۰'], [2.5, '۲٫۵'], ['v1.6', 'v۱٫۶'],
    ['خط 1', 'خط ۱'], [null, ''], [undefined, ''], ['', ''],
  ];
  for (const [input, want] of cases) assert.equal(faDigits(input), want, String(input));
  assert.equal(faPercent(75), '۷۵٪');
  assert.equal(faCount(1, 4), '۱ / ۴');
});

test('Latin runs are escaped and isolated', () => {
  assert.equal(ltr('(Download Voice Pack)'), '<bdi dir="ltr">(Download Voice Pack)</bdi>');
  assert.equal(isolate('<b>'), '<bdi>&lt;b&gt;</bdi>');
  assert.equal(bilingual('تنظیمات', 'Settings'), 'تنظیمات — <bdi dir="ltr">Settings</bdi>');
  assert.equal(bilingual('a<b', ''), 'a&lt;b');
  assert.equal(bilingual('', 'x"y'), '<bdi dir="ltr">x&quot;y</bdi>');
  assert.equal(ltrText('Hi.'), '\u2066Hi.\u2069');
  assert.equal(bilingualText('سلام', 'Hello'), 'سلام — \u2066Hello\u2069');
  assert.equal(bilingualText('سلام', ''), 'سلام');
});

test('Latin runs inside a Persian data line are isolated one by one', () => {
  const cases = [
    ['تمرین خواندن (ka + a)', 'تمرین خواندن (<bdi dir="ltr">ka + a</bdi>)'],
    ['ka، ki و ku', '<bdi dir="ltr">ka</bdi>، <bdi dir="ltr">ki</bdi> و <bdi dir="ltr">ku</bdi>'],
    ['مثل «a» در father', 'مثل «<bdi dir="ltr">a</bdi>» در <bdi dir="ltr">father</bdi>'],
    ['<b> & "x"', '&lt;<bdi dir="ltr">b</bdi>&gt; &amp; &quot;<bdi dir="ltr">x</bdi>&quot;'],
    ['فقط فارسی', 'فقط فارسی'],
    // a kana word and its reading form one run; an arrow between two runs stays Persian
    ['مثل (きって kitte)؛', 'مثل (<bdi dir="ltr">きって kitte</bdi>)؛'],
    ['か ka ← が ga', '<bdi dir="ltr">か ka</bdi> ← <bdi dir="ltr">が ga</bdi>'],
    ['دسته‌ی «Greetings & Phrases»', 'دسته‌ی «<bdi dir="ltr">Greetings &amp; Phrases</bdi>»'],
    ['', ''], [null, ''],
  ];
  for (const [input, want] of cases) assert.equal(faMixed(input), want, String(input));
});
