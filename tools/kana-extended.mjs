// Writes ui/content/kana-extended.json: the kana beyond the basic 92 that
// the course's words need, built from the basic records (whose stroke texts
// the new records reuse) and the tables below.
//   node tools/kana-extended.mjs           writes the file
//   node tools/kana-extended.mjs --check   exits 1 when the file is stale
//
// Sets and their groups:
//   voiced  the dakuten rows (g z d b) and the handakuten row (p) of both
//           scripts, and ヴ: the base kana's strokes, then the marks
//   combos  a kana of the i-column with small ゃ/ゅ/ょ (both scripts), and
//           the loanword sounds of katakana (ティ, ファ, ジェ ...): the two
//           kana's strokes in turn
//   small   small っ/ッ (doubling) and the long vowels: ー in katakana,
//           おう/えい/うう/おお in hiragana
// Example words come from the lessons (first two words, in lesson order,
// that contain the record's kana); EXTRA_EXAMPLES gives words for the
// records no lesson word has.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
export const OUT_FILE = join(root, 'ui', 'content', 'kana-extended.json');
const read = (p) => JSON.parse(readFileSync(join(root, p), 'utf8'));

const VOWELS = ['a', 'i', 'u', 'e', 'o'];
// Persian spelling of a syllable: consonant letter + the vowel, as the group
// names of the basic table write them (کا-کی-کو-کِ-کُ).
const FA_VOWEL = { a: 'ا', i: 'ی', u: 'و', e: 'ِ', o: 'ُ' };
const faSyllable = (c, v) => c + FA_VOWEL[v];

// Voiced rows: base row, marks, consonant (romaji, Persian) per vowel.
const VOICED_ROWS = [
  { group: 'g', hira: 'がぎぐげご', kata: 'ガギグゲゴ', base: 'k', romaji: ['ga', 'gi', 'gu', 'ge', 'go'], fa: ['گ', 'گ', 'گ', 'گ', 'گ'] },
  { group: 'z', hira: 'ざじずぜぞ', kata: 'ザジズゼゾ', base: 's', romaji: ['za', 'ji', 'zu', 'ze', 'zo'], fa: ['ز', 'ج', 'ز', 'ز', 'ز'] },
  { group: 'd', hira: 'だぢづでど', kata: 'ダヂヅデド', base: 't', romaji: ['da', 'ji', 'zu', 'de', 'do'], fa: ['د', 'ج', 'ز', 'د', 'د'] },
  { group: 'b', hira: 'ばびぶべぼ', kata: 'バビブベボ', base: 'h', romaji: ['ba', 'bi', 'bu', 'be', 'bo'], fa: ['ب', 'ب', 'ب', 'ب', 'ب'] },
  { group: 'p', hira: 'ぱぴぷぺぽ', kata: 'パピプペポ', base: 'h', romaji: ['pa', 'pi', 'pu', 'pe', 'po'], fa: ['پ', 'پ', 'پ', 'پ', 'پ'], handakuten: true },
];

const BASE_FA = { k: 'ک', s: 'س', t: 'ت', h: 'ه' };
const BASE_EN = { k: 'k', s: 's', t: 't', h: 'h' };

const DAKUTEN_STROKES = [
  { direction_en: 'Dakuten: first short tick at the top right, Top-left to bottom-right', direction_fa: 'دَکوتِن: خط کوتاه اول در بالا-راست، از بالا-چپ به پایین-راست', type: 'diagonal' },
  { direction_en: 'Dakuten: second short tick beside the first, Top-left to bottom-right', direction_fa: 'دَکوتِن: خط کوتاه دوم کنار اولی، از بالا-چپ به پایین-راست', type: 'diagonal' },
];
const HANDAKUTEN_STROKES = [
  { direction_en: 'Handakuten: a small circle at the top right, begun at its top and drawn round to the left', direction_fa: 'هاندَکوتِن: دایره‌ی کوچک در بالا-راست، از بالای آن شروع و رو به چپ دور زده می‌شود', type: 'curve' },
];

