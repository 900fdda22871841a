// The page's icon, drawn here as a PNG of any size: a dipole on the blue of
// the program's screens, its wire yellow, a loading coil in each leg, the
// feed line below the centre. Everything stays inside the middle 80%, so
// the icon may be masked to a circle ("maskable").
import { deflateSync } from 'node:zlib';

const blue = [0x00, 0x00, 0xaa];
const yellow = [0xff, 0xff, 0x55];
const cyan = [0x55, 0xff, 0xff];
const grey = [0xaa, 0xaa, 0xaa];

// What colour the point (x, y), both from 0 to 1, has (also the Windows
// program's icon, packaging/windows/make-icon.mjs).
export function colourAt(x, y) {
  const wire = Math.abs(y - 0.5) < 0.025 && x > 0.12 && x < 0.88 && Math.abs(x - 0.5) > 0.03;
  const coil = Math.abs(y - 0.5) < 0.09 && (Math.abs(x - 0.3) < 0.07 || Math.abs(x - 0.7) < 0.07);
  const turn = Math.floor(x * 100) % 3 === 0;
  const feed = y > 0.5 && y < 0.82 && Math.abs(Math.abs(x - 0.5) - 0.03) < 0.012;
  if (coil) return turn ? blue : cyan;
  if (wire) return yellow;
  if (feed) return grey;
  return blue;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

export function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

export function appIconPng(size) {
  const rows = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; y++) {
    const row = y * (1 + size * 3); // filter byte 0 (none), then RGB
    for (let x = 0; x < size; x++) {
      const [r, g, b] = colourAt((x + 0.5) / size, (y + 0.5) / size);
      rows[row + 1 + x * 3] = r;
      rows[row + 2 + x * 3] = g;
      rows[row + 3 + x * 3] = b;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB, deflate, no filter choice, no interlace
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
