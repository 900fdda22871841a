// The terminal is always 80 columns by 25 rows: to fit the window only the
// size of the characters changes, never the grid.

const smallest = 6; // px
const step = 0.5;

function screenSize(terminal) {
  const screen = terminal.element.querySelector('.xterm-screen');
  const box = screen.getBoundingClientRect();
  return { width: box.width, height: box.height };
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
  const now = screenSize(terminal);
  if (now.width > 0 && now.height > 0) {
    const scale = Math.min(width / now.width, height / now.height);
    size = Math.max(smallest, Math.floor((size * scale) / step) * step);
    if (size !== terminal.options.fontSize) terminal.options.fontSize = size;
  }
  // Cell sizes are rounded to whole device pixels: step down until it fits.
  for (let i = 0; i < 20 && size > smallest; i++) {
    const s = screenSize(terminal);
    if (s.width <= width && s.height <= height) break;
    size -= step;
    terminal.options.fontSize = size;
  }
  return size;
}
