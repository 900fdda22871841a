// The terminal is always 80 columns by 25 rows: to fit the window only the
// size of the characters changes, never the grid.

const smallest = 6; // px
const step = 0.5;

function screenBox(terminal) {
  return terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
}

// The screen's size in CSS px at a font size, worked out as xterm.js sizes
// its cells: the advance and the line box of "W" as the canvas measures
// them, the cell's height rounded up to whole device pixels.
function predictedBox(context, family, size) {
  const dpr = window.devicePixelRatio || 1;
  context.font = `${size}px ${family}`;
  const metrics = context.measureText('W');
  const cellHeight = Math.ceil((metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) * dpr);
  return { width: Math.round(metrics.width * 80), height: Math.round((cellHeight * 25) / dpr) };
}

// The largest font size whose screen fits `width` x `height` CSS px, from
// measuring the font alone: the terminal is sized once, not tried size
// after size (each try draws the whole screen again).
export function guessFontSize(family, width, height) {
  const context = document.createElement('canvas').getContext('2d');
  const fits = (size) => {
    const box = predictedBox(context, family, size);
    return box.width <= width && box.height <= height;
  };
  const at100 = predictedBox(context, family, 100);
  let size = Math.max(smallest, Math.floor(Math.min((100 * width) / at100.width, (100 * height) / at100.height) / step) * step);
  for (let i = 0; i < 8 && fits(size + step); i++) size += step;
  for (let i = 0; i < 8 && size > smallest && !fits(size); i++) size -= step;
  return size;
}

// The size that fits a room, kept while the room stays, times a scale; the
// terminal is given each new size once. Should it measure otherwise than
// the font does (a fallback of xterm.js), the fitted size steps down until
// its screen fits.
export class ScreenFit {
  constructor(terminal) {
    this.terminal = terminal;
    this.room = '';
    this.fitted = null;
  }

  apply(width, height, scale) {
    const room = `${width}x${height}`;
    if (room !== this.room) {
      this.room = room;
      this.fitted = guessFontSize(this.terminal.options.fontFamily, width, height);
    }
    const size = this.sizeAt(scale);
    if (size !== this.terminal.options.fontSize) this.terminal.options.fontSize = size;
    if (scale === 1 && this.terminal.element) this.stepDownUntilFits(width, height);
    return this.terminal.options.fontSize;
  }

  sizeAt(scale) {
    return Math.max(this.fitted, Math.floor((this.fitted * scale) / step) * step);
  }

  stepDownUntilFits(width, height) {
    for (let i = 0; i < 20 && this.fitted > smallest; i++) {
      const s = screenBox(this.terminal);
      if (s.width <= width && s.height <= height) return;
      this.fitted -= step;
      this.terminal.options.fontSize = this.fitted;
    }
  }

  // True while the screen is drawn larger than the size that fits.
  get enlarged() {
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
