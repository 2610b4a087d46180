// Listening views (kana and vocabulary): not built yet; render nothing.
export function renderAudio() {}
export function renderMultilangAudio() {}
export function bindJAAudioHandlers() {}
