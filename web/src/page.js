// The calculator page: an 80x25 xterm.js terminal, the program (WebAssembly,
// built by emscripten as createDipcalc) drawing on it, one fresh run after
// another. window.dipcalc = {terminal, status}: status is null while the
// program runs, then its exit status.
import { Terminal } from '@xterm/xterm';

import { ringBell } from './bell.js';
import { fitFont, guessFontSize } from './grid_fit.js';
import { InputQueue } from './input_queue.js';
import { PcKeys, pcKeyReport } from './pc_keys.js';
import { PrintJobs } from './print_jobs.js';
import { vgaTheme } from './vga_theme.js';

const encoder = new TextEncoder();
const frame = document.getElementById('screen');
const statusLine = document.getElementById('status');
const againButton = document.getElementById('again');
const printJobs = new PrintJobs(document.getElementById('print-jobs'));

const fontFamily = '"dipcalc CP437", "DejaVu Sans Mono", monospace';
const terminal = new Terminal({
  cols: 80,
  rows: 25,
  scrollback: 0,
  cursorBlink: false,
  fontFamily,
  fontSize: 16,
  lineHeight: 1,
  letterSpacing: 0,
  theme: vgaTheme,
});
const dipcalc = { terminal, status: null };
window.dipcalc = dipcalc;

let input = new InputQueue();
let running = false;
// Compiled once, from the start (the browser compiles while the terminal is
// set up), and instantiated afresh for every run.
const program = compileProgram();

async function compileProgram() {
  const response = fetch('dipcalc.wasm');
  try {
    return await WebAssembly.compileStreaming(response);
  } catch {
    // A server that does not say application/wasm
    return WebAssembly.compile(await (await response).arrayBuffer());
  }
}

// A full input queue drops what does not fit, with a beep.
const send = (text) => {
  if (running && !input.push(encoder.encode(text))) ringBell(frame);
};
const pcKeys = new PcKeys(send);

function showStatus(status) {
  statusLine.textContent = `The program ended with exit status ${status}. Press a key or the button to run it again.`;
  againButton.hidden = false;
}

// The program trapped (a fault of its own, memory exhausted): it ends as a
// process that aborts would, with status 134.
function programFailed(what) {
  running = false;
  dipcalc.status = 134;
  statusLine.textContent = `The program failed (${what}) and ended with exit status 134.`;
  againButton.hidden = false;
}

// The page's side of the bridge (src/browser/page_bridge.cpp).
function pageBridge(queue) {
  return {
    write: (bytes) => terminal.write(bytes.slice()),
    takeInput: (capacity) => queue.take(capacity),
    waitForInput: (timeoutMs) => {
      markFirstScreen();
      return queue.wait(timeoutMs);
    },
    offerPrintJob: (bytes) => printJobs.offer(bytes),
    ended: (status) => {
      running = false;
      dipcalc.status = status;
      showStatus(status);
    },
  };
}

// The first wait for a key comes right after the first screen: once the
// terminal has taken it and the browser has painted, the mark 'first-screen'
// tells how long the page took to show it (make web-bench reads it).
let firstScreenMarked = false;
function markFirstScreen() {
  if (firstScreenMarked) return;
  firstScreenMarked = true;
  opened.then(() => terminal.write('', () => requestAnimationFrame(() => performance.mark('first-screen'))));
}

async function startRun() {
  if (running) return;
  running = true;
  dipcalc.status = null;
  statusLine.textContent = '';
  againButton.hidden = true;
  input = new InputQueue();
  terminal.reset();
  terminal.focus();
  let module;
  try {
    module = await program;
  } catch (error) {
    // Nothing ran: the status stays null, and a reload is the way on.
    statusLine.textContent = `The program could not be loaded (${error.message}). Reload the page to try again.`;
    return;
  }
  await globalThis.createDipcalc({
    page: pageBridge(input),
    onAbort: programFailed,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  });
}

const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock', 'ScrollLock']);

terminal.attachCustomKeyEventHandler((event) => {
  if (!running) {
    // After the end a key starts a fresh run; the key itself is not typed.
    if (event.type === 'keydown' && !modifierKeys.has(event.key)) {
      event.preventDefault();
      startRun();
    }
    return false;
  }
  return !pcKeys.handle(event);
});
terminal.onData((data) => {
  if (running) send(data);
  else startRun(); // a paste or an input method after the end
});
terminal.onBell(() => ringBell(frame));

// Buttons for the PC keys, for keyboards without them (and touch screens).
for (const button of document.querySelectorAll('[data-code]')) {
  const key = { code: button.dataset.code, key: button.dataset.code, ctrlKey: 'ctrl' in button.dataset };
  button.addEventListener('click', () => {
    send(pcKeyReport(key));
    terminal.focus();
  });
}
// Ctrl+T, which browsers keep for themselves (a new tab).
for (const button of document.querySelectorAll('[data-byte]')) {
  button.addEventListener('click', () => {
    send(String.fromCharCode(Number(button.dataset.byte)));
    terminal.focus();
  });
}
againButton.addEventListener('click', () => startRun());
// A click anywhere on the screen gives the keys back to the terminal.
frame.addEventListener('mousedown', () => setTimeout(() => terminal.focus()));

// The terminal measures its cells when it opens: the font must be there
// first. The program starts meanwhile; what it writes waits in the terminal.
const opened = document.fonts.load('16px "dipcalc CP437"').finally(() => {
  terminal.options.fontSize = guessFontSize(fontFamily, frame.clientWidth, frame.clientHeight);
  terminal.open(frame);
  const fit = () => fitFont(terminal, frame.clientWidth, frame.clientHeight);
  new ResizeObserver(fit).observe(frame);
  fit();
  terminal.focus();
});
startRun();