// Combinations: the i-column kana, its consonant as the course writes it,
// and its Persian letters.
const COMBO_ROWS = [
  { group: 'ky', hira: 'き', kata: 'キ', en: 'ky', fa: 'کی' },
  { group: 'sh', hira: 'し', kata: 'シ', en: 'sh', fa: 'ش' },
  { group: 'ch', hira: 'ち', kata: 'チ', en: 'ch', fa: 'چ' },
  { group: 'ny', hira: 'に', kata: 'ニ', en: 'ny', fa: 'نی' },
  { group: 'hy', hira: 'ひ', kata: 'ヒ', en: 'hy', fa: 'هی' },
  { group: 'my', hira: 'み', kata: 'ミ', en: 'my', fa: 'می' },
  { group: 'ry', hira: 'り', kata: 'リ', en: 'ry', fa: 'ری' },
  { group: 'gy', hira: 'ぎ', kata: 'ギ', en: 'gy', fa: 'گی' },
  { group: 'j', hira: 'じ', kata: 'ジ', en: 'j', fa: 'ج' },
  { group: 'by', hira: 'び', kata: 'ビ', en: 'by', fa: 'بی' },
  { group: 'py', hira: 'ぴ', kata: 'ピ', en: 'py', fa: 'پی' },
];
const SMALL_Y = { hiragana: ['ゃ', 'ゅ', 'ょ'], katakana: ['ャ', 'ュ', 'ョ'] };
const Y_BIG = { 'ゃ': 'や', 'ゅ': 'ゆ', 'ょ': 'よ', 'ャ': 'ヤ', 'ュ': 'ユ', 'ョ': 'ヨ', 'ァ': 'ア', 'ィ': 'イ', 'ゥ': 'ウ', 'ェ': 'エ', 'ォ': 'オ', 'っ': 'つ', 'ッ': 'ツ' };
// Persian of the joined syllable: the consonant letters + a/u/o.
const Y_FA = ['ا', 'و', 'ُ'];
const Y_VOWEL = ['a', 'u', 'o'];

// Loanword sounds of katakana: kana, romaji, Persian, what they replace.
const LOANWORD = [
  ['ティ', 'ti', 'تی', 'チ'], ['ディ', 'di', 'دی', 'ヂ'],
  ['ファ', 'fa', 'فا', 'ハ'], ['フィ', 'fi', 'فی', 'ヒ'], ['フェ', 'fe', 'فِ', 'ヘ'], ['フォ', 'fo', 'فُ', 'ホ'],
  ['ジェ', 'je', 'جِ', 'ゼ'], ['チェ', 'che', 'چِ', 'テ'], ['シェ', 'she', 'شِ', 'セ'],
  ['ウィ', 'wi', 'وی', 'イ'], ['ウェ', 'we', 'وِ', 'エ'], ['ウォ', 'wo', 'وُ', 'オ'],
];

// Long vowels written in hiragana: the pair, its romaji, the vowel.
const LONG_HIRA = [
  ['おう', 'ou', 'اُ', 'o', 'the long o: お-column kana followed by う'],
  ['えい', 'ei', 'اِ', 'e', 'the long e: え-column kana followed by い'],
  ['うう', 'uu', 'او', 'u', 'the long u: う-column kana followed by う'],
  ['おお', 'oo', 'اُ', 'o', 'the long o in a few words, written お-column kana + お'],
];

