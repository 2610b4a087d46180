// Study guide view: not built yet; renders nothing.
export function renderGuide() {}
