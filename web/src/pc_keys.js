// The PC keys that terminals cannot send but browsers report as key events:
// Pause, Break (Ctrl+Pause, on some systems the key "Cancel"), Scroll Lock,
// Num Lock and Print Screen. They go to the program as the key reports of
// the kitty keyboard protocol, so the key decoder gives them the meanings
// they have on a terminal that reports them: Pause pauses, Ctrl+Break and
// Ctrl+Scroll Lock break, Ctrl+Num Lock pauses, Ctrl+PrtSc switches the
// printer echo. xterm.js sends no bytes for any of them.

const kittyCodes = {
  ScrollLock: 57359,
  NumLock: 57360,
  PrintScreen: 57361,
  Pause: 57362,
};

function keyName(event) {
  if (event.key === 'Cancel') return 'Pause'; // Ctrl+Break where the system reports it so
  if (event.code in kittyCodes) return event.code;
  if (event.key in kittyCodes) return event.key;
  return null;
}

function modifierParameter(event, forceCtrl) {
  const bits = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey || forceCtrl ? 4 : 0);
  return bits === 0 ? '' : `;${1 + bits}`;
}

// The report for a key event, or null when it is not one of these keys.
export function pcKeyReport(event) {
  const name = keyName(event);
  if (name === null) return null;
  return `\x1b[${kittyCodes[name]}${modifierParameter(event, event.key === 'Cancel')}u`;
}

// Windows keeps the key-down of Print Screen to itself and lets the page see
// only its key-up: a key-up counts when no key-down came before it.
export class PcKeys {
  constructor(send) {
    this.send = send;
    this.printScreenDown = false;
  }

  // True when the event was one of the PC keys (the terminal must not act on it).
  handle(event) {
    const report = pcKeyReport(event);
    if (report === null) return false;
    const printScreen = keyName(event) === 'PrintScreen';
    if (event.type === 'keydown') {
      if (printScreen) this.printScreenDown = true;
      this.send(report);
    } else if (event.type === 'keyup' && printScreen) {
      if (!this.printScreenDown) this.send(report);
      this.printScreenDown = false;
    }
    event.preventDefault();
    return true;
  }
}
