// The live region that tells a screen reader what a sighted user sees
// change: whenever the program waits for a key, the rows that changed since
// the last wait are read out (a new prompt, result lines, "Redo from start",
// the report), except while only the entry being typed changes, which the
// screen reader echoes itself. The end of a run adds its exit status.

const kept = 6; // announcements left in the region for a late reader

// The part of the cursor's row before the entry's text: up to its "? ".
function promptPart(row, cursorX) {
  const before = row.slice(0, cursorX);
  const mark = before.lastIndexOf('? ');
  return mark < 0 ? before : before.slice(0, mark + 2);
}

export class Announcer {
  constructor(terminal, region) {
    this.terminal = terminal;
    this.region = region;
    this.seen = [];
    this.scheduled = false;
  }

  // Called at every wait for input; the rows are read once the terminal has
  // taken what came before.
  programWaits() {
    if (this.scheduled) return;
    this.scheduled = true;
    this.terminal.write('', () => {
      this.scheduled = false;
      this.readChanges();
    });
  }

  // The run is over: the last rows, then the status line.
  runEnded(statusText) {
    this.terminal.write('', () => {
      this.readChanges();
      this.say(statusText);
    });
  }

  // A fresh run starts on a cleared screen.
  reset() {
    this.seen = [];
  }

  readChanges() {
    const buffer = this.terminal.buffer.active;
    const rows = [];
    for (let y = 0; y < this.terminal.rows; y++) rows.push(buffer.getLine(buffer.viewportY + y).translateToString(false));
    const changed = rows.map((_, y) => y).filter((y) => rows[y] !== this.seen[y]);
    const cursor = buffer.cursorY;
    const typing = changed.length === 1 && changed[0] === cursor
      && promptPart(rows[cursor], buffer.cursorX) === promptPart(this.seen[cursor] ?? '', buffer.cursorX);
    this.seen = rows;
    if (typing) return;
    // Of the cursor's row only the prompt: what is typed the reader echoes.
    const shown = (y) => (y === cursor ? promptPart(rows[y], buffer.cursorX) : rows[y]).trim();
    const lines = changed.map(shown).filter((line) => line !== '');
    if (lines.length > 0) this.say(lines.join('\n'));
  }

  // Each announcement a paragraph of its own, so that the same words twice
  // ("Redo from start" again) are read twice.
  say(text) {
    const paragraph = document.createElement('p');
    paragraph.textContent = text;
    this.region.append(paragraph);
    while (this.region.childElementCount > kept) this.region.firstElementChild.remove();
  }

  // The text of the latest announcement.
  get last() {
    return this.region.lastElementChild?.textContent ?? '';
  }
}
