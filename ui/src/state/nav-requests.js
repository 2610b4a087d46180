// Requests to show another tab. The views ask here; the application's
// navigator (app/nav.js) answers, so no view imports the layer above it.
let showTab = null;

// Called once by the navigator with its tab switch.
export function setTabHandler(fn) {
  showTab = fn;
}

// Shows a tab ("learn", "lessons", ...) as the tab bar would.
export function requestTab(tab) {
  if (showTab) showTab(tab);
}
