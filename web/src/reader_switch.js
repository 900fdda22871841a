// The "Screen reader" switch: the reader view in the accessibility tree and
// xterm.js's screen-reader mode for its text field. On when the address says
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

export function readerSwitch(checkbox, terminal, view, afterToggle) {
  const asked = new URLSearchParams(location.search).get('reader');
  const switchTo = (on) => {
    terminal.options.screenReaderMode = on;
    view.on = on;
  };
  checkbox.checked = asked === null ? remembered() : asked === '1';
  switchTo(checkbox.checked);
  checkbox.addEventListener('change', () => {
    switchTo(checkbox.checked);
    remember(checkbox.checked);
    afterToggle();
  });
}
