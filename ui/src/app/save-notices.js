// What the learner is told about the stored files: a save that failed stays
// on screen until a save of the same kind succeeds; a file that could not
// be read at start-up (or was found damaged when saving) names where the
// copy of it was kept.
import { onSaveOutcome } from '../state/bridge.js';
import { showNotice, clearNotice } from '../widgets/notice.js';
import { ltr } from '../widgets/text.js';
import { escapeHtml } from '../widgets/escape.js';

// A path on a line of its own, read left to right.
const pathLine = (path) => `<div class="notice-path" dir="ltr">${escapeHtml(path)}</div>`;

const WHAT = { progress: 'پیشرفت', settings: 'تنظیمات' };
const FILE = { progress: 'فایل پیشرفت', settings: 'فایل تنظیمات' };

export function saveFailureNotice(kind, reason) {
  const fa = kind === 'settings'
    ? 'تنظیمات تا بستن برنامه برقرار می‌ماند و با تغییر بعدی دوباره ذخیره می‌شود. فضای خالی دیسک و اجازه‌ی نوشتن در پوشه‌ی خانه را بررسی کن.'
    : 'کارت در برنامه نگه داشته شده و با تغییر بعدی دوباره ذخیره می‌شود. فضای خالی دیسک و اجازه‌ی نوشتن در پوشه‌ی خانه را بررسی کن و تا ذخیره‌ی موفق برنامه را نبند.';
  const en = kind === 'settings'
    ? '(Settings were not saved; they are saved again with your next change.)'
    : '(Progress was not saved; it is kept in the app and saved again with your next change.)';
  return {
    title: `${WHAT[kind] || WHAT.progress} ذخیره نشد: ${ltr(reason)}`,
    detail: `${fa} ${ltr(en)}`,
  };
}

export function damagedFileNotice(notice) {
  const file = FILE[notice.file] || FILE.progress;
  const detail = notice.copy
    ? `نسخه‌ای بی‌کم‌وکاست از آن در این مسیر نگه داشته شد:${pathLine(notice.copy)}`
    : `برنامه چیزی روی آن ذخیره نمی‌کند تا آن را جابه‌جا یا درست کنی:${pathLine(notice.path || '')}`;
  return { title: `${file} خوانده نشد: ${ltr(notice.reason || '')}`, detail, closable: true };
}

export function showDamagedFiles(list) {
  if (!Array.isArray(list)) return;
  for (const n of list) {
    if (n && typeof n === 'object') showNotice(`damaged-${n.file}-${n.copy || n.path}`, damagedFileNotice(n));
  }
}

export function watchSaves() {
  onSaveOutcome((kind, reply) => {
    if (reply && reply.error) {
      showNotice(`save-${kind}`, saveFailureNotice(kind, String(reply.error)));
      return;
    }
    clearNotice(`save-${kind}`);
    if (reply && typeof reply.kept === 'string' && reply.kept) {
      showDamagedFiles([{ file: kind, reason: 'changed outside the app and not readable', copy: reply.kept }]);
    }
  });
}
