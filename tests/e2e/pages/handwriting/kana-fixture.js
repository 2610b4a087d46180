// A few kana records for the handwriting pages and the benchmark, in the
// shape of the course table (only char and strokes are read here).
const s = (order, type, direction_en, direction_fa) => ({ order, type, direction_en, direction_fa });
const L2R = 'Left to right', T2B = 'Top to bottom', TR2BL = 'Top-right to bottom-left', TL2BR = 'Top-left to bottom-right';

export const KANA_FIXTURE = {
  'あ': { char: 'あ', romaji: 'a', strokeCount: 3, strokes: [
    s(1, 'horizontal', `Short horizontal. ${L2R}`, 'از چپ به راست'),
    s(2, 'vertical', `Long vertical that curves. ${T2B}`, 'از بالا به پایین'),
    s(3, 'curve', 'Big loop from top, around', 'حلقه‌ی بزرگ'),
  ] },
  'し': { char: 'し', romaji: 'shi', strokeCount: 1, strokes: [
    s(1, 'curve', `Down, then curve up to the right. ${T2B}`, 'از بالا به پایین'),
  ] },
  'な': { char: 'な', romaji: 'na', strokeCount: 4, strokes: [
    s(1, 'horizontal', `Short horizontal. ${L2R}`, 'از چپ به راست'),
    s(2, 'diagonal', `Slanting stroke. ${TR2BL}`, 'از بالا-راست به پایین-چپ'),
    s(3, 'diagonal', `Short tick on the right. ${TL2BR}`, 'از بالا-چپ به پایین-راست'),
    s(4, 'curve', 'Down with a loop at the bottom', 'پایین با یک حلقه'),
  ] },
  'ほ': { char: 'ほ', romaji: 'ho', strokeCount: 4, strokes: [
    s(1, 'vertical', `Left vertical. ${T2B}`, 'از بالا به پایین'),
    s(2, 'horizontal', `Top horizontal. ${L2R}`, 'از چپ به راست'),
    s(3, 'horizontal', `Second horizontal. ${L2R}`, 'از چپ به راست'),
    s(4, 'curve', 'Down with a loop at the bottom', 'پایین با یک حلقه'),
  ] },
  'ぬ': { char: 'ぬ', romaji: 'nu', strokeCount: 2, strokes: [
    s(1, 'diagonal', `Short slant. ${TL2BR}`, 'از بالا-چپ به پایین-راست'),
    s(2, 'curve', 'Long stroke with a loop at the end', 'خط بلند با حلقه'),
  ] },
  'ア': { char: 'ア', romaji: 'a', strokeCount: 2, strokes: [
    s(1, 'horizontal', `Across, then a hook down. ${L2R}`, 'از چپ به راست'),
    s(2, 'vertical', 'From the bottom of the hook sweep down to the left; read bottom to top', 'از پایین به بالا'),
  ] },
};
