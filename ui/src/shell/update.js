// Update prompt: not built yet. The shell already wires #btn-update and
// #check-update-btn to these two operations; until the prompt lands they do
// nothing (no check is made, no page is opened).
export function checkForUpdate() {}
export function openUpdatePage() {}