// Common words for records that the course's words do not cover (or cover
// once): [kana, word, romaji, English, Persian].
const EXTRA_EXAMPLES = {};
for (const [ch, word, romaji, meaning_en, meaning_fa] of [
  ['ぢ', 'はなぢ', 'hanaji', 'nosebleed', 'خون‌دماغ'], ['ぢ', 'ちぢむ', 'chijimu', 'to shrink', 'کوچک شدن'],
  ['づ', 'つづく', 'tsuzuku', 'to continue', 'ادامه داشتن'], ['づ', 'こづつみ', 'kozutsumi', 'parcel', 'بسته‌ی پستی'],
  ['ぺ', 'ぺこぺこ', 'pekopeko', 'starving', 'خیلی گرسنه'],
  ['ガ', 'ガム', 'gamu', 'chewing gum', 'آدامس'], ['ギ', 'ギター', 'gitaa', 'guitar', 'گیتار'],
  ['グ', 'グラス', 'gurasu', 'glass', 'لیوان'], ['ゲ', 'ゲーム', 'geemu', 'game', 'بازی'],
  ['ゴ', 'ゴール', 'gooru', 'goal', 'گل (فوتبال)'], ['ゾ', 'ゾーン', 'zoon', 'zone', 'منطقه'],
  ['ブ', 'ブラシ', 'burashi', 'brush', 'برس'], ['ポ', 'ポスト', 'posuto', 'postbox', 'صندوق پست'],
  ['ひょ', 'ひょう', 'hyou', 'leopard', 'پلنگ'], ['みゃ', 'みゃく', 'myaku', 'pulse', 'نبض'],
  ['みょ', 'みょうじ', 'myouji', 'family name', 'نام خانوادگی'], ['りゃ', 'りゃく', 'ryaku', 'abbreviation', 'اختصار'],
  ['りゅ', 'りゅう', 'ryuu', 'dragon', 'اژدها'], ['ぎゃ', 'ぎゃく', 'gyaku', 'the opposite', 'برعکس'],
  ['びゃ', 'さんびゃく', 'sanbyaku', 'three hundred', 'سیصد'], ['びょ', 'びょういん', 'byouin', 'hospital', 'بیمارستان'],
  ['ぴゃ', 'ろっぴゃく', 'roppyaku', 'six hundred', 'ششصد'], ['ぴょ', 'はっぴょう', 'happyou', 'presentation', 'ارائه'],
  ['キャ', 'キャベツ', 'kyabetsu', 'cabbage', 'کلم'], ['キュ', 'キューブ', 'kyuubu', 'cube', 'مکعب'],
  ['シュ', 'シュークリーム', 'shuukuriimu', 'cream puff', 'نان خامه‌ای'], ['ショ', 'ショー', 'shoo', 'show', 'نمایش'],
  ['チャ', 'チャンス', 'chansu', 'chance', 'فرصت'], ['チュ', 'チューリップ', 'chuurippu', 'tulip', 'لاله'],
  ['チョ', 'チョコレート', 'chokoreeto', 'chocolate', 'شکلات'], ['ミュ', 'ミュージック', 'myuujikku', 'music', 'موسیقی'],
  ['リュ', 'リュック', 'ryukku', 'backpack', 'کوله‌پشتی'], ['ギャ', 'ギャラリー', 'gyararii', 'gallery', 'گالری'],
  ['ジョ', 'ジョギング', 'jogingu', 'jogging', 'دویدن آرام'], ['ビュ', 'ビュッフェ', 'byuffe', 'buffet', 'بوفه'],
  ['ティ', 'パーティー', 'paatii', 'party', 'مهمانی'], ['ティ', 'ティッシュ', 'tisshu', 'tissue', 'دستمال کاغذی'],
  ['ディ', 'ディナー', 'dinaa', 'dinner', 'شام'], ['ファ', 'ソファ', 'sofa', 'sofa', 'مبل'],
  ['ファ', 'ファイル', 'fairu', 'file', 'پرونده'], ['フィ', 'フィルム', 'firumu', 'film (for a camera)', 'فیلم عکاسی'],
  ['フェ', 'カフェ', 'kafe', 'café', 'کافه'], ['ジェ', 'ジェット', 'jetto', 'jet', 'جت'],
  ['チェ', 'チェック', 'chekku', 'check', 'بررسی'], ['シェ', 'シェフ', 'shefu', 'chef', 'سرآشپز'],
  ['ウィ', 'ウィンク', 'winku', 'wink', 'چشمک'], ['ウェ', 'ウェブ', 'webu', 'the web', 'وب'],
  ['ウォ', 'ウォーキング', 'wookingu', 'walking', 'پیاده‌روی'],
]) (EXTRA_EXAMPLES[ch] ??= []).push({ word, romaji, meaning_en, meaning_fa });

const SETS = ['voiced', 'combos', 'small'];

function lessonWords() {
  const out = [];
  for (const lesson of read('ui/content/lessons.json')) {
    for (const w of lesson.words) out.push(w);
  }
  return out;
}

