// The on-screen keypad of a touch screen: every key a whole pass needs, so
// that no system keyboard covers the screen (the terminal's text field then
// asks for none). Each key sends what the terminal sends for it.
import { pcKeyReport } from './pc_keys.js';

const keyBytes = {
  Backspace: '\x7f',
  Escape: '\x1b',
  ArrowLeft: '\x1b[D',
  ArrowRight: '\x1b[C',
  Enter: '\r',
};

// A key that ends the run (Ctrl+Break) acts only when held this long, so
// that a stray tap does not end it.
export const holdMs = 600;

export function touchScreen() {
  const asked = new URLSearchParams(location.search).get('keypad');
  if (asked !== null) return asked === '1';
  return window.matchMedia('(pointer: coarse)').matches;
}

// A tap must not move the focus, or the system keyboard would open.
const keepFocus = (button) => button.addEventListener('pointerdown', (event) => event.preventDefault());

// A held key: a pointer acts once held for holdMs (the button shows the
// hold filling up); a key press on the focused button is deliberate already.
function holdToPress(button, act) {
  let timer = null;
  const release = () => {
    clearTimeout(timer);
    timer = null;
    button.classList.remove('holding');
  };
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    release();
    button.classList.add('holding');
    timer = setTimeout(() => {
      release();
      act();
    }, holdMs);
  });
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(type, release);
  button.addEventListener('contextmenu', (event) => event.preventDefault()); // a long press opens none
  button.addEventListener('click', (event) => {
    if (event.detail === 0) act(); // Enter or Space on the focused button
  });
}

// Shows the keypad; `send` takes the bytes of a key.
export function showKeypad(keypad, send) {
  keypad.hidden = false;
  document.documentElement.classList.add('with-keypad');
  for (const button of keypad.querySelectorAll('[data-text], [data-key]')) {
    keepFocus(button);
    button.addEventListener('click', () => send(button.dataset.text ?? keyBytes[button.dataset.key]));
  }
  for (const button of keypad.querySelectorAll('[data-hold]')) {
    const key = { code: button.dataset.code, key: button.dataset.code, ctrlKey: 'ctrl' in button.dataset };
    holdToPress(button, () => send(pcKeyReport(key)));
  }
}

// The terminal's text field (there once it has opened) asks for no system keyboard.
export function askForNoKeyboard(terminal) {
  terminal.textarea?.setAttribute('inputmode', 'none');
}
