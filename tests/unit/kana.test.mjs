// Kana table: lookups, and validation of the course data itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as wanakana from 'wanakana';
import {
  KANA, GROUP_KEYS, GROUP_META, buildGroups, hasAnimation, findChar,
  findExtraExamplesForChar, findCombosForChar,
  L2R_EN, L2R_FA, R2L_EN, R2L_FA, T2B_EN, T2B_FA, TR2BL_EN, TR2BL_FA, TL2BR_EN, TL2BR_FA,
} from '../../ui/src/content/kana.js';

// ───────── lookups ─────────

test('buildGroups lists every group of a script in order, with its characters in chart order', () => {
  for (const script of ['hiragana', 'katakana']) {
    const groups = buildGroups(script);
    assert.deepEqual(groups.map((g) => g.key), GROUP_KEYS);
    assert.deepEqual(groups.map((g) => g.characters.length), [5, 5, 5, 5, 5, 5, 5, 3, 5, 2, 1]);
    for (const g of groups) {
      assert.equal(g.name_en, GROUP_META[g.key].name_en);
      assert.equal(g.name_fa, GROUP_META[g.key].name_fa);
      assert.ok(g.characters.every((r) => r.script === script && r.group === g.key));
    }
  }
  assert.equal(buildGroups('hiragana')[0].characters[0].char, 'あ');
  assert.equal(buildGroups('katakana')[0].characters[0].char, 'ア');
  assert.deepEqual(buildGroups('hiragana')[7].characters.map((r) => r.char), ['や', 'ゆ', 'よ']);
  assert.deepEqual(buildGroups('romaji'), []);
  assert.deepEqual(buildGroups(undefined), []);
});

test('findChar finds either script and answers null outside the table', () => {
  assert.equal(findChar('ア').script, 'katakana');
  assert.equal(findChar('あ').script, 'hiragana');
  assert.equal(findChar('ん').romaji, 'n');
  for (const ch of ['ゃ', 'ゎ', 'a', '', undefined]) assert.equal(findChar(ch), null, String(ch));
  // the kana beyond the 92 are records of their own (tests/unit/kana-extended.test.mjs)
  assert.equal(findChar('が').set, 'voiced');
  assert.ok(KANA.every((r) => hasAnimation(r)));
});

test('findCombosForChar pairs the character with the rest of a script, character first', () => {
  const ka = findCombosForChar('か', 'hiragana', 4);
  assert.deepEqual(ka.map((e) => e.word), ['かあ', 'かい', 'かう', 'かえ']);
  assert.deepEqual(ka[0], {
    word: 'かあ', romaji: 'ka-a', meaning_en: 'practice reading (ka + a)', meaning_fa: 'تمرین خواندن (ka + a)',
  });
  // The character itself is skipped, not paired with itself.
  assert.deepEqual(findCombosForChar('あ', 'hiragana', 4).map((e) => e.word), ['あい', 'あう', 'あえ', 'あお']);
  assert.equal(findCombosForChar('ン', 'katakana', 200).length, 45);
  for (const [ch, script, limit] of [['か', 'hiragana', 0], ['か', 'hiragana', -1], ['', 'hiragana', 4], ['が', 'hiragana', 4]]) {
    assert.deepEqual(findCombosForChar(ch, script, limit), [], `${ch} ${limit}`);
  }
});

const word = (kana, extra = {}) => ({ kana, romaji: `r:${kana}`, meaning_en: `en:${kana}`, meaning_fa: `fa:${kana}`, ...extra });
const LESSONS_FIXTURE = [
  { id: 'one', words: [word('ほん'), word('いぬ'), word('みかん'), { romaji: 'x', meaning_en: 'x', meaning_fa: 'x' }, word('ほん')] },
  { id: 'two', words: [word('みかん'), word('でんわ'), word('さんぽ'), word('せんせい')] },
  { id: 'three', words: [word('きんようび')] },
];

test('findExtraExamplesForChar walks the lessons in order, once per word, skipping excluded words', () => {
  const all = findExtraExamplesForChar('ん', [], 50, LESSONS_FIXTURE);
  assert.deepEqual(all.map((e) => e.word), ['ほん', 'みかん', 'でんわ', 'さんぽ', 'せんせい', 'きんようび']);
  assert.deepEqual(all[0], { word: 'ほん', romaji: 'r:ほん', meaning_en: 'en:ほん', meaning_fa: 'fa:ほん' });

  assert.deepEqual(
    findExtraExamplesForChar('ん', ['みかん', 'せんせい'], 50, LESSONS_FIXTURE).map((e) => e.word),
    ['ほん', 'でんわ', 'さんぽ', 'きんようび'],
  );
  // A Set of shown words works as well as a list; absent means nothing excluded.
  assert.equal(findExtraExamplesForChar('ん', new Set(['ほん']), 50, LESSONS_FIXTURE).length, 5);
  assert.equal(findExtraExamplesForChar('ん', undefined, 50, LESSONS_FIXTURE).length, 6);
  // Stops in the middle of a lesson.
  assert.deepEqual(findExtraExamplesForChar('ん', [], 3, LESSONS_FIXTURE).map((e) => e.word), ['ほん', 'みかん', 'でんわ']);
  assert.deepEqual(findExtraExamplesForChar('ぬ', [], 5, LESSONS_FIXTURE).map((e) => e.word), ['いぬ']);
  assert.deepEqual(findExtraExamplesForChar('', [], 5, LESSONS_FIXTURE), []);
});

