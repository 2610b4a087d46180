// Stand-in entry until the page shell lands: asks the host for its init record.
async function start() {
  const app = document.getElementById('app');
  if (typeof window.vlInit !== 'function') {
    app.textContent = 'No host: running in a plain browser.';
    return;
  }
  const text = await window.vlInit();
  app.textContent = text;
}
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
else start();
