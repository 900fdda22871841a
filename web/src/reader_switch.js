// The switch for xterm.js's screen-reader mode: on when the address says
// ?reader=1, else as the user last left it (remembered in this browser).

const storageKey = 'dipcalc.reader';

function remembered() {
  try {
    return localStorage.getItem(storageKey) === '1';
  } catch {
    return false; // storage switched off
  }
}

function remember(on) {
  try {
    localStorage.setItem(storageKey, on ? '1' : '0');
  } catch {
    // not remembered, still switched
  }
}

export function readerSwitch(checkbox, terminal, afterToggle) {
  const asked = new URLSearchParams(location.search).get('reader');
  const on = asked === null ? remembered() : asked === '1';
  checkbox.checked = on;
  terminal.options.screenReaderMode = on;
  checkbox.addEventListener('change', () => {
    terminal.options.screenReaderMode = checkbox.checked;
    remember(checkbox.checked);
    afterToggle();
  });
}
