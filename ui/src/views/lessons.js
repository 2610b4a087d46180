// Lessons view: not built yet; renders nothing.
export function renderLessons() {}
