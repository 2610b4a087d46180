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
