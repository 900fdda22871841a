// The full-wave check in the page: its switch (on with ?check=1 in the
// address, else as the user last left it, remembered in this browser), the
// program's side of an engine run (started, waited for along with the
// input, its result taken, or broken off), and the panel under the screen
// with the check's report, its plot and the plot's text form. The engine
// (nec_engine.js, in a worker) is loaded only once the check is on, and
// never before the first screen.
import { NecEngine } from './nec_engine.js';

const storageKey = 'dipcalc.check';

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

export class FullWaveCheck {
  #checkbox;
  #panel;
  #engine = new NecEngine();
  #run = null; // {promise, result}
  #firstScreenShown = false;

  // `elements`: the switch's checkbox and the panel, with its report,
  // plot and plot-text elements.
  constructor(elements) {
    this.#checkbox = elements.checkbox;
    this.#panel = elements;
    const asked = new URLSearchParams(location.search).get('check');
    this.#checkbox.checked = asked === null ? remembered() : asked === '1';
    this.#checkbox.addEventListener('change', () => {
      remember(this.#checkbox.checked);
      if (this.#checkbox.checked) this.#warm();
      else this.clear();
    });
  }

  get on() {
    return this.#checkbox.checked;
  }

  // After the first screen: the engine loads while the user types.
  firstScreenShown() {
    this.#firstScreenShown = true;
    if (this.on) this.#warm();
  }

  #warm() {
    if (this.#firstScreenShown) this.#engine.warm();
  }

  // The program's side (src/browser/page_bridge.cpp).
  startRun(deck, timeoutMs) {
    const run = { result: null };
    run.promise = this.#engine.run(deck, timeoutMs).then((result) => {
      run.result = result;
    });
    this.#run = run;
  }

  // Resolves when the run has ended, input has come, or after timeoutMs.
  waitForRun(queue, timeoutMs) {
    if (!this.#run || this.#run.result) return Promise.resolve();
    return Promise.race([this.#run.promise, queue.wait(timeoutMs)]);
  }

  // null while it runs; else {state, text}: 'done' with the output file's
  // text, or 'failed', 'unavailable' (the engine could not be loaded) or
  // 'timed_out' with a few words why.
  runResult() {
    const result = this.#run?.result;
    if (!result) return null;
    if (result.timedOut) return { state: 'timed_out', text: result.messages };
    if (result.status === null) return { state: 'unavailable', text: result.messages };
    if (result.status !== 0) return { state: 'failed', text: `nec2c ended with status ${result.status}` };
    return { state: 'done', text: result.output };
  }

  cancelRun() {
    this.#engine.stop();
    this.#run = null;
  }

  // The panel: the report, the plot (the program's SVG) and its text form.
  show(report, svg, plotText) {
    const { panel, report: reportElement, plot, plotText: textElement } = this.#panel;
    reportElement.textContent = report;
    plot.replaceChildren();
    // Parsed as an SVG document: nothing in it can run.
    const image = svg === '' ? null : new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    if (image?.localName === 'svg') {
      image.setAttribute('role', 'img');
      image.setAttribute('aria-describedby', textElement.id);
      plot.append(document.importNode(image, true));
    }
    textElement.textContent = plotText;
    plot.hidden = plot.childElementCount === 0;
    textElement.hidden = plotText === '';
    panel.hidden = false;
  }

  clear() {
    this.#panel.panel.hidden = true;
  }
}
