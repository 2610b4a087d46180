// The kana sets in the kana views: the switch between the basic 92 and the
// sets beyond them (voiced, combinations, small っ and long vowels) at the
// top of the learn and practice grids, the rule of a set in a few Persian
// lines, and the learner's count per set for the home view. A view's set is
// that of its selected character, so no state is kept for it.
import { KANA_SETS, KANA_SET_KEYS, buildGroups, findChar, setOf, kanaOfSet, mayBeBeyondBasic } from '../content/kana.js';
import { escapeHtml } from '../widgets/escape.js';
import { faMixed, faCount, ltr } from '../widgets/text.js';

// Short Persian names for the switch (the full names are its titles).
const SHORT_FA = { basic: 'پایه', voiced: 'واکدار', combos: 'ترکیب‌ها', small: 'っ و ー' };
const SHORT_EN = { basic: 'Basic', voiced: 'Voiced', combos: 'Combos', small: 'Tsu, long' };

// The set of the character a view shows; the basic set when there is none.
export function viewSet(char) {
  return setOf(findChar(char));
}

// The first character of the first group of a set in a script (あ, が, きゃ,
// っ; ア, ガ, キャ, ッ), or null.
export function firstCharOf(script, set = 'basic') {
  const groups = buildGroups(script, set);
  const first = groups[0] && groups[0].characters[0];
  return first ? first.char : null;
}

// The switch: one button per set, the view's set pressed.
export function setSwitchHtml(current) {
  const buttons = KANA_SET_KEYS.map((key) => {
    const on = key === current;
    const s = KANA_SETS[key];
    return `<button type="button" data-set="${key}" class="${on ? 'active' : ''}" aria-pressed="${on}" ` +
      `title="${escapeHtml(`${s.name_fa} — ${s.name_en}`)}">` +
      `<span class="fa fa-text">${escapeHtml(SHORT_FA[key])}</span><span class="en">${escapeHtml(SHORT_EN[key])}</span></button>`;
  }).join('');
  return `<div class="kana-set-switch" role="group" aria-label="مجموعه‌ی کانا — Kana set">${buttons}</div>`;
}

// The rule of a set beyond the basic 92, for the top of its grid; empty for
// the basic set.
export function setRuleHtml(set) {
  const s = KANA_SETS[set];
  if (!s || !s.rule_fa) return '';
  return `<div class="set-rule"><p class="fa-text">${faMixed(s.rule_fa)}</p><p class="en-text">${escapeHtml(s.rule_en)}</p></div>`;
}

// The rule as a block of the learn view's detail pane, for a record of a
// set beyond the basic 92; empty otherwise.
export function ruleBlockHtml(record) {
  const s = KANA_SETS[setOf(record)];
  if (!s || !s.rule_fa) return '';
  return '<section class="detail-block rule-block">' +
    `<h3 class="detail-block-title fa-text">قاعده: ${escapeHtml(s.name_fa)} — ${ltr(s.name_en)}</h3>` +
    `<p class="desc-fa fa-text">${faMixed(s.rule_fa)}</p>` +
    `<p class="desc-en en-text">${escapeHtml(s.rule_en)}</p>` +
  '</section>';
}

// Whether a record's glyph is two kana (きゃ, おう), shown smaller.
export function isPair(record) {
  return [...((record && record.char) || '')].length > 1;
}

// Learned and total per set beyond the basic 92, read from `progress` (a
// key -> record map); `null` while none of their records has any mark, so
// the home view shows nothing new to a learner who has not begun them.
export function setCounts(progress) {
  // Most learners' progress holds only basic kana and word keys: then the
  // records beyond the 92 are not even read.
  if (!progress || !Object.keys(progress).some(mayBeBeyondBasic)) return null;
  const rows = [];
  let any = false;
  for (const key of KANA_SET_KEYS) {
    if (key === 'basic') continue;
    const records = kanaOfSet(key);
    let learned = 0;
    for (const r of records) {
      const p = progress && Object.prototype.hasOwnProperty.call(progress, r.char) ? progress[r.char] : null;
      if (!p) continue;
      if (p.learned === true) learned++;
      if (p.learned === true || Number(p.stars) > 0 || p.favorite === true) any = true;
    }
    rows.push({ set: key, learned, total: records.length });
  }
  return any ? rows : null;
}

// The home view's card of the sets beyond the basic 92 (see setCounts);
// empty, not an error, should their records not be readable yet.
export function setCountsHtml(progress) {
  let rows;
  try {
    rows = setCounts(progress);
  } catch (err) {
    console.error('setCounts:', err);
    return '';
  }
  if (!rows) return '';
  return '<div class="card progress-card kana-sets-card">' +
    rows.map((r) => `<div class="kana-set-row" data-set="${r.set}">` +
      `<span class="kana-set-name fa-text">${escapeHtml(KANA_SETS[r.set].name_fa)}</span>` +
      `<span class="kana-set-value">${faCount(r.learned, r.total)}</span></div>`).join('') +
  '</div>';
}
