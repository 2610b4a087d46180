// The kana beyond the basic 92 (voiced, combinations, small っ and long
// vowels): the records, their lookups, and that together with the 92 they
// teach every character of every Japanese word and example of the course.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as wanakana from 'wanakana';
import {
  KANA, KANA_SETS, KANA_SET_KEYS, GROUP_META, buildGroups, findChar, findCombosForChar, kanaExtended, kanaOfSet, kanaOfFilter, setOf,
} from '../../ui/src/content/kana.js';
import { buildExtended, formatExtended, OUT_FILE } from '../../tools/kana-extended.mjs';
import LESSONS from '../../ui/content/lessons.json' with { type: 'json' };
import { readFileSync } from 'node:fs';

const EXTENDED = kanaExtended();

// Per set and script: each group as "key: kana romaji, ...".
const KEY = {
  voiced: {
    hiragana: [
      'g: が ga, ぎ gi, ぐ gu, げ ge, ご go', 'z: ざ za, じ ji, ず zu, ぜ ze, ぞ zo', 'd: だ da, ぢ ji, づ zu, で de, ど do',
      'b: ば ba, び bi, ぶ bu, べ be, ぼ bo', 'p: ぱ pa, ぴ pi, ぷ pu, ぺ pe, ぽ po',
    ],
    katakana: [
      'g: ガ ga, ギ gi, グ gu, ゲ ge, ゴ go', 'z: ザ za, ジ ji, ズ zu, ゼ ze, ゾ zo', 'd: ダ da, ヂ ji, ヅ zu, デ de, ド do',
      'b: バ ba, ビ bi, ブ bu, ベ be, ボ bo', 'p: パ pa, ピ pi, プ pu, ペ pe, ポ po', 'v: ヴ vu',
    ],
  },
  combos: {
    hiragana: [
      'ky: きゃ kya, きゅ kyu, きょ kyo', 'sh: しゃ sha, しゅ shu, しょ sho', 'ch: ちゃ cha, ちゅ chu, ちょ cho',
      'ny: にゃ nya, にゅ nyu, にょ nyo', 'hy: ひゃ hya, ひゅ hyu, ひょ hyo', 'my: みゃ mya, みゅ myu, みょ myo',
      'ry: りゃ rya, りゅ ryu, りょ ryo', 'gy: ぎゃ gya, ぎゅ gyu, ぎょ gyo', 'j: じゃ ja, じゅ ju, じょ jo',
      'by: びゃ bya, びゅ byu, びょ byo', 'py: ぴゃ pya, ぴゅ pyu, ぴょ pyo',
    ],
    katakana: [
      'ky: キャ kya, キュ kyu, キョ kyo', 'sh: シャ sha, シュ shu, ショ sho', 'ch: チャ cha, チュ chu, チョ cho',
      'ny: ニャ nya, ニュ nyu, ニョ nyo', 'hy: ヒャ hya, ヒュ hyu, ヒョ hyo', 'my: ミャ mya, ミュ myu, ミョ myo',
      'ry: リャ rya, リュ ryu, リョ ryo', 'gy: ギャ gya, ギュ gyu, ギョ gyo', 'j: ジャ ja, ジュ ju, ジョ jo',
      'by: ビャ bya, ビュ byu, ビョ byo', 'py: ピャ pya, ピュ pyu, ピョ pyo',
      'ext: ティ ti, ディ di, ファ fa, フィ fi, フェ fe, フォ fo, ジェ je, チェ che, シェ she, ウィ wi, ウェ we, ウォ wo',
    ],
  },
  small: {
    hiragana: ['sokuon: っ double', 'long: おう ou, えい ei, うう uu, おお oo'],
    katakana: ['sokuon: ッ double', 'long: ー long'],
  },
};

test('each set lists its groups in order, with the kana and the course\'s romaji', () => {
  for (const set of ['voiced', 'combos', 'small']) {
    for (const script of ['hiragana', 'katakana']) {
      const got = buildGroups(script, set).map((g) =>
        `${g.key}: ${g.characters.map((r) => `${r.char} ${r.romaji}`).join(', ')}`);
      assert.deepEqual(got, KEY[set][script], `${set} ${script}`);
      for (const g of buildGroups(script, set)) {
        assert.equal(g.name_fa, GROUP_META[g.key].name_fa);
        assert.ok(g.characters.every((r) => r.set === set && r.script === script));
      }
    }
  }
  // the basic set is the 92 as before; an unknown set or script gives nothing
  assert.deepEqual(buildGroups('hiragana', 'basic'), buildGroups('hiragana'));
  assert.equal(kanaOfSet('basic'), KANA);
  for (const [script, set] of [['hiragana', 'kanji'], ['romaji', 'voiced'], ['hiragana', '__proto__']]) {
    assert.deepEqual(buildGroups(script, set), [], `${script} ${set}`);
  }
  assert.deepEqual(KANA_SET_KEYS, ['basic', 'voiced', 'combos', 'small']);
  assert.deepEqual(KANA_SET_KEYS.map((s) => kanaOfSet(s).length), [92, 51, 78, 7]);
  // the listening table's filter: every kana, the basic 92 first
  assert.deepEqual(kanaOfFilter('all').map((r) => r.char), [...KANA, ...EXTENDED].map((r) => r.char));
  assert.deepEqual(kanaOfFilter('voiced'), kanaOfSet('voiced'));
  assert.deepEqual(kanaOfFilter('constructor'), []);
});