// Up to `limit` course words for a record: first the lesson words whose
// kana contains `ch`, then the lesson examples that do, in lesson order; a
// long-vowel pair is found by the course's romaji instead (おう stands for
// every o-column kana + う: きょう kyou). EXTRA_EXAMPLES fills in where the
// course has none.
function examplesFor(ch, words, limit = 2, romajiPart = null) {
  const out = [];
  const seen = new Set();
  const has = (kana, romaji) => (romajiPart
    ? String(romaji).split(/[ /]+/).some((w) => w.includes(romajiPart)) && /[\u3041-\u3096]/.test(kana) && !/[\u30a1-\u30fc]/.test(kana)
    : kana.includes(ch));
  const candidates = [
    ...words.map((w) => ({ word: w.kana, romaji: w.romaji, meaning_en: w.meaning_en, meaning_fa: w.meaning_fa })),
    ...words.map((w) => ({ word: w.example_jp, romaji: w.example_romaji, meaning_en: w.example_en, meaning_fa: w.example_fa })),
  ];
  for (const c of candidates) {
    if (out.length >= limit) break;
    if (!c.word || seen.has(c.word) || !has(c.word, c.romaji)) continue;
    seen.add(c.word);
    out.push(c);
  }
  for (const e of EXTRA_EXAMPLES[ch] || []) {
    if (out.length >= limit) break;
    if (!seen.has(e.word)) out.push(e);
  }
  return out;
}

function strokesWith(base, more) {
  return [...base.strokes.map(({ direction_en, direction_fa, type }) => ({ direction_en, direction_fa, type })), ...more]
    .map((s, i) => ({ order: i + 1, ...s }));
}

// The strokes of a small kana: its full-size twin's strokes, named small.
function smallStrokes(small, big) {
  return big.strokes.map(({ direction_en, direction_fa, type }) => ({
    direction_en: `Small ${small}: ${direction_en}`,
    direction_fa: `${small} کوچک: ${direction_fa}`,
    type,
  }));
}

function record(fields) {
  const { strokes } = fields;
  return {
    char: fields.char,
    romaji: fields.romaji,
    pron_en: fields.pron_en,
    pron_fa: fields.pron_fa,
    desc_en: fields.desc_en,
    desc_fa: fields.desc_fa,
    strokeCount: strokes.length,
    set: fields.set,
    group: fields.group,
    script: fields.script,
    strokes: strokes.map((s, i) => ({ order: i + 1, direction_en: s.direction_en, direction_fa: s.direction_fa, type: s.type })),
    examples: fields.examples,
  };
}

