// Home texts and the study guide: per-language tables keyed by "ja", "en", "fr".
// The texts live in ui/content/home.json and ui/content/guide.json; this module
// adds the one computed value (the word total of English and French) and freezes
// the tables, which views only read.
import HOME_DATA from '../../content/home.json' with { type: 'json' };
import GUIDE_DATA from '../../content/guide.json' with { type: 'json' };
import { MULTILANG } from './multilang.js';
import { deepFreeze, freezeParsed } from './freeze.js';

// Number of words of language `lang`, summed over all its categories; 0 when
// the catalogue has no such language. `catalogue` defaults to the page's
// vocabulary catalogue.
export function multilangWordTotal(lang, catalogue = MULTILANG) {
  if (!catalogue || typeof lang !== 'string' || !Object.hasOwn(catalogue, lang)) return 0;
  const categories = catalogue[lang] && catalogue[lang].categories;
  if (!Array.isArray(categories)) return 0;
  let total = 0;
  for (const cat of categories) {
    if (cat && Array.isArray(cat.words)) total += cat.words.length;
  }
  return total;
}

// The Japanese total is the kana table (92 characters) and is kept in the data;
// English and French count their vocabulary.
// The total is counted when first read, so that the course file of a language
// not in use is not read at start-up.
const home = structuredClone(HOME_DATA);
for (const lang of ['en', 'fr']) {
  let total;
  Object.defineProperty(home[lang], 'progressTotal', {
    enumerable: true,
    get: () => (total ??= multilangWordTotal(lang)),
  });
}

export const HOME_CONTENT = deepFreeze(home);
export const GUIDE_PLAN = freezeParsed(GUIDE_DATA.plans.ja);
export const EN_GUIDE_PLAN = freezeParsed(GUIDE_DATA.plans.en);
export const FR_GUIDE_PLAN = freezeParsed(GUIDE_DATA.plans.fr);
export const GUIDE_INTRO = freezeParsed(GUIDE_DATA.intro);
export const GUIDE_TIPS = freezeParsed(GUIDE_DATA.tips);
// How to read the pronunciation spelling of the English and French words:
// per language an introduction and rows of { sample, example, fa }.
export const GUIDE_READING_KEY = freezeParsed(GUIDE_DATA.readingKey);
