// Kana practice view: not built yet; renders nothing.
export function renderPractice() {}