test('findExtraExamplesForChar with no room does not read the lessons at all', () => {
  const untouchable = new Proxy([], { get() { throw new Error('lessons were read'); } });
  assert.deepEqual(findExtraExamplesForChar('ん', [], 0, untouchable), []);
  assert.deepEqual(findExtraExamplesForChar('ん', [], -2, untouchable), []);
  // The real lesson table is the default source.
  assert.ok(Array.isArray(findExtraExamplesForChar('ん', [], 3)));
});

// ───────── the data ─────────

// Character, reading, and stroke types (H horizontal, V vertical, D diagonal, C curve) per group.
const KEY = {
  hiragana: {
    vowels: 'あ a HVC, い i DC, う u HC, え e HC, お o HCC',
    k: 'か ka CDD, き ki HHDC, く ku C, け ke VHV, こ ko CH',
    s: 'さ sa HCD, し shi C, す su HC, せ se HVC, そ so C',
    t: 'た ta HVHH, ち chi HC, つ tsu C, て te C, と to VC',
    n: 'な na HDCC, に ni CHH, ぬ nu DC, ね ne VC, の no C',
    h: 'は ha VHC, ひ hi C, ふ fu CCCD, へ he D, ほ ho VHHC',
    m: 'ま ma HHC, み mi CC, む mu HCC, め me DC, も mo CHH',
    y: 'や ya CCV, ゆ yu CC, よ yo HC',
    r: 'ら ra CC, り ri CV, る ru C, れ re VC, ろ ro C',
    w: 'わ wa VC, を wo HCC',
    n_final: 'ん n C',
  },
  katakana: {
    vowels: 'ア a CV, イ i DV, ウ u VVC, エ e HVH, オ o HVD',
    k: 'カ ka CD, キ ki HHV, ク ku DC, ケ ke DHD, コ ko CH',
    s: 'サ sa HVD, シ shi DDD, ス su CD, セ se CC, ソ so DD',
    t: 'タ ta DCD, チ chi DHC, ツ tsu DDD, テ te HHD, ト to VD',
    n: 'ナ na HV, ニ ni HH, ヌ nu CD, ネ ne DCVD, ノ no D',
    h: 'ハ ha DD, ヒ hi HC, フ fu C, ヘ he D, ホ ho HVDD',
    m: 'マ ma CD, ミ mi DDD, ム mu CD, メ me DD, モ mo HHC',
    y: 'ヤ ya HV, ユ yu CH, ヨ yo CHH',
    r: 'ラ ra HC, リ ri VV, ル ru CC, レ re C, ロ ro VCH',
    w: 'ワ wa VC, ヲ wo HHD',
    n_final: 'ン n DD',
  },
};
const TYPE = { H: 'horizontal', V: 'vertical', D: 'diagonal', C: 'curve' };
const EXPECTED = Object.entries(KEY).flatMap(([script, groups]) =>
  GROUP_KEYS.flatMap((group) => groups[group].split(', ').map((entry) => {
    const [char, romaji, types] = entry.split(' ');
    return { char, romaji, script, group, types: [...types].map((t) => TYPE[t]) };
  })));

const ONE_EXAMPLE = new Set(['る', 'を', 'ヌ', 'ヲ']);
const VOWELS = new Set('あいうえおアイウエオ');

test('the table holds the 92 characters in order with their readings, groups and stroke types', () => {
  assert.equal(KANA.length, 92);
  assert.deepEqual(
    KANA.map((r) => ({ char: r.char, romaji: r.romaji, script: r.script, group: r.group, types: r.strokes.map((s) => s.type) })),
    EXPECTED,
  );
  assert.equal(new Set(KANA.map((r) => r.char)).size, 92);
  // A hiragana and its katakana twin share a reading.
  assert.deepEqual(KANA.slice(0, 46).map((r) => r.romaji), KANA.slice(46).map((r) => r.romaji));
  for (const r of KANA) {
    assert.equal(r.strokeCount, r.strokes.length, r.char);
    assert.deepEqual(r.strokes.map((s) => s.order), r.strokes.map((_, i) => i + 1), r.char);
    assert.equal(wanakana.toRomaji(r.char), r.romaji, r.char);
  }
  const strokes = KANA.flatMap((r) => r.strokes);
  const count = (type) => strokes.filter((s) => s.type === type).length;
  assert.deepEqual([strokes.length, count('curve'), count('horizontal'), count('diagonal'), count('vertical')], [212, 78, 54, 50, 30]);
  assert.equal(KANA.filter((r) => r.script === 'hiragana').reduce((n, r) => n + r.strokeCount, 0), 104);
});

