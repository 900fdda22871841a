// What this browser remembers of the page's settings, in local storage
// where that is allowed (where not, nothing is remembered and the page
// goes on): the value as the user last left it, or null.
export function remembered(name) {
  const storageKey = `dipcalc.${name}`;
  return {
    get() {
      try {
        return localStorage.getItem(storageKey);
      } catch {
        return null; // storage switched off
      }
    },
    set(value) {
      try {
        localStorage.setItem(storageKey, value);
      } catch {
        // not remembered, still set
      }
    },
  };
}

// A switch of the page that this browser remembers as the user last left it,
// unless the address sets it for this visit: ?NAME=1 on, ?NAME=0 off.
export function rememberedSwitch(name) {
  const asked = new URLSearchParams(location.search).get(name);
  const stored = remembered(name);
  return {
    on: asked === null ? stored.get() === '1' : asked === '1',
    remember(on) {
      stored.set(on ? '1' : '0');
    },
  };
}
