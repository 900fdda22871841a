// The terminal is always 80 columns by 25 rows: to fit the window only the
// size of the characters changes, never the grid.

const smallest = 6; // px
const step = 0.5;

function screenBox(terminal) {
  return terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
}

// A first guess before the terminal opens, from the font's advance and its
// line box (the cell's height is the font's ascent and descent, more than
// its size): the terminal then opens at about the right size instead of
// drawing again and again while the size is fitted.
export function guessFontSize(family, width, height) {
  const context = document.createElement('canvas').getContext('2d');
  context.font = `100px ${family}`;
  const metrics = context.measureText('M');
  const advance = metrics.width / 100; // per px of font size
  const line = (metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) / 100 || 1;
  const size = Math.min(width / (80 * advance), height / (25 * line));
  return Math.max(smallest, Math.floor(size / step) * step);
}

// The largest font size at which the grid fits `width` x `height` pixels.
export function fitFont(terminal, width, height) {
  let size = terminal.options.fontSize;
  const now = screenBox(terminal);
  if (now.width > 0 && now.height > 0) {
    const scale = Math.min(width / now.width, height / now.height);
    size = Math.max(smallest, Math.floor((size * scale) / step) * step);
    if (size !== terminal.options.fontSize) terminal.options.fontSize = size;
  }
  // Cell sizes are rounded to whole device pixels: step up while the next
  // size fits, then down until this one does.
  const fits = () => {
    const s = screenBox(terminal);
    return s.width <= width && s.height <= height;
  };
  for (let i = 0; i < 4 && fits(); i++) {
    terminal.options.fontSize = size + step;
    if (!fits()) break;
    size += step;
  }
  terminal.options.fontSize = size;
  for (let i = 0; i < 20 && size > smallest && !fits(); i++) {
    size -= step;
    terminal.options.fontSize = size;
  }
  return size;
}

// The fitted size of a room, kept while the room stays, times a scale: a
// new scale alone draws once, from the size that fits, so that scaling up
// and down never drifts from it.
export class ScreenFit {
  constructor(terminal) {
    this.terminal = terminal;
    this.room = '';
    this.fitted = null;
  }

  apply(width, height, scale) {
    const room = `${width}x${height}`;
    if (room !== this.room || this.fitted === null) {
      if (this.fitted !== null) this.terminal.options.fontSize = this.fitted;
      this.fitted = fitFont(this.terminal, width, height);
      this.room = room;
    }
    const size = Math.max(this.fitted, Math.floor((this.fitted * scale) / step) * step);
    if (size !== this.terminal.options.fontSize) this.terminal.options.fontSize = size;
    return size;
  }

  get scaled() {
    return this.fitted !== null && this.terminal.options.fontSize > this.fitted;
  }
}

// A screen larger than its frame: the frame scrolls so that the cursor and
// a few cells around it are in view.
export function keepCursorInView(terminal, frame) {
  if (frame.scrollWidth <= frame.clientWidth && frame.scrollHeight <= frame.clientHeight) return;
  const box = screenBox(terminal);
  const room = frame.getBoundingClientRect();
  const cell = { width: box.width / terminal.cols, height: box.height / terminal.rows };
  const buffer = terminal.buffer.active;
  const x = box.left - room.left + frame.scrollLeft + buffer.cursorX * cell.width;
  const y = box.top - room.top + frame.scrollTop + buffer.cursorY * cell.height;
  frame.scrollLeft = inView(frame.scrollLeft, frame.clientWidth, x, cell.width * 8);
  frame.scrollTop = inView(frame.scrollTop, frame.clientHeight, y, cell.height * 2);
}

// The scroll position that shows `at` with `margin` on both sides, moved as little as it can.
function inView(scroll, size, at, margin) {
  if (at - margin < scroll) return Math.max(0, at - margin);
  if (at + margin > scroll + size) return at + margin - size;
  return scroll;
}
