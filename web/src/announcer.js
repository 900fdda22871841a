// The live region that tells a screen reader what a sighted user sees
// change, in words (screen_words.js): at every wait for input, the rows that
// changed since the last wait: a new prompt, what the finished entry took,
// result lines, "Redo from start", the report; each banner and the picture
// once in a run. While only the entry being typed changes nothing is said:
// the screen reader echoes the keys itself. The end of a run adds its exit
// status. Every wait is read in its turn, once the terminal has taken what
// came before it, so that a burst of keys loses none and keeps their order;
// the reader view is brought up to date just before each announcement.
import { promptOf, screenItems, scrolledBy, valueOf, words } from './screen_words.js';

const kept = 6; // announcements left in the region for a late reader
const regionRows = 24; // the rows that scroll; row 25 never moves

export class Announcer {
  // `output` (output_settled.js) says when the terminal has taken all the
  // program wrote.
  constructor(terminal, output, region, view = null) {
    this.terminal = terminal;
    this.output = output;
    this.region = region;
    this.view = view;
    this.reset();
  }

  // Called at every wait for input.
  programWaits() {
    this.output.after(() => this.readChanges());
  }

  // Said after the changes of every wait before it.
  sayInTurn(text) {
    this.output.after(() => {
      this.readChanges();
      this.say(text);
    });
  }

  // The run is over: the last rows, then the status line.
  runEnded(statusText) {
    this.sayInTurn(statusText);
  }

  // A fresh run starts on a cleared screen.
  reset() {
    this.seen = [];
    this.entryRow = -1;
    this.cursorRow = -1;
    this.saidOnce = new Set();
  }

  readChanges() {
    const buffer = this.terminal.buffer.active;
    const rows = [];
    for (let y = 0; y < this.terminal.rows; y++) rows.push(buffer.getLine(buffer.viewportY + y).translateToString(false));
    const cursor = { row: buffer.cursorY, column: buffer.cursorX };
    const items = screenItems(rows);
    const lines = this.changes(rows, items, cursor);
    this.seen = rows;
    this.view?.show(items);
    if (lines.length > 0) this.say(lines.join('\n'));
  }

  // What to say of this reading of the screen, line by line.
  changes(rows, items, cursor) {
    const shift = scrolledBy(this.seen, rows, regionRows);
    const before = (y) => (y < regionRows ? this.seen[y + shift] : this.seen[y]) ?? '';
    const changed = (y) => rows[y] !== before(y);
    // The first row of the entry the last wait was in, where it is now; it
    // stays the entry's row while the typing wraps onto the rows below.
    const entry = this.entryRow - shift;
    const typing = this.typing(rows, before, changed, entry, cursor);
    const finished = typing ? null : this.finishedEntry(rows, before, entry, this.cursorRow - shift, cursor);
    this.entryRow = typing ? entry : cursor.row;
    this.cursorRow = cursor.row;
    if (typing) return [];
    const lines = [];
    for (const item of items) {
      const y = item.rows[0];
      if (finished && y === finished.first) {
        const value = words(valueOf(rows.slice(finished.first, finished.last + 1).join('')));
        if (value !== '') lines.push(value);
        continue;
      }
      if (finished && y > finished.first && y <= finished.last) continue; // said with its entry
      if (!item.rows.some(changed)) continue;
      if (item.kind === 'banner' || item.kind === 'picture') {
        if (!this.saidOnce.has(item.text)) lines.push(item.text);
        this.saidOnce.add(item.text);
      } else if (item.kind === 'table') {
        lines.push(item.text);
      } else {
        const line = this.rowWords(rows[y], before(y), y === cursor.row ? cursor.column : null);
        if (line !== '') lines.push(line);
      }
    }
    return lines;
  }

  // The entry the last wait was in, when Enter has finished it: still there
  // with its prompt, the cursor gone on below it. Its rows, first to last
  // (the typing may have wrapped onto the rows below the prompt's).
  finishedEntry(rows, before, first, last, cursor) {
    if (first < 0 || last < first || cursor.row <= last) return null;
    const prompt = promptOf(rows[first]);
    if (prompt === null || prompt !== promptOf(before(first))) return null;
    return { first, last };
  }

  // A row of text: the cursor's row up to its prompt (what is typed the
  // screen reader echoes); an entry whose prompt was there before, the value
  // it took; any other row, all its words.
  rowWords(row, before, cursorColumn) {
    if (cursorColumn !== null) {
      const typed = row.slice(0, cursorColumn);
      return words(promptOf(typed) ?? typed);
    }
    const prompt = promptOf(row);
    if (prompt !== null && prompt === promptOf(before)) return words(valueOf(row));
    return words(row);
  }

  // True while only the entry being typed has changed: its row, and the rows
  // it has wrapped onto (each full to column 80), with its prompt unchanged.
  typing(rows, before, changed, entry, cursor) {
    if (entry < 0 || entry > cursor.row) return false;
    const prompt = promptOf(rows[entry]);
    if (prompt === null || prompt !== promptOf(before(entry))) return false;
    for (let y = entry; y < cursor.row; y++) if (rows[y].at(-1) === ' ') return false;
    return rows.every((_, y) => (y >= entry && y <= cursor.row) || !changed(y));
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
