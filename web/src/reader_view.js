// The screen for a screen reader, beside the drawn one: its items in words
// as a list, the wire table as a table of one row per gauge (with the turns
// per inch a close-wound coil gets of it, which a sighted user reads off
// the diameters at a glance). The announcer
// brings it up to date just before it speaks, so that what is said is there
// to walk through. It is in the accessibility tree only while the "Screen
// reader" switch is on. xterm.js's own rows (brought up to date a second
// late) and its live region (which reads the drawing, and interrupts) are
// kept out of the tree: the page speaks with one voice.

const columns = ['Gauge (AWG)', 'Bare diameter (mils)', 'Coated diameter (mils)', 'Close-wound turns per inch'];

// Turn against turn, an inch holds 1000 mils of wire: of the coated
// diameter where the table gives one (enamelled wire), else of the bare.
const turnsPerInch = (size) => (1000 / Number(size.coated === '-' ? size.bare : size.coated)).toFixed(1);

function wireTable(sizes) {
  const table = document.createElement('table');
  table.createCaption().textContent = 'AWG copper-wire sizes';
  const head = table.createTHead().insertRow();
  for (const name of columns) {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.textContent = name;
    head.append(cell);
  }
  const body = table.createTBody();
  for (const size of sizes) {
    const row = body.insertRow();
    const gauge = document.createElement('th');
    gauge.scope = 'row';
    gauge.textContent = String(size.gauge);
    row.append(gauge);
    row.insertCell().textContent = size.bare;
    row.insertCell().textContent = size.coated === '-' ? 'none' : size.coated;
    row.insertCell().textContent = turnsPerInch(size);
  }
  return table;
}

const itemKey = (item) => (item.kind === 'table' ? `table ${JSON.stringify(item.sizes)}` : `${item.kind} ${item.text}`);

export class ReaderView {
  constructor(frame) {
    this.element = document.createElement('div');
    this.element.id = 'reader-view';
    this.element.className = 'visually-hidden';
    this.element.hidden = true;
    this.list = document.createElement('ol');
    this.list.setAttribute('aria-label', 'The screen, row by row');
    this.element.append(this.list);
    frame.append(this.element);
    this.keys = [];
    this.items = [];
    keepTerminalQuiet(frame);
  }

  set on(on) {
    this.element.hidden = !on;
    if (on) this.show(this.items);
  }

  // Only the items that changed are made anew, so that a reader's place in
  // the list survives a keystroke; while the view is off, none.
  show(items) {
    this.items = items;
    if (this.element.hidden) return;
    items.forEach((item, i) => {
      const key = itemKey(item);
      if (this.keys[i] === key) return;
      const entry = document.createElement('li');
      if (item.kind === 'table') entry.append(wireTable(item.sizes));
      else entry.textContent = item.text;
      const old = this.list.children[i];
      if (old) old.replaceWith(entry);
      else this.list.append(entry);
      this.keys[i] = key;
    });
    while (this.list.children.length > items.length) this.list.lastElementChild.remove();
    this.keys.length = items.length;
  }
}

// xterm.js makes its accessibility tree (first in its element) whenever its
// screen-reader mode goes on, which the page keeps for what it does to the
// text field: the typed keys stay there for the screen reader's echo. Each
// time, its rows and live region are taken out of the tree. Only the direct
// children are watched: the drawing changes deeper down at every frame.
function keepTerminalQuiet(frame) {
  const quieten = (terminalElement) => {
    const tree = terminalElement.querySelector(':scope > .xterm-accessibility');
    if (!tree || tree.hasAttribute('aria-hidden')) return;
    tree.setAttribute('aria-hidden', 'true');
    for (const region of tree.querySelectorAll('[aria-live]')) region.removeAttribute('aria-live');
  };
  const watched = new WeakSet();
  const watchTerminal = () => {
    const terminalElement = frame.querySelector(':scope > .xterm');
    if (!terminalElement || watched.has(terminalElement)) return;
    watched.add(terminalElement);
    new MutationObserver(() => quieten(terminalElement)).observe(terminalElement, { childList: true });
    quieten(terminalElement);
  };
  new MutationObserver(watchTerminal).observe(frame, { childList: true });
  watchTerminal();
}
