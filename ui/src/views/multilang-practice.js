// Vocabulary practice view (English and French): not built yet; renders nothing.
export function renderMultilangPractice() {}