test('the records are new progress keys: no clash with the 92, with each other or with word keys', () => {
  const basic = new Set(KANA.map((r) => r.char));
  const keys = EXTENDED.map((r) => r.char);
  assert.equal(new Set(keys).size, keys.length);
  for (const k of keys) {
    assert.ok(!basic.has(k), k);
    assert.ok(!k.includes(':'), k); // vocabulary and lesson keys are "vl:…" and "lesson:…"
  }
  // lookups: the basic records stay as they were; the new ones are found too
  assert.equal(findChar('か'), KANA.find((r) => r.char === 'か'));
  assert.equal(setOf(findChar('か')), 'basic');
  for (const [ch, set] of [['が', 'voiced'], ['ヴ', 'voiced'], ['きゃ', 'combos'], ['フォ', 'combos'], ['っ', 'small'], ['ー', 'small'], ['おう', 'small']]) {
    assert.equal(setOf(findChar(ch)), set, ch);
  }
  for (const ch of ['ゃ', 'きや', 'ゎ', 'a', '', undefined, null]) assert.equal(findChar(ch), null, String(ch));
  // reading drills stay with the basic 92
  assert.deepEqual(findCombosForChar('が', 'hiragana', 4), []);
  assert.throws(() => { EXTENDED[0].romaji = 'x'; }, TypeError);
});

test('records have the basic records\' shape; readings follow the course\'s Hepburn', () => {
  const fields = Object.keys(KANA[0]).filter((k) => k !== 'strokes' && k !== 'examples').concat('set', 'strokes', 'examples').sort();
  // wanakana writes loanword sounds and っ/ー its own way
  const OWN = { 'ティ': 'ti', 'ディ': 'di', 'ファ': 'fa', 'フィ': 'fi', 'フェ': 'fe', 'フォ': 'fo', 'ウィ': 'wi', 'ウェ': 'we', 'ウォ': 'wo', 'っ': 'double', 'ッ': 'double', 'ー': 'long' };
  for (const r of EXTENDED) {
    assert.deepEqual(Object.keys(r).sort(), fields, r.char);
    assert.equal(r.strokeCount, r.strokes.length, r.char);
    assert.deepEqual(r.strokes.map((s) => s.order), r.strokes.map((_, i) => i + 1), r.char);
    assert.equal(r.romaji, OWN[r.char] ?? wanakana.toRomaji(r.char), r.char);
    assert.ok(KANA_SETS[r.set].groups.includes(r.group), r.char);
  }
  // the voiced kana begin with their base kana's strokes
  for (const r of EXTENDED.filter((x) => x.set === 'voiced')) {
    const base = findChar(r.char.normalize('NFD')[0]);
    assert.deepEqual(r.strokes.slice(0, base.strokeCount).map((s) => s.direction_en), base.strokes.map((s) => s.direction_en), r.char);
    assert.equal(r.strokeCount - base.strokeCount, r.group === 'p' ? 1 : 2, r.char);
  }
});

// The lesson words and examples, and the kana records' own examples.
function courseTexts() {
  const out = [];
  for (const lesson of LESSONS) {
    for (const w of lesson.words) {
      out.push(w.kana);
      if (w.example_jp) out.push(w.example_jp);
    }
  }
  for (const r of [...KANA, ...EXTENDED]) for (const e of r.examples) out.push(e.word);
  return out;
}

// Characters that are not kana to be taught: punctuation and spaces.
const PUNCTUATION = new Set([' ', '、', '。', '？', '！', '・', '「', '」']);
// Kanji met in the words and examples (the lesson words' `kanji` field is
// excepted as a whole: the course teaches no kanji).
const KANJI = [];

test('every character of every Japanese word and example of the course is taught by some record', () => {
  const records = [...KANA, ...EXTENDED];
  const single = new Set(records.filter((r) => [...r.char].length === 1).map((r) => r.char));
  const pairs = new Set(records.filter((r) => [...r.char].length === 2).map((r) => r.char));
  const inPair = new Set([...pairs].flatMap((p) => [...p]));
  const untaught = new Map();
  const kanji = new Set();
  const note = (ch, text) => { if (!untaught.has(ch)) untaught.set(ch, text); };
  const SMALL = /[ぁぃぅぇぉゃゅょゎァィゥェォャュョヮ]/u;
  for (const text of courseTexts()) {
    const chars = [...text];
    chars.forEach((ch, i) => {
      if (PUNCTUATION.has(ch)) return;
      if (/\p{Script=Han}/u.test(ch)) { kanji.add(ch); return; }
      if (SMALL.test(ch)) {
        // a small vowel or y-kana is read with the kana before it: that pair is taught
        if (!pairs.has(chars[i - 1] + ch)) note(chars[i - 1] + ch, text);
        return;
      }
      if (!single.has(ch) && !inPair.has(ch)) note(ch, text);
    });
  }
  assert.deepEqual([...untaught], []);
  assert.deepEqual([...kanji].sort(), KANJI);
  // the lesson words' kanji, excepted: there are some, and none is kana
  const lessonKanji = new Set(LESSONS.flatMap((l) => l.words.flatMap((w) => [...(w.kanji ?? '')])));
  assert.ok(lessonKanji.size > 100);
});

