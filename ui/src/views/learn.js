// Learn views (kana and vocabulary): not built yet; render nothing.
export function renderLearn() {}
export function renderMultilangLearn() {}
