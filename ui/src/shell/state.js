// The page's one state object. Filled at start-up from the init record; the
// views read it afresh on every render and change it only through the
// functions of the shell.
export const state = {
  theme: 'velmora',
  audioMode: 'server',
  learningLang: 'ja',
  script: 'hiragana',
  tab: 'home',
  selectedChar: null,
  practiceChar: null,
  progress: {},
  lessonsView: 'grid',
  selectedLesson: null,
  lessonProgress: {},
};
