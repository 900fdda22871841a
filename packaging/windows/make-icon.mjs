// Writes the program's icon for Windows, the page's own (web/app_icon.mjs),
// as an .ico file in the sizes Explorer and the taskbar ask for: the small
// ones as 32-bit bitmaps, which every Windows reads, the 256 one as an RGBA
// PNG, as Windows Vista and later read it.
//   node packaging/windows/make-icon.mjs OUT.ico
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { chunk, colourAt } from '../../web/app_icon.mjs';

// The icon's pixels, in RGB, row by row from the top.
function pixels(size) {
  const rgb = Buffer.alloc(size * size * 3);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) rgb.set(colourAt((x + 0.5) / size, (y + 0.5) / size), (y * size + x) * 3);
  }
  return rgb;
}

// A 32-bit bitmap as an icon holds it: its header with twice the height
// (the colours, then the mask), the rows from the bottom up in BGRA, and an
// all-clear mask.
function bitmap(size) {
  const rgb = pixels(size);
  const header = Buffer.alloc(40);
  header.writeUInt32LE(40, 0);
  header.writeInt32LE(size, 4);
  header.writeInt32LE(size * 2, 8);
  header.writeUInt16LE(1, 12); // planes
  header.writeUInt16LE(32, 14); // bits per pixel
  const colours = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const from = ((size - 1 - y) * size + x) * 3;
      const to = (y * size + x) * 4;
      colours.set([rgb[from + 2], rgb[from + 1], rgb[from], 0xff], to);
    }
  }
  const maskRow = Math.ceil(size / 32) * 4;
  return Buffer.concat([header, colours, Buffer.alloc(maskRow * size)]);
}

function rgbaPng(size) {
  const rgb = pixels(size);
  const rows = Buffer.alloc(size * (1 + size * 4));
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const from = (y * size + x) * 3;
      rows.set([rgb[from], rgb[from + 1], rgb[from + 2], 0xff], y * (1 + size * 4) + 1 + x * 4);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8); // 8 bits, RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const sizes = [16, 24, 32, 48, 64, 256];
const images = sizes.map((size) => (size < 256 ? bitmap(size) : rgbaPng(size)));

const directory = Buffer.alloc(6);
directory.writeUInt16LE(1, 2); // an icon
directory.writeUInt16LE(sizes.length, 4);
let offset = 6 + 16 * sizes.length;
const entries = sizes.map((size, i) => {
  const entry = Buffer.alloc(16);
  entry.writeUInt8(size % 256, 0); // 0 stands for 256
  entry.writeUInt8(size % 256, 1);
  entry.writeUInt16LE(1, 4); // planes
  entry.writeUInt16LE(32, 6); // bits per pixel
  entry.writeUInt32LE(images[i].length, 8);
  entry.writeUInt32LE(offset, 12);
  offset += images[i].length;
  return entry;
});

writeFileSync(process.argv[2], Buffer.concat([directory, ...entries, ...images]));
