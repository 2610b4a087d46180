// Vocabulary learn view (English and French): not built yet; renders nothing.
export function renderMultilangLearn() {}
