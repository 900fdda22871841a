// The calculator page: an 80x25 xterm.js terminal, the program (WebAssembly,
// emscripten's ES module dipcalc.js) drawing on it, one fresh run after
// another. window.dipcalc = {terminal, status, announcer}: status is null
// while the program runs, then its exit status.
import { Terminal } from '@xterm/xterm';

import { Announcer } from './announcer.js';
import { ringBell } from './bell.js';
import { Band } from './band.js';
import { FullWaveCheck } from './check_panel.js';
import { ScreenFit, keepCursorInView } from './grid_fit.js';
import { InputQueue } from './input_queue.js';
import { OutputSettled } from './output_settled.js';
import { askForNoKeyboard, showKeypad, touchScreen } from './keypad.js';
import { copyText, pageKeyAction } from './page_keys.js';
import { PcKeys, pcKeyReport } from './pc_keys.js';
import { Notices } from './notices.js';
import { PrintJobs } from './print_jobs.js';
import { readerSwitch } from './reader_switch.js';
import { ReaderView } from './reader_view.js';
import { registerWorker } from './site_updates.js';
import { TextSize, browserZoom } from './text_size.js';
import { vgaTheme } from './vga_theme.js';

const encoder = new TextEncoder();
const frame = document.getElementById('screen');
const statusLine = document.getElementById('status');
const againButton = document.getElementById('again');
const echoButtons = document.querySelectorAll('[data-echo]');
const printJobs = new PrintJobs(document.getElementById('print-jobs'));
const fullWaveCheck = new FullWaveCheck({
  checkbox: document.getElementById('check'),
  panel: document.getElementById('check-panel'),
  report: document.getElementById('check-report'),
  plot: document.getElementById('check-plot'),
  plotText: document.getElementById('check-plot-text'),
});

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
const output = new OutputSettled(terminal);
const readerView = new ReaderView(frame);
const announcer = new Announcer(terminal, output, document.getElementById('announcements'), readerView);
const notices = new Notices(announcer);
const band = new Band(terminal, output, document.getElementById('band'));
const dipcalc = { terminal, status: null, announcer };
window.dipcalc = dipcalc;

let input = new InputQueue();
let running = false;
// Opened from a file the browser refuses the program's files: say how to serve it.
const servedOverHttp = location.protocol === 'http:' || location.protocol === 'https:';
// Compiled once, from the start (the browser compiles while the terminal is
// set up), and instantiated afresh for every run.
const program = servedOverHttp ? compileProgram() : null;
const programModule = servedOverHttp ? (window.dipcalcLoader ?? import('./dipcalc.js')) : null;
programModule?.catch(() => {}); // said when the run starts

// Started by the page's first lines (index.html), else here.
async function compileProgram() {
  try {
    return await (window.dipcalcCompiled ?? WebAssembly.compileStreaming(fetch('dipcalc.wasm')));
  } catch {
    // A server that does not say application/wasm
    return WebAssembly.compile(await (await fetch('dipcalc.wasm')).arrayBuffer());
  }
}

// A full input queue drops what does not fit, with a beep.
const send = (text) => {
  if (running && !input.push(encoder.encode(text))) ringBell(frame);
};
// A key from a button: typed while the program runs, else it starts a fresh run.
const press = (text) => (running ? send(text) : startRun());
const pcKeys = new PcKeys(send);
const focusScreen = () => terminal.focus();

function showStatus(status) {
  statusLine.textContent = `The program ended with exit status ${status}. Press a key or the button to run it again.`;
  againButton.hidden = false;
  announcer.runEnded(statusLine.textContent);
}

function showEcho(on) {
  for (const button of echoButtons) button.setAttribute('aria-pressed', String(on));
}

// The program trapped (a fault of its own, memory exhausted): it ends as a
// process that aborts would, with status 134.
function programFailed(what) {
  running = false;
  dipcalc.status = 134;
  showEcho(false);
  notices.showPause(false);
  statusLine.textContent = `The program failed (${what}) and ended with exit status 134.`;
  againButton.hidden = false;
  announcer.runEnded(statusLine.textContent);
}

// The page's side of the bridge (src/browser/page_bridge.cpp).
function pageBridge(queue) {
  return {
    write: (bytes) => output.write(bytes.slice()),
    takeInput: (capacity) => queue.take(capacity),
    waitForInput: (timeoutMs) => {
      markFirstScreen();
      announcer.programWaits();
      band.programWaits();
      return queue.wait(timeoutMs);
    },
    offerPrintJob: (bytes) => printJobs.offer(bytes),
    printerEcho: (on) => showEcho(on),
    paused: (on) => notices.showPause(on),
    ended: (status) => {
      running = false;
      dipcalc.status = status;
      showEcho(false);
      notices.showPause(false);
      showStatus(status);
    },
    input: queue,
    check: fullWaveCheck,
  };
}

