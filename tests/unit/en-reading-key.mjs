// The English reading key as a mapping from the phonemes of the CMU
// pronouncing dictionary (ARPAbet, American) to the letters a reading writes
// for them. A reading agrees with the dictionary when, without its hyphens
// and capitals, it is one of the spellings the mapping allows for one of the
// dictionary's pronunciations of the words.
import { dictionary } from 'cmu-pronouncing-dictionary';

// Letters for a consonant.
const CONSONANTS = {
  P: 'p', B: 'b', T: 't', D: 'd', K: 'k', G: 'g', F: 'f', V: 'v', TH: 'th', DH: 'th', S: 's', Z: 'z',
  SH: 'sh', ZH: 'zh', HH: 'h', M: 'm', N: 'n', L: 'l', R: 'r', W: 'w', Y: 'y', CH: 'ch', JH: 'j', NG: 'ng',
};

// Letters for a vowel by stress: a stressed one (1 or 2) is written in full;
// an unstressed one (0) is the weak vowel, uh or (for the weak vowel of
// "rabbit", close to a short i) i. The dictionary writes both of these weak
// vowels AH0 in many words, so AH0 allows either; IH0 is always i. ee, oh, oo
// and the diphthongs keep their letters unstressed.
const VOWELS = {
  AA: { full: ['o', 'ah'], weak: ['o', 'ah'] },
  AE: { full: ['a'], weak: ['a'] },
  AH: { full: ['u'], weak: ['uh', 'i'] },
  AO: { full: ['aw', 'o'], weak: ['aw', 'o'] },
  AW: { full: ['ow'], weak: ['ow'] },
  AY: { full: ['ai'], weak: ['ai'] },
  EH: { full: ['e'], weak: ['e'] },
  ER: { full: ['ur'], weak: ['er'] },
  EY: { full: ['ay'], weak: ['ay'] },
  IH: { full: ['i'], weak: ['i'] },
  IY: { full: ['ee'], weak: ['ee'] },
  OW: { full: ['oh'], weak: ['oh'] },
  OY: { full: ['oy'], weak: ['oy'] },
  UH: { full: ['uu'], weak: ['uu'] },
  UW: { full: ['oo'], weak: ['oo'] },
};

// A vowel followed by R is written as one sound: car, for, hair, here, tour;
// only the short i keeps its own letter before an r that begins the next
// syllable (MIR-er), as "ir" means nothing else. "er" is the r-coloured weak
// vowel alone, so very is VAIR-ee and sorry SAR-ee, never VER-ee or SOR-ee.
// "your" and "you're" are yor (the dictionary has both UH R and AO R for
// them); ai before r is two syllables (FAI-er).
const BEFORE_R = {
  AA: ['ar'], AO: ['or'], EH: ['air'], IH: ['eer', 'ir'], IY: ['eer'], UH: ['uur', 'or'], UW: ['uur'], AY: ['aier'],
};

const isVowel = (p) => /\d$/.test(p);
const base = (p) => p.replace(/\d$/, '');

// A regular expression source matching every spelling the key allows for one
// pronunciation (a list of ARPAbet phonemes).
export function spellingPattern(phones) {
  let out = '';
  for (let i = 0; i < phones.length; i++) {
    const p = phones[i];
    const next = phones[i + 1];
    if (isVowel(p)) {
      const v = base(p);
      const stressed = !p.endsWith('0');
      if (next === 'R' && BEFORE_R[v]) {
        out += `(?:${BEFORE_R[v].join('|')})`;
        i++;
        continue;
      }
      const forms = stressed ? VOWELS[v].full : [...VOWELS[v].weak];
      // An unstressed er before a vowel splits into the weak vowel and an r
      // that begins the next syllable (BAT-uh-ree).
      if (v === 'ER' && !stressed && isVowel(next || '')) forms.push('uhr');
      out += `(?:${forms.join('|')})`;
      continue;
    }
    // ng before k or g may be written n (pink, think; FING-ger has both).
    if (p === 'NG' && (next === 'K' || next === 'G')) { out += '(?:ng|n)'; continue; }
    out += CONSONANTS[p];
  }
  return out;
}

// The pronunciations of one written word: the dictionary's own (word,
// word(2), …), else those of a hyphenated or closed compound made of two
// dictionary words (bird-watching, headscarf).
function own(w) {
  const out = [];
  for (let n = 1; ; n++) {
    const p = dictionary[n === 1 ? w : `${w}(${n})`];
    if (!p) return out;
    out.push(p.split(' '));
  }
}

export function pronunciations(word) {
  const w = word.toLowerCase();
  if (own(w).length) return own(w);
  if (w.includes('-')) {
    const parts = w.split('-').map(pronunciations);
    if (parts.every((p) => p.length)) return [parts.flatMap((p) => p[0])];
  }
  for (let i = 3; i < w.length - 2; i++) {
    const a = own(w.slice(0, i));
    const b = a.length ? own(w.slice(i)) : [];
    if (a.length && b.length) return a.flatMap((x) => b.map((y) => [...x, ...y]));
  }
  return [];
}

// The written words of an entry as the dictionary spells them.
export const writtenWords = (text) => text.toLowerCase().replace(/[?.!,]/g, '').split(/\s+/).filter(Boolean);

// A reading as the mapping compares it: no hyphens, no capitals.
export const plainReading = (reading) => reading.toLowerCase().replace(/-/g, '');

// Whether a reading agrees with the dictionary; null when a word is missing
// from it.
export function agreesWithDictionary(word, reading) {
  const words = writtenWords(word);
  const parts = words.map((w) => pronunciations(w));
  if (parts.some((p) => !p.length)) return null;
  const pattern = parts.map((ps) => `(?:${ps.map(spellingPattern).join('|')})`).join(' ');
  return new RegExp(`^${pattern}$`).test(plainReading(reading));
}