test('every direction phrase in an English stroke text is matched by its Persian twin', () => {
  const pairs = [[L2R_EN, L2R_FA], [R2L_EN, R2L_FA], [T2B_EN, T2B_FA], [TR2BL_EN, TR2BL_FA], [TL2BR_EN, TL2BR_FA]];
  let withPhrase = 0;
  for (const r of KANA) {
    for (const s of r.strokes) {
      const en = pairs.filter(([e]) => s.direction_en.endsWith(`, ${e}`)).map(([, f]) => f);
      const fa = pairs.map(([, f]) => f).filter((f) => s.direction_fa.endsWith(`، ${f}`));
      assert.deepEqual(en, fa, `${r.char}${s.order}: ${s.direction_en} / ${s.direction_fa}`);
      withPhrase += en.length;
    }
  }
  assert.ok(withPhrase > 100, `only ${withPhrase} strokes end with a direction phrase`);
});

test('path data is on every stroke of the ten vowels and nowhere else', () => {
  const pathSyntax = /^M -?\d+(\.\d+)? -?\d+(\.\d+)?( [MLQC]( -?\d+(\.\d+)?)+)*$/;
  for (const r of KANA) {
    for (const s of r.strokes) {
      if (!VOWELS.has(r.char)) {
        assert.ok(!('d' in s), `${r.char}${s.order} has path data`);
        continue;
      }
      assert.match(s.d, pathSyntax, `${r.char}${s.order}`);
      const nums = s.d.match(/-?\d+(\.\d+)?/g).map(Number);
      assert.ok(nums.every((n) => n >= 0 && n <= 200), `${r.char}${s.order} leaves the 200-unit box`);
      // Each command carries the right number of coordinates.
      for (const [, cmd, args] of s.d.matchAll(/([MLQC])([^MLQC]*)/g)) {
        const n = args.trim().split(/\s+/).length;
        const arity = { M: 2, L: 2, Q: 4, C: 6 }[cmd];
        assert.ok(n > 0 && n % arity === 0, `${r.char}${s.order} ${cmd} has ${n} numbers`);
      }
    }
  }
});

test('the two model records are as designed', () => {
  const a = findChar('あ');
  assert.deepEqual({ ...a, strokes: undefined, examples: undefined }, {
    char: 'あ', romaji: 'a', pron_en: 'ah', pron_fa: 'آ — مثل آ در «آب»',
    desc_en: 'First vowel. Open your mouth wide, like the "a" in "father".',
    desc_fa: 'اولین مصوت. دهان را باز نگه دار، شبیه «آ» در «آب».',
    strokeCount: 3, group: 'vowels', script: 'hiragana', strokes: undefined, examples: undefined,
  });
  assert.deepEqual(a.strokes, [
    { order: 1, d: 'M 50 56 Q 100 46 150 58', direction_en: `Horizontal curve, ${L2R_EN}`, direction_fa: `خط افقی منحنی، ${L2R_FA}`, type: 'horizontal' },
    {
      order: 2, d: 'M 88 52 C 82 88 78 118 70 138 Q 62 150 54 142',
      direction_en: `Vertical through the first stroke, bending a little to the right at the bottom, ${T2B_EN}`,
      direction_fa: `خط عمودی از میان خط اول که در پایین کمی به راست خم می‌شود، ${T2B_FA}`, type: 'vertical',
    },
    {
      order: 3, d: 'M 120 64 C 98 96 96 128 114 144 Q 130 152 134 138 L 134 168',
      direction_en: 'From the middle, down to the left, then a loop up and around to the right, ending in a curve down to the left',
      direction_fa: 'از وسط رو به پایین و چپ، سپس حلقه‌ای رو به بالا و دور سمت راست که با منحنی‌ای رو به پایین و چپ تمام می‌شود', type: 'curve',
    },
  ]);
  assert.deepEqual(a.examples, [
    { word: 'あい', romaji: 'ai', meaning_en: 'love', meaning_fa: 'عشق' },
    { word: 'あさ', romaji: 'asa', meaning_en: 'morning', meaning_fa: 'صبح' },
  ]);
  const ki = findChar('き');
  assert.deepEqual({ ...ki, strokes: undefined, examples: undefined }, {
    char: 'き', romaji: 'ki', pron_en: 'kee', pron_fa: 'کی — مثل کی در «کیش»', desc_en: 'k + i.', desc_fa: 'ک + ای.',
    strokeCount: 4, group: 'k', script: 'hiragana', strokes: undefined, examples: undefined,
  });
  assert.deepEqual(ki.strokes, [
    { order: 1, direction_en: `Horizontal, ${L2R_EN}`, direction_fa: `افقی، ${L2R_FA}`, type: 'horizontal' },
    { order: 2, direction_en: `Second horizontal, a little longer, ${L2R_EN}`, direction_fa: `افقی دوم، کمی بلند‌تر، ${L2R_FA}`, type: 'horizontal' },
    { order: 3, direction_en: `Long slanted stroke through both horizontals, ${TL2BR_EN}`, direction_fa: `خط مایل بلند از میان هر دو خط افقی، ${TL2BR_FA}`, type: 'diagonal' },
    { order: 4, direction_en: 'Curve at the bottom: down, then along to the right', direction_fa: 'منحنی پایین: رو به پایین، سپس به سمت راست', type: 'curve' },
  ]);
  assert.deepEqual(ki.examples, [
    { word: 'き', romaji: 'ki', meaning_en: 'tree', meaning_fa: 'درخت' },
    { word: 'きつね', romaji: 'kitsune', meaning_en: 'fox', meaning_fa: 'روباه' },
  ]);
});

