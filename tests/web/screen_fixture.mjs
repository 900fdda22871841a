// The expected screens of the terminal tests (tests/e2e/fixtures/*.screen),
// read here too, so the page is held to the very screens a terminal shows:
// text (░ stands for any glyph), background letters, optional foreground
// letters (without them every cell that is not blank must be bright white)
// and an optional cursor position.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const fixtures = join(dirname(fileURLToPath(import.meta.url)), '..', 'e2e', 'fixtures');

// Letters by index of the 16-colour text palette, and their VGA colours.
const letters = 'kbgcrmywKBGCRMYW';
const vga = [
  '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
  '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
];

export function loadFixture(name) {
  const fixture = { text: [], background: [], foreground: null, cursor: null };
  let block = null;
  for (const line of readFileSync(join(fixtures, name), 'utf8').split('\n')) {
    if (line.startsWith('#') || line === '') continue;
    const cursor = line.match(/^cursor (\d+),(\d+)$/);
    if (cursor) fixture.cursor = { row: Number(cursor[1]), column: Number(cursor[2]) };
    else if (line === 'text') block = fixture.text;
    else if (line === 'background') block = fixture.background;
    else if (line === 'foreground') block = fixture.foreground = [];
    else if (line.startsWith('|') && line.endsWith('|')) block.push([...line.slice(1, -1)]);
    else throw new Error(`${name}: cannot read the line ${JSON.stringify(line)}`);
  }
  return fixture;
}

// The letter of a cell colour as read from the xterm.js buffer: '#rrggbb',
// or null for the terminal's default.
export function colorLetter(rgb) {
  if (rgb === null) return '.';
  const i = vga.indexOf(rgb);
  return i < 0 ? '?' : letters[i];
}

// Reads every cell of the terminal in the page: glyph and colour letters.
export function readCells(page) {
  return page.evaluate(() => {
    const terminal = window.dipcalc.terminal;
    const buffer = terminal.buffer.active;
    const hex = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;
    const rows = [];
    for (let y = 0; y < terminal.rows; y++) {
      const line = buffer.getLine(buffer.viewportY + y);
      const row = [];
      for (let x = 0; x < terminal.cols; x++) {
        const cell = line.getCell(x);
        row.push({
          char: cell.getChars() || ' ',
          fg: cell.isFgRGB() ? hex(cell.getFgColor()) : cell.isFgDefault() ? null : `palette ${cell.getFgColor()}`,
          bg: cell.isBgRGB() ? hex(cell.getBgColor()) : cell.isBgDefault() ? null : `palette ${cell.getBgColor()}`,
        });
      }
      rows.push(row);
    }
    return { rows, cursor: { row: buffer.cursorY + 1, column: buffer.cursorX + 1 } };
  });
}

const matches = (expected, actual) => expected === '*' || expected === actual;

// The differences between the fixture and the cells, one line each; empty when they agree.
export function compareScreen(fixture, cells) {
  const report = [];
  fixture.text.forEach((expectedRow, r) => {
    const row = cells.rows[r];
    const text = row.map((c) => c.char).join('');
    const bg = row.map((c) => colorLetter(c.bg)).join('');
    const fg = row.map((c) => colorLetter(c.fg)).join('');
    for (let c = 0; c < expectedRow.length; c++) {
      const where = `row ${r + 1} column ${c + 1}`;
      if (expectedRow[c] !== '░' && expectedRow[c] !== text[c]) {
        report.push(`${where}: glyph ${JSON.stringify(text[c])}, expected ${JSON.stringify(expectedRow[c])}\n  ${text}`);
        break;
      }
      if (!matches(fixture.background[r][c], bg[c])) {
        report.push(`${where}: background ${bg[c]}, expected ${fixture.background[r][c]}\n  ${bg}`);
        break;
      }
      const expectedFg = fixture.foreground ? fixture.foreground[r][c] : expectedRow[c] === ' ' ? '*' : 'W';
      if (!matches(expectedFg, fg[c])) {
        report.push(`${where}: foreground ${fg[c]}, expected ${expectedFg}\n  ${fg}`);
        break;
      }
    }
  });
  if (fixture.cursor && (fixture.cursor.row !== cells.cursor.row || fixture.cursor.column !== cells.cursor.column)) {
    report.push(`cursor at ${cells.cursor.row},${cells.cursor.column}, expected ${fixture.cursor.row},${fixture.cursor.column}`);
  }
  return report;
}
