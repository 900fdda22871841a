// The band below the screen on a touch screen: the row being typed in and
// the rows the last step wrote (the results, a message, the next menu), as
// text of 16 CSS px, because the 80x25 screen is too small to read on a
// phone. It is read whenever the program waits for a key; a screen reader
// has the page's own announcements, so the band is hidden from it.

// The text of a row, its long runs of blanks shortened.
const shown = (row) => row.trim().replace(/ {3,}/g, '  ');

export class Band {
  constructor(terminal, output, element) {
    this.terminal = terminal;
    this.output = output;
    this.element = element;
    this.rows = [];
    this.cursorRow = -1;
    this.written = [];
  }

  show() {
    this.element.hidden = false;
    this.programWaits();
  }

  // A fresh run starts on a cleared screen.
  reset() {
    this.rows = [];
    this.cursorRow = -1;
    this.written = [];
  }

  programWaits() {
    if (this.element.hidden) return;
    this.output.after(() => this.read());
  }

  read() {
    const buffer = this.terminal.buffer.active;
    const rows = [];
    for (let y = 0; y < this.terminal.rows; y++) rows.push(buffer.getLine(buffer.viewportY + y).translateToString(true));
    const cursor = buffer.cursorY;
    const changed = rows.map((_, y) => y).filter((y) => rows[y] !== this.rows[y] && y !== cursor);
    // Typing changes only the cursor's row: what the step before wrote stays.
    if (changed.length > 0 || cursor !== this.cursorRow) this.written = changed;
    this.rows = rows;
    this.cursorRow = cursor;
    this.draw();
  }

  draw() {
    const lines = [this.rows[this.cursorRow], ...this.written.map((y) => this.rows[y])].map(shown);
    const paragraphs = lines.filter((line, i) => i === 0 || line !== '').map((line, i) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      if (i === 0) paragraph.className = 'typed';
      return paragraph;
    });
    this.element.replaceChildren(...paragraphs);
    this.element.scrollTop = 0;
  }
}