test('the test above would see an untaught character, a kanji, and a small kana without its pair', () => {
  const records = new Set([...KANA, ...EXTENDED].map((r) => r.char));
  assert.ok(!records.has('ヰ') && !records.has('ぢゃ') && !records.has('ヴァ'));
  // the course's own words that were unreadable before: each is now taught kana by kana
  for (const word of ['ぎゅうにく', 'でんしゃ', 'きょう', 'ちゅうもん', 'パジャマ', 'コーヒー', 'がっこう', 'フォーク']) {
    const units = word.match(/.[ぁぃぅぇぉゃゅょァィゥェォャュョ]?/gu);
    for (const u of units) assert.ok(records.has(u), `${word}: ${u}`);
  }
});

test('examples are course words containing their kana where the course has them, with their readings', () => {
  const lessonWords = new Map();
  for (const l of LESSONS) {
    for (const w of l.words) {
      lessonWords.set(w.kana, w.romaji);
      if (w.example_jp) lessonWords.set(w.example_jp, w.example_romaji);
    }
  }
  let fromLessons = 0;
  for (const r of EXTENDED) {
    assert.ok(r.examples.length <= 2, r.char);
    for (const e of r.examples) {
      assert.deepEqual(Object.keys(e).sort(), ['meaning_en', 'meaning_fa', 'romaji', 'word'], r.char);
      if (r.group === 'long' && r.script === 'hiragana') assert.ok(e.romaji.includes(r.romaji), `${r.char}: ${e.word}`);
      else assert.ok(e.word.includes(r.char), `${e.word} lacks ${r.char}`);
      if (lessonWords.has(e.word)) {
        fromLessons++;
        assert.equal(e.romaji, lessonWords.get(e.word), e.word);
      }
    }
  }
  assert.ok(fromLessons >= 60, `${fromLessons} examples from the lessons`);
  // every voiced hiragana but ぢ, づ, ぺ has a lesson word
  const without = EXTENDED.filter((r) => r.set === 'voiced' && r.script === 'hiragana' && !r.examples.some((e) => lessonWords.has(e.word)));
  assert.deepEqual(without.map((r) => r.char), ['ぢ', 'づ', 'ぺ']);
});

const PERSIAN_LETTER = /[\u0621-\u064A\u067E\u0686\u0698\u06A9\u06AF\u06CC]/;
const ARABIC_ONLY = /[\u064A\u0643\u0649]/;
const LATIN_LETTER = /[A-Za-z]/;
const ARABIC_SCRIPT = /[\u0600-\u06FF]/;

test('Persian texts are Persian (romaji and kana may stand in them), English texts Latin, none empty', () => {
  const fields = [];
  for (const r of EXTENDED) {
    fields.push([r.char, 'pron', r.pron_en, r.pron_fa], [r.char, 'desc', r.desc_en, r.desc_fa]);
    for (const s of r.strokes) fields.push([`${r.char}${s.order}`, 'direction', s.direction_en, s.direction_fa]);
    for (const e of r.examples) fields.push([e.word, 'meaning', e.meaning_en, e.meaning_fa]);
  }
  for (const set of KANA_SET_KEYS) {
    fields.push([set, 'set', KANA_SETS[set].name_en, KANA_SETS[set].name_fa]);
    if (set !== 'basic') fields.push([set, 'rule', KANA_SETS[set].rule_en, KANA_SETS[set].rule_fa]);
    for (const k of KANA_SETS[set].groups) fields.push([k, 'group', GROUP_META[k].name_en, GROUP_META[k].name_fa]);
  }
  for (const [id, what, en, fa] of fields) {
    for (const text of [en, fa]) assert.ok(typeof text === 'string' && text.trim() === text && text.length > 0, `${id} ${what} empty or padded`);
    assert.ok(LATIN_LETTER.test(en) && !ARABIC_SCRIPT.test(en), `${id} ${what}_en: ${en}`);
    assert.ok(PERSIAN_LETTER.test(fa), `${id} ${what}_fa: ${fa}`);
    assert.ok(!ARABIC_ONLY.test(fa), `${id} ${what}_fa uses Arabic letters: ${fa}`);
    assert.ok(!/\d/.test(fa), `${id} ${what}_fa has Latin digits: ${fa}`);
  }
});

// The meanings of the examples are copied from the lessons, whose wording
// may be corrected there first; all else must be what the generator makes.
test('the committed records are what tools/kana-extended.mjs makes', () => {
  const plain = (records) => records.map((r) => ({ ...r, examples: r.examples.map((e) => [e.word, e.romaji]) }));
  assert.deepEqual(plain(JSON.parse(readFileSync(OUT_FILE, 'utf8'))), plain(JSON.parse(formatExtended(buildExtended()))));
});
