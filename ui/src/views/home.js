// Home view: not built yet. Renders an empty container.
export function renderHome() {
  const inner = document.querySelector('#view-home .home-inner');
  if (inner) inner.innerHTML = '';
}