// The first wait for a key comes right after the first screen: once the
// terminal has taken it and the browser has painted, the mark 'first-screen'
// tells how long the page took to show it (make web-bench reads it). The
// service worker is registered only then, so that caching the site for
// offline use never delays the first screen.
let firstScreenMarked = false;
function markFirstScreen() {
  if (firstScreenMarked) return;
  firstScreenMarked = true;
  opened.then(() => output.after(() => requestAnimationFrame(() => {
    performance.mark('first-screen');
    registerWorker(notices);
    fullWaveCheck.firstScreenShown();
  })));
}

async function startRun() {
  if (running) return;
  if (!servedOverHttp) {
    statusLine.textContent = 'This page must be served over HTTP: the browser does not run its program from a file. '
      + 'Run "make serve-web" in the source folder and open http://127.0.0.1:8080/, '
      + 'or serve the site folder (build/web) with any static web server.';
    announcer.say(statusLine.textContent); // the status line is no live region: one voice
    return;
  }
  running = true;
  dipcalc.status = null;
  statusLine.textContent = '';
  againButton.hidden = true;
  showEcho(false);
  input = new InputQueue();
  fullWaveCheck.clear();
  announcer.reset();
  band.reset();
  terminal.reset();
  terminal.focus();
  let module;
  let createDipcalc;
  try {
    module = await program;
    createDipcalc = (await programModule).default;
  } catch (error) {
    // Nothing ran: the status stays null, and a reload is the way on.
    statusLine.textContent = `The program could not be loaded (${error.message}). Reload the page to try again.`;
    announcer.say(statusLine.textContent);
    return;
  }
  await createDipcalc({
    page: pageBridge(input),
    onAbort: programFailed,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  });
}

// F2: the first control after the screen.
function leaveScreen() {
  const controls = [...document.querySelectorAll('button, input, a[href]')]
    .filter((element) => element.offsetParent !== null && !element.closest('[hidden]'));
  const next = controls.find((element) => frame.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING);
  if (next) next.focus();
  else terminal.blur();
}

const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock', 'ScrollLock']);

terminal.attachCustomKeyEventHandler((event) => {
  const action = pageKeyAction(event, terminal.hasSelection());
  if (action !== null) {
    if (event.type !== 'keydown') return false;
    if (action === 'copy') copyText(terminal.getSelection());
    // The browser pastes (the terminal hears a paste event) or moves the focus back.
    if (action === 'paste' || action === 'leave-back') return false;
    if (action === 'leave') leaveScreen();
    event.preventDefault();
    return false;
  }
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
for (const button of document.querySelectorAll('[data-code]:not([data-hold])')) {
  const key = { code: button.dataset.code, key: button.dataset.code, ctrlKey: 'ctrl' in button.dataset };
  button.addEventListener('click', () => press(pcKeyReport(key)));
}
// Ctrl+T, which browsers keep for themselves (a new tab).
for (const button of document.querySelectorAll('[data-byte]')) {
  button.addEventListener('click', () => press(String.fromCharCode(Number(button.dataset.byte))));
}
againButton.addEventListener('click', () => startRun());
readerSwitch(document.getElementById('reader'), terminal, readerView, focusScreen);
// The keys go back to the screen after a button, the switch or a print job's
// link, and after a click beside the controls (unless it selected text).
document.addEventListener('click', (event) => {
  if (terminal.element?.contains(event.target)) return;
  if (event.target.closest('a')) setTimeout(focusScreen);
  else if (event.target.closest('button, input, label') || String(document.getSelection()) === '') focusScreen();
});
// A click anywhere on the screen gives the keys back to the terminal.
frame.addEventListener('mousedown', () => setTimeout(focusScreen));

// The terminal measures its cells when it opens: the font must be there
// first. The program starts meanwhile; what it writes waits in the terminal.
// Its text is the size that fits the screen's frame, larger on a desktop as
// the text-size control and the browser's zoom ask (the frame then scrolls);
// a touch screen has the band instead.
const opened = document.fonts.load('16px "dipcalc CP437"').finally(() => {
  const keypad = touchScreen() ? document.getElementById('keypad') : null;
  if (keypad) showKeypad(keypad, press); // before the font size is guessed for the room left
  if (keypad) band.show();
  const textSize = new TextSize(document.getElementById('smaller-text'), document.getElementById('larger-text'), () => fit());
  const scale = () => (keypad ? 1 : textSize.scale * browserZoom());
  const screenFit = new ScreenFit(terminal);
  const fit = () => {
    screenFit.apply(frame.offsetWidth, frame.offsetHeight, scale());
    keepCursorInView(terminal, frame);
  };
  screenFit.apply(frame.offsetWidth, frame.offsetHeight, scale()); // the size it opens at
  terminal.open(frame);
  if (keypad) askForNoKeyboard(terminal);
  new ResizeObserver(fit).observe(frame);
  terminal.onCursorMove(() => screenFit.enlarged && keepCursorInView(terminal, frame));
  fit();
  terminal.focus();
});
startRun();
