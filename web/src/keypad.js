// The on-screen keypad of a touch screen: every key a whole pass needs, so
// that no system keyboard covers the screen (the terminal's text field then
// asks for none). Each key sends what the terminal sends for it.

const keyBytes = {
  Backspace: '\x7f',
  Escape: '\x1b',
  ArrowLeft: '\x1b[D',
  ArrowRight: '\x1b[C',
  Enter: '\r',
};

export function touchScreen() {
  const asked = new URLSearchParams(location.search).get('keypad');
  if (asked !== null) return asked === '1';
  return window.matchMedia('(pointer: coarse)').matches;
}

// Shows the keypad; `send` takes the bytes of a key.
export function showKeypad(keypad, send) {
  keypad.hidden = false;
  document.documentElement.classList.add('with-keypad');
  for (const button of keypad.querySelectorAll('[data-text], [data-key]')) {
    // A tap must not move the focus, or the system keyboard would open.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => send(button.dataset.text ?? keyBytes[button.dataset.key]));
  }
}

// The terminal's text field (there once it has opened) asks for no system keyboard.
export function askForNoKeyboard(terminal) {
  terminal.textarea?.setAttribute('inputmode', 'none');
}
