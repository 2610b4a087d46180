// Freezes a table and everything inside it, so that no view can change a
// record by accident; returns the table. Values behind getters are not
// visited.
export function deepFreeze(value) {
  if (value && typeof value === 'object' && !Object.isFrozen(value)) {
    Object.freeze(value);
    // Computed properties are left to their getters: reading them here
    // would compute them.
    for (const d of Object.values(Object.getOwnPropertyDescriptors(value))) if ('value' in d) deepFreeze(d.value);
  }
  return value;
}

// The same for data as JSON.parse gives it, which holds no getters: its
// values are read directly, without a property descriptor made for each one
// (a third of the time for the kana table, at start-up).
export function freezeParsed(value) {
  if (value && typeof value === 'object' && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const v of Object.values(value)) freezeParsed(v);
  }
  return value;
}
