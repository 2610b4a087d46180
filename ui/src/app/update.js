// Update prompt: the page's side of the update check. The host reads the
// maker's catalogue in the background and answers through
// window.__vlUpdateResult(info); the page shows the top-bar button, toasts and
// the status line of the settings dialog.
import { svgIcon } from '../widgets/icons.js';
import { showToast } from '../widgets/toast.js';
import { faDigits, ltrText, bilingual } from '../widgets/text.js';

// The store page. The host reports the same address (from its site setting)
// in every result; once one arrived, that one is opened.
export const VL_UPDATE_URL = 'https://velmora.app/app?id=velmora-language';
export const UPDATE_WATCHDOG_MS = 20000;

const LABEL_IDLE = 'بررسی به‌روزرسانی — Check for Updates';
const LABEL_CHECKING = 'در حال بررسی… — Checking…';

let updatePageUrl = VL_UPDATE_URL;

const g = globalThis;
const byId = (id) => document.getElementById(id);

function hostFunction(name) {
  return typeof g[name] === 'function' ? g[name] : null;
}

function setStatus(text) {
  const el = byId('update-status');
  if (el) el.textContent = text;
}

function setChecking(checking) {
  const btn = byId('check-update-btn');
  if (btn) btn.disabled = checking;
  const label = byId('check-update-label');
  if (label) {
    const [fa, en] = (checking ? LABEL_CHECKING : LABEL_IDLE).split(' — ');
    label.innerHTML = bilingual(fa, en);
  }
}

function text(v) {
  return v === undefined || v === null ? '' : String(v);
}

// Shows or hides the top-bar button; with a latest version it names it in
// the button's title.
export function setUpdateButtonVisible(visible, info) {
  const btn = byId('btn-update');
  if (!btn) return;
  btn.classList.toggle('hidden', !visible);
  if (visible && info && info.latestVersion) {
    btn.title = `Version ${text(info.latestVersion)} is available — you have ${text(info.currentVersion)}. Click to download.`;
  }
}

// The host replies "ok" once a browser was started, otherwise the reason.
function showOpenReply(reply) {
  let rec = reply;
  if (typeof reply === 'string' && reply !== 'ok') {
    try { rec = JSON.parse(reply); } catch { rec = { error: reply }; }
  }
  if (rec && typeof rec === 'object' && rec.error) {
    showToast('صفحه‌ی دانلود باز نشد', 'error', `${String(rec.error)} — ${updatePageUrl}`);
  }
}

export function openUpdatePage() {
  const url = updatePageUrl;
  const open = hostFunction('vlOpenURL');
  if (open) {
    try {
      const r = open(url);
      if (r && typeof r.then === 'function') r.then(showOpenReply, (err) => showOpenReply({ error: String(err) }));
      return;
    } catch { /* fall back to a browser window */ }
  }
  try {
    g.open(url, '_blank');
  } catch { /* nothing else to try */ }
}

// Applies one outcome of a check; `info` null means no result arrived.
export function handleUpdateResult(info, opts) {
  const manual = !!(opts && opts.manual);
  setChecking(false);
  if (!info) {
    if (manual) {
      showToast('بررسی به‌روزرسانی ناموفق بود', 'error', 'Could not check for updates. Please try again later.');
      setStatus('بررسی ناموفق بود. بعداً دوباره امتحان کن.');
    }
    return;
  }
  if (typeof info.url === 'string' && /^https?:\/\//i.test(info.url)) updatePageUrl = info.url;
  const latest = text(info.latestVersion);
  if (info.updateNeeded === true) {
    setUpdateButtonVisible(true, info);
    if (manual) {
      showToast('به‌روزرسانی موجود است', 'info', `نسخه‌ی ${faDigits(latest)} منتشر شده است. در حال باز کردن صفحه‌ی دانلود…`);
      openUpdatePage();
      setStatus(`نسخه‌ی ${faDigits(latest)} موجود است. صفحه‌ی دانلود باز شد.`);
    } else {
      setStatus(`نسخه‌ی ${faDigits(latest)} موجود است. روی «${ltrText('Update Needed')}» کلیک کن.`);
    }
    return;
  }
  if (info.error !== undefined && info.error !== null) {
    if (manual) {
      showToast('بررسی به‌روزرسانی ناموفق بود', 'error', 'Could not check for updates. Check your internet connection.');
      setStatus(`خطا: ${ltrText(text(info.error))}`);
    }
    return;
  }
  if (manual) {
    showToast('نرم‌افزار به‌روز است', 'success', 'آخرین نسخه را داری.');
    setStatus(`نرم‌افزار به‌روز است (نسخه‌ی ${faDigits(text(info.currentVersion))}).`);
  }
}

// Asks the host for a check. All checks share one resolver slot: a newer
// check takes the slot over, and whichever check holds it gets the next result.
export function checkForUpdate(opts) {
  const manual = !!(opts && opts.manual);
  if (manual) {
    setChecking(true);
    setStatus('در حال بررسی به‌روزرسانی…');
    const icon = byId('check-update-icon');
    if (icon) icon.innerHTML = svgIcon('refresh', 14);
  }
  const check = hostFunction('vlCheckUpdate');
  if (!check) {
    if (manual) {
      setChecking(false);
      setStatus('به‌روزرسانی فقط در نسخه‌ی دسکتاپ فعال است. (Update check is desktop-only.)');
    }
    return;
  }
  installUpdateCallback();
  g.__vlUpdatePromiseResolve = null;
  const result = new Promise((resolve) => { g.__vlUpdatePromiseResolve = resolve; });
  try {
    const r = check();
    if (r && typeof r.then === 'function') r.catch((err) => console.error('vlCheckUpdate:', err));
  } catch (err) {
    console.error('vlCheckUpdate:', err);
  }
  const watchdog = setTimeout(() => {
    const resolve = g.__vlUpdatePromiseResolve;
    if (typeof resolve === 'function') {
      g.__vlUpdatePromiseResolve = null;
      resolve(null);
    }
  }, UPDATE_WATCHDOG_MS);
  return result.then((info) => {
    clearTimeout(watchdog);
    handleUpdateResult(info, opts);
  }).catch((err) => console.error('handleUpdateResult:', err));
}

// The host's callback (installed before the first check). A result that
// finds no waiting check is ignored.
function onUpdateResult(info) {
  const resolve = g.__vlUpdatePromiseResolve;
  if (typeof resolve !== 'function') return;
  g.__vlUpdatePromiseResolve = null;
  resolve(info);
}

export function installUpdateCallback() {
  if (g.__vlUpdateResult === onUpdateResult) return;
  if (g.__vlUpdatePromiseResolve === undefined) g.__vlUpdatePromiseResolve = null;
  g.__vlUpdateResult = onUpdateResult;
}

