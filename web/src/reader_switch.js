// The "Screen reader" switch: the reader view in the accessibility tree and
// xterm.js's screen-reader mode for its text field. On when the address says
// ?reader=1, else as the user last left it (remembered in this browser).
import { rememberedSwitch } from './remembered_switch.js';

export function readerSwitch(checkbox, terminal, view, afterToggle) {
  const state = rememberedSwitch('reader');
  const switchTo = (on) => {
    terminal.options.screenReaderMode = on;
    view.on = on;
  };
  checkbox.checked = state.on;
  switchTo(checkbox.checked);
  checkbox.addEventListener('change', () => {
    switchTo(checkbox.checked);
    state.remember(checkbox.checked);
    afterToggle();
  });
}
