// Kana learn view: not built yet; renders nothing.
export function renderLearn() {}
