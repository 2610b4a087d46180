// The data files the page reads only when first needed: the English and
// French courses, the Japanese lessons, the kana strokes and the kana beyond
// the basic 92. Each is read through a function, so nothing is read before a
// caller asks: the page build replaces this module by one that parses each
// file from an inert data block of the document, or in the app from a file
// beside it, on the first call (see ui/build.mjs), while node and the tests
// read the files as they are.
// Keyed by the name of the file's data block.
import EN_DATA from '../../content/en.json' with { type: 'json' };
import FR_DATA from '../../content/fr.json' with { type: 'json' };
import LESSONS_DATA from '../../content/lessons.json' with { type: 'json' };
import KANA_STROKES_DATA from '../handwriting/kana-strokes.json' with { type: 'json' };
import KANA_EXTENDED_DATA from '../../content/kana-extended.json' with { type: 'json' };

export const DEFERRED_FILES = {
  en: () => EN_DATA,
  fr: () => FR_DATA,
  lessons: () => LESSONS_DATA,
  'kana-strokes': () => KANA_STROKES_DATA,
  'kana-extended': () => KANA_EXTENDED_DATA,
};
