// A switch of the page that this browser remembers as the user last left it
// (in local storage, where that is allowed), unless the address sets it for
// this visit: ?NAME=1 on, ?NAME=0 off.
export function rememberedSwitch(name) {
  const storageKey = `dipcalc.${name}`;
  const asked = new URLSearchParams(location.search).get(name);
  let remembered = false;
  try {
    remembered = localStorage.getItem(storageKey) === '1';
  } catch {
    // storage switched off
  }
  return {
    on: asked === null ? remembered : asked === '1',
    remember(on) {
      try {
        localStorage.setItem(storageKey, on ? '1' : '0');
      } catch {
        // not remembered, still switched
      }
    },
  };
}
