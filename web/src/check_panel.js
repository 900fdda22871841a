// The full-wave check in the page: its switch (on with ?check=1 in the
// address, else as the user last left it, remembered in this browser), the
// program's side of an engine run (started, waited for along with the
// input, its result taken, or broken off), and the panel under the screen
// with the check's report, its plot and the plot's text form. The engine
// (nec_engine.js, in a worker) is loaded only once the check is on, and
// never before the first screen.
import { NecEngine } from './nec_engine.js';
import { rememberedSwitch } from './remembered_switch.js';

// The panel's whole check (the band and the plot's sweep) on a slow phone.
const panelBudgetMs = 20000;

// The elements a plot is drawn with. Whatever else an SVG document may hold
// can run once it is in the page (a handler attribute, a script, an
// animation that sets a handler, a javascript: link, an HTML island), and
// so is dropped, with every handler and link attribute.
const svgSpace = 'http://www.w3.org/2000/svg';
const drawing = new Set(['svg', 'g', 'defs', 'title', 'desc', 'line', 'polyline', 'polygon', 'path', 'rect', 'circle', 'ellipse', 'text', 'tspan']);
const inert = (attribute) => !/^on/i.test(attribute.localName) && attribute.localName !== 'href';

function drawingOnly(element) {
  for (const child of [...element.children]) {
    if (child.namespaceURI === svgSpace && drawing.has(child.localName)) drawingOnly(child);
    else child.remove();
  }
  for (const attribute of [...element.attributes]) if (!inert(attribute)) element.removeAttributeNode(attribute);
  return element;
}

export class FullWaveCheck {
  #checkbox;
  #panel;
  #engine = new NecEngine();
  #panelEngine = new NecEngine('nec-worker.js', 'panel'); // the panel's runs, beside the row's: no wait for the row
  #run = null; // the row's: {promise, result}
  #panelUnderWay = null; // the panel whose check runs
  #firstScreenShown = false;

  // `elements`: the switch's checkbox and the panel, with its report,
  // plot and plot-text elements.
  constructor(elements) {
    this.#checkbox = elements.checkbox;
    this.#panel = elements;
    const state = rememberedSwitch('check');
    this.#checkbox.checked = state.on;
    this.#checkbox.addEventListener('change', () => {
      state.remember(this.#checkbox.checked);
      if (this.#checkbox.checked) {
        this.#warm();
      } else {
        // Off, the engines go (each worker holds one compiled, the panel's
        // two): the panel's at once, its report would not be shown; the
        // row's once a row the program waits for has come.
        this.#panelEngine.stop();
        if (!this.#run || this.#run.result) this.#engine.stop();
        this.clear();
      }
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
    if (!this.#firstScreenShown) return;
    this.#engine.warm();
    this.#panelEngine.warm();
  }

  // The program's side (src/browser/page_bridge.cpp): the row's check of
  // the dipole designed, {A, B, D, F, L}, within budgetMs, past which the
  // program gives up on it and cancel() ends the workers. The panel's check
  // runs at once in a worker of its own, shown once the row has come.
  startRow(dipole, budgetMs) {
    if (this.#panelUnderWay) this.#panelEngine.stop(); // a new design: the old panel is of no use
    const run = { result: null };
    const panel = this.#checkPanel(dipole);
    run.promise = this.#engine.ask({ row: dipole, budgetMs }, budgetMs).then((answer) => {
      run.result = answer;
      if (!this.on) this.#engine.stop(); // switched off while it ran
      if (answer.row !== undefined && this.#run === run) this.#showPanel(panel);
    });
    this.#run = run;
  }

  // Resolves when the row has come, input has come, or after timeoutMs.
  waitForRow(queue, timeoutMs) {
    if (!this.#run || this.#run.result) return Promise.resolve();
    return Promise.race([this.#run.promise, queue.wait(timeoutMs)]);
  }

  // null while it runs; else {state, text}: 'done' with the row,
  // 'unavailable' (the engine could not be loaded) or 'timed_out'.
  rowResult() {
    const answer = this.#run?.result;
    if (!answer) return null;
    if (answer.timedOut) return { state: 'timed_out', text: answer.error };
    if (answer.row === undefined) return { state: 'unavailable', text: answer.error ?? '' };
    return { state: 'done', text: answer.row };
  }

  // A break, or the row's bound passed: the check under way ends, and no
  // panel follows. A fresh worker loads for the next design.
  cancel() {
    this.#engine.stop();
    if (this.#panelUnderWay) this.#panelEngine.stop();
    this.#run = null;
    if (this.on) this.#warm();
  }

  #checkPanel(dipole) {
    const panel = { answer: null, rowCame: false };
    this.#panelUnderWay = panel;
    this.#panelEngine.ask({ panel: dipole, budgetMs: panelBudgetMs }, panelBudgetMs).then((answer) => {
      // A stopped panel's answer comes after the next one began.
      if (this.#panelUnderWay === panel) this.#panelUnderWay = null;
      panel.answer = answer;
      if (panel.rowCame) this.#showPanel(panel);
    });
    return panel;
  }

  // Once the row has come, and again when the panel's answer has.
  #showPanel(panel) {
    panel.rowCame = true;
    const { answer } = panel;
    if (!this.on) return; // switched off meanwhile
    if (!answer) this.show('The check of the whole band runs...\n', '', '');
    else if (answer.report !== undefined) this.show(answer.report, answer.svg, answer.plotText);
    else if (!answer.stopped) this.show(`No check of the whole band: ${answer.error}.\n`, '', '');
  }

  // The panel: the report, the plot (the program's SVG) and its text form.
  show(report, svg, plotText) {
    const { panel, report: reportElement, plot, plotText: textElement } = this.#panel;
    reportElement.textContent = report;
    plot.replaceChildren();
    const image = svg === '' ? null : new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    if (image?.localName === 'svg' && image.namespaceURI === svgSpace) {
      drawingOnly(image);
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