export function buildExtended() {
  const basic = read('ui/content/kana.json');
  const byChar = new Map(basic.map((r) => [r.char, r]));
  const words = lessonWords();
  const out = [];
  const made = new Map();
  const add = (r) => { out.push(r); made.set(r.char, r); };
  const rec = (ch) => made.get(ch) || byChar.get(ch);

  for (const script of ['hiragana', 'katakana']) {
    // voiced
    for (const row of VOICED_ROWS) {
      const chars = script === 'hiragana' ? row.hira : row.kata;
      [...chars].forEach((ch, i) => {
        const base = byChar.get(ch.normalize('NFD')[0]);
        const v = VOWELS[i];
        const r = row.romaji[i];
        const fa = faSyllable(row.fa[i], v);
        const baseFa = faSyllable(BASE_FA[row.base], v);
        const mark = row.handakuten ? 'handakuten' : 'dakuten';
        const markFa = row.handakuten ? 'هاندَکوتِن (دایره‌ی کوچک)' : 'دَکوتِن (دو خط کوچک)';
        let desc_en = `${base.char} (${base.romaji}) with the ${mark} ${row.handakuten ? '(a small circle)' : '(two short ticks)'}: ${BASE_EN[row.base]} becomes ${row.romaji[i].replace(/[aiueo]$/, '')}.`;
        let desc_fa = `${base.char} (${base.romaji}) با ${markFa}: صدای «${BASE_FA[row.base]}» به «${row.fa[i]}» تبدیل می‌شود.`;
        if (ch === 'ぢ' || ch === 'ヂ') {
          desc_en += ` Read like ${script === 'hiragana' ? 'じ' : 'ジ'} (ji); used only in a few words.`;
          desc_fa += ` مثل ${script === 'hiragana' ? 'じ' : 'ジ'} (ji) خوانده می‌شود و فقط در چند کلمه می‌آید.`;
        } else if (ch === 'づ' || ch === 'ヅ') {
          desc_en += ` Read like ${script === 'hiragana' ? 'ず' : 'ズ'} (zu); used only in a few words.`;
          desc_fa += ` مثل ${script === 'hiragana' ? 'ず' : 'ズ'} (zu) خوانده می‌شود و فقط در چند کلمه می‌آید.`;
        } else if (ch === 'じ' || ch === 'ジ') {
          desc_en = `${base.char} (${base.romaji}) with the dakuten (two short ticks): shi becomes ji.`;
          desc_fa = `${base.char} (${base.romaji}) با ${markFa}: «شی» به «جی» تبدیل می‌شود.`;
        }
        add(record({
          char: ch, romaji: r, set: 'voiced', group: row.group, script,
          pron_en: r, pron_fa: `${fa} — همان «${baseFa}» با صدای «${row.fa[i]}»`,
          desc_en, desc_fa,
          strokes: strokesWith(base, row.handakuten ? HANDAKUTEN_STROKES : DAKUTEN_STROKES),
          examples: examplesFor(ch, words),
        }));
      });
    }
    if (script === 'katakana') {
      const u = byChar.get('ウ');
      add(record({
        char: 'ヴ', romaji: 'vu', set: 'voiced', group: 'v', script,
        pron_en: 'voo (v as in "very")', pron_fa: 'وو — «و» با لب پایین و دندان، مثل v انگلیسی',
        desc_en: 'ウ with the dakuten: a v sound for loanwords. Many speakers say it like ブ (bu).',
        desc_fa: 'ウ با دَکوتِن: صدای v برای کلمه‌های خارجی. بسیاری از ژاپنی‌ها آن را مثل ブ (bu) می‌گویند.',
        strokes: strokesWith(u, DAKUTEN_STROKES),
        examples: examplesFor('ヴ', words),
      }));
    }
  }

  for (const script of ['hiragana', 'katakana']) {
    for (const row of COMBO_ROWS) {
      const first = rec(script === 'hiragana' ? row.hira : row.kata);
      SMALL_Y[script].forEach((small, i) => {
        const big = byChar.get(Y_BIG[small]);
        const romaji = row.en + Y_VOWEL[i];
        const ch = first.char + small;
        const fa = row.fa + Y_FA[i];
        add(record({
          char: ch, romaji, set: 'combos', group: row.group, script,
          pron_en: `${romaji} (one syllable)`,
          pron_fa: `${fa} — «${first.romaji}» و «${big.romaji}» با هم، در یک هجا`,
          desc_en: `${first.char} (${first.romaji}) + small ${small}: the two merge into one syllable, ${romaji}. A full-size ${big.char} would be read apart: ${first.romaji}-${big.romaji}.`,
          desc_fa: `${first.char} (${first.romaji}) و ${small} کوچک با هم یک هجا می‌شوند: ${romaji}. اگر ${big.char} بزرگ نوشته شود جدا خوانده می‌شود: ${first.romaji}-${big.romaji}.`,
          strokes: [...first.strokes, ...smallStrokes(small, big)],
          examples: examplesFor(ch, words),
        }));
      });
    }
    if (script === 'katakana') {
      for (const [ch, romaji, fa, near] of LOANWORD) {
        const first = rec(ch[0]);
        const small = ch[1];
        const big = byChar.get(Y_BIG[small]);
        add(record({
          char: ch, romaji, set: 'combos', group: 'ext', script,
          pron_en: `${romaji} (one syllable, in loanwords)`,
          pron_fa: `${fa} — صدایی که فقط در کلمه‌های خارجی می‌آید`,
          desc_en: `${first.char} + small ${small}: ${romaji}, a sound Japanese has no kana of its own for; older loanwords use ${near} instead.`,
          desc_fa: `${first.char} و ${small} کوچک با هم: ${romaji}، صدایی که ژاپنی برایش حرف جداگانه ندارد؛ کلمه‌های قدیمی‌تر به جای آن ${near} دارند.`,
          strokes: [...first.strokes, ...smallStrokes(small, big)],
          examples: examplesFor(ch, words),
        }));
      }
    }
  }

  // small っ / ッ and the long vowels
  for (const [ch, script] of [['っ', 'hiragana'], ['ッ', 'katakana']]) {
    const big = byChar.get(Y_BIG[ch]);
    add(record({
      char: ch, romaji: 'double', set: 'small', group: 'sokuon', script,
      pron_en: 'a short stop: the next consonant is doubled (kk, tt, ss, pp)',
      pron_fa: 'مکث کوتاه — صامت بعدی دوتایی (مشدد) خوانده می‌شود',
      desc_en: `Small ${ch} is not read as tsu: it holds the next consonant for a beat, and romaji writes that consonant twice (きって kitte); before ch it is written t (どっち dotchi).`,
      desc_fa: `${ch} کوچک «تسو» خوانده نمی‌شود: صامت بعدی را یک ضرب نگه می‌دارد، مثل تشدید، و در روماجی آن صامت دو بار نوشته می‌شود (きって kitte)؛ پیش از ch به صورت t نوشته می‌شود (どっち dotchi).`,
      strokes: smallStrokes(ch, big),
      examples: examplesFor(ch, words),
    }));
  }
  add(record({
    char: 'ー', romaji: 'long', set: 'small', group: 'long', script: 'katakana',
    pron_en: 'makes the vowel before it long (aa, ii, uu, ee, oo)',
    pron_fa: 'کشیدن مصوت — مصوت قبلی دو برابر کشیده می‌شود',
    desc_en: 'The long-vowel mark of katakana: the vowel before it lasts twice as long, and romaji writes that vowel twice (ケーキ keeki, コーヒー koohii).',
    desc_fa: 'علامت کشش در کاتاکانا: مصوت پیش از آن دو برابر کشیده می‌شود و در روماجی آن مصوت دو بار نوشته می‌شود (ケーキ keeki، コーヒー koohii).',
    strokes: [{ direction_en: 'One straight line through the middle, Left to right', direction_fa: 'یک خط صاف از وسط، از چپ به راست', type: 'horizontal' }],
    examples: examplesFor('ー', words),
  }));
  for (const [ch, romaji, fa, v, en] of LONG_HIRA) {
    const a = byChar.get(ch[0]);
    const b = byChar.get(ch[1]);
    const doubled = v + v;
    const note = ch === 'えい'
      ? 'romaji keeps the spelling: ei (えいが eiga).'
      : ch === 'おう' ? 'romaji keeps the spelling: ou (きょう kyou).' : `romaji writes it ${romaji}.`;
    const noteFa = ch === 'えい'
      ? 'روماجی همان املا را نگه می‌دارد: ei (えいが eiga).'
      : ch === 'おう' ? 'روماجی همان املا را نگه می‌دارد: ou (きょう kyou).' : `در روماجی ${romaji} نوشته می‌شود.`;
    add(record({
      char: ch, romaji, set: 'small', group: 'long', script: 'hiragana',
      pron_en: `${doubled} (a long ${v}, held twice as long)`,
      pron_fa: `${fa} کشیده — «${fa}» دو برابر بلند‌تر`,
      desc_en: `${en}; read as one long ${v}, ${note}`,
      desc_fa: `${a.char} و ${b.char} با هم یک «${fa}» کشیده خوانده می‌شوند؛ ${noteFa}`,
      strokes: [...a.strokes, ...b.strokes],
      examples: examplesFor(ch, words, 2, romaji),
    }));
  }
  // Table order: set by set, hiragana before katakana within a set.
  const rank = (r) => SETS.indexOf(r.set) * 2 + (r.script === 'hiragana' ? 0 : 1);
  return out.map((r, i) => [r, i]).sort((a, b) => rank(a[0]) - rank(b[0]) || a[1] - b[1]).map(([r]) => r);
}

export const EXTENDED_SETS = SETS;

export function formatExtended(records) {
  return `${JSON.stringify(records, null, 2)}\n`;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const text = formatExtended(buildExtended());
  if (process.argv.includes('--check')) {
    let current = '';
    try { current = readFileSync(OUT_FILE, 'utf8'); } catch { /* missing */ }
    if (current !== text) {
      console.error('kana-extended.json is stale: run node tools/kana-extended.mjs');
      process.exit(1);
    }
    console.log('kana-extended.json is up to date');
  } else {
    writeFileSync(OUT_FILE, text);
    console.log(`wrote ${OUT_FILE}`);
  }
}
