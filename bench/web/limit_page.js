// The limit the calculator page is measured against: a page that only starts
// xterm.js with the same options and style and writes one line, marking
// 'first-screen' the way the calculator page does, and echoes what is typed.
import { Terminal } from '@xterm/xterm';

const terminal = new Terminal({
  cols: 80,
  rows: 25,
  scrollback: 0,
  cursorBlink: false,
  fontFamily: '"dipcalc CP437", "DejaVu Sans Mono", monospace',
  fontSize: 16,
  lineHeight: 1,
});
window.dipcalc = { terminal, status: null };
document.fonts.load('16px "dipcalc CP437"').finally(() => {
  terminal.open(document.getElementById('screen'));
  terminal.onData((data) => terminal.write(data));
  terminal.write('xterm.js started\r\n', () => requestAnimationFrame(() => performance.mark('first-screen')));
  terminal.focus();
});