test('examples are real words of the right script that contain their character, with matching romaji', () => {
  const all = KANA.flatMap((r) => r.examples);
  assert.equal(all.length, 180);
  // The listening view lists each example word once: three words serve two characters.
  assert.equal(new Set(all.map((e) => e.word)).size, 177);
  for (const r of KANA) {
    assert.equal(r.examples.length, ONE_EXAMPLE.has(r.char) ? 1 : 2, r.char);
    for (const e of r.examples) {
      assert.deepEqual(Object.keys(e).sort(), ['meaning_en', 'meaning_fa', 'romaji', 'word'], r.char);
      assert.ok(e.word.includes(r.char), `${e.word} lacks ${r.char}`);
      const ok = r.script === 'hiragana' ? wanakana.isHiragana(e.word) : wanakana.isKatakana(e.word);
      assert.ok(ok, `${e.word} is not all ${r.script}`);
      assert.equal(wanakana.toRomaji(e.word), e.romaji, e.word);
    }
  }
});

const PERSIAN_LETTER = /[\u0621-\u064A\u067E\u0686\u0698\u06A9\u06AF\u06CC]/;
const ARABIC_ONLY = /[\u064A\u0643\u0649]/; // Arabic yeh, kaf and alef maksura instead of Persian ی and ک
const LATIN_LETTER = /[A-Za-z]/;
const ARABIC_SCRIPT = /[\u0600-\u06FF]/;

test('Persian fields are in Persian script, English fields in Latin script, and none is empty', () => {
  const fields = [];
  for (const r of KANA) {
    fields.push([r.char, 'pron', r.pron_en, r.pron_fa], [r.char, 'desc', r.desc_en, r.desc_fa]);
    for (const s of r.strokes) fields.push([`${r.char}${s.order}`, 'direction', s.direction_en, s.direction_fa]);
    for (const e of r.examples) fields.push([e.word, 'meaning', e.meaning_en, e.meaning_fa]);
  }
  for (const k of GROUP_KEYS) fields.push([k, 'group', GROUP_META[k].name_en, GROUP_META[k].name_fa]);
  for (const [id, what, en, fa] of fields) {
    for (const text of [en, fa]) assert.ok(typeof text === 'string' && text.trim() === text && text.length > 0, `${id} ${what} empty or padded`);
    assert.ok(LATIN_LETTER.test(en) && !ARABIC_SCRIPT.test(en), `${id} ${what}_en: ${en}`);
    // Readings in parentheses (practice combos) are the only Latin a Persian field may carry; the table has none.
    assert.ok(PERSIAN_LETTER.test(fa) && !LATIN_LETTER.test(fa), `${id} ${what}_fa: ${fa}`);
    assert.ok(!ARABIC_ONLY.test(fa), `${id} ${what}_fa uses Arabic letters: ${fa}`);
  }
});

test('searching the listening table for "ka" finds か and the katakana whose description names the script', () => {
  const hits = KANA.filter((r) => [r.char, r.romaji, r.pron_en, r.pron_fa, r.desc_fa, r.desc_en].join(' ').toLowerCase().includes('ka'));
  assert.deepEqual(hits.map((r) => r.char), ['か', 'ア', 'イ', 'ウ', 'エ', 'オ', 'カ', 'ヲ']);
});

test('the table cannot be changed at run time', () => {
  assert.throws(() => { KANA[0].romaji = 'x'; }, TypeError);
  assert.throws(() => { KANA.push({}); }, TypeError);
});
