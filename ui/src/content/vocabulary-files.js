// The English and French course files. Each is read through a function, so a
// caller can wait with it until the language is first used: the page build
// replaces this module by one that parses each file from an inert data block
// of the document on the first call (see ui/build.mjs), while node and the
// tests read the files as they are.
import EN_DATA from '../../content/en.json' with { type: 'json' };
import FR_DATA from '../../content/fr.json' with { type: 'json' };

export const VOCABULARY_FILES = {
  en: () => EN_DATA,
  fr: () => FR_DATA,
};
