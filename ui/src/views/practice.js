// Practice views (kana and vocabulary): not built yet; render nothing.
export function renderPractice() {}
export function renderMultilangPractice() {}
