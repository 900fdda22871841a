// The screen's rows as a screen reader should hear them: words without the
// drawing. Banners lose their rows of stars, the dipole screen's picture is
// said as one sentence, and the wire table's 16 double rows become one
// table of 32 gauges. Pure: rows of text in, items out.

// The drawing in a row: box lines, the coils "|////|", runs of "* " and of
// dashes with their arrow heads. A lone "-" (a minus sign, "no value") stays.
const drawing = /[\u2500-\u257f]+|\|\/+\||\*(?: \*)+|<?-{3,}>?/g;

export function words(text) {
  return text.replace(drawing, ' ').replace(/\s+/g, ' ').trim();
}

// The entry marker: every prompt ends in "? ", the typed text follows.
const marker = '? ';

export function promptOf(text) {
  const at = text.indexOf(marker);
  return at < 0 ? null : text.slice(0, at + marker.length);
}

export function valueOf(text) {
  const at = text.indexOf(marker);
  return at < 0 ? '' : text.slice(at + marker.length);
}

const pictureWords = 'The antenna drawn: overall length A, a loading coil L in each half at B from the centre, '
  + 'and D the diameter of the antenna wire.';
const pictureRow = /<-+ [AB] -+>|\|\/+\||COIL L\s+D= DIAMETER/;

const bannerRow = /\* \* \*/;

// The wire table's rows, its heading's too, have the box bar in column 40.
const tableBar = (row) => row[39] === '\u2502';
const tableRow = /^\s*(\d+)\s+(\d+\.\d)\s+(\d+\.\d|-)\s+\u2502\s+(\d+)\s+(\d+\.\d)\s+(\d+\.\d|-)\s*$/;

function kindOf(row) {
  if (bannerRow.test(row)) return 'banner';
  if (pictureRow.test(row)) return 'picture';
  if (tableBar(row)) return 'table';
  return 'text';
}

// The gauges of the wire table's rows, in the order of their numbers.
function wireSizes(rows) {
  const sizes = [];
  for (const row of rows) {
    const found = row.match(tableRow);
    if (!found) continue;
    sizes.push({ gauge: Number(found[1]), bare: found[2], coated: found[3] });
    sizes.push({ gauge: Number(found[4]), bare: found[5], coated: found[6] });
  }
  return sizes.sort((a, b) => a.gauge - b.gauge);
}

function tableWords(sizes) {
  if (sizes.length === 0) return 'The wire table.';
  return `The wire table: AWG gauges ${sizes[0].gauge} to ${sizes.at(-1).gauge}, `
    + 'each with its bare and coated diameter in mils and its close-wound turns per inch, as a table of one row per gauge.';
}

// The screen as items, top to bottom: each a run of rows (0-based numbers)
// with its words. Blank rows make no item; neighbouring rows of the picture
// or of the table make one. A table item also holds its gauges.
export function screenItems(rows) {
  const items = [];
  rows.forEach((row, y) => {
    const kind = kindOf(row);
    const last = items.at(-1);
    if ((kind === 'picture' || kind === 'table') && last?.kind === kind && last.rows.at(-1) === y - 1) {
      last.rows.push(y);
      return;
    }
    if (kind === 'text' && words(row) === '') return;
    items.push({ kind, rows: [y] });
  });
  for (const item of items) {
    if (item.kind === 'picture') item.text = pictureWords;
    else if (item.kind === 'table') {
      item.sizes = wireSizes(item.rows.map((y) => rows[y]));
      item.text = tableWords(item.sizes);
    } else item.text = words(rows[item.rows[0]]);
  }
  return items;
}

// How many rows the scrolling region (rows 1 to 24) has moved up between two
// readings of the screen: 0 when it has not scrolled.
export function scrolledBy(before, after, regionRows = 24) {
  if (before.length < regionRows) return 0;
  if (after.slice(0, regionRows).every((row, y) => row === before[y])) return 0;
  for (let k = 1; k < regionRows; k++) {
    let same = true;
    let shown = 0;
    for (let y = 0; y + k < regionRows && same; y++) {
      same = after[y] === before[y + k];
      if (after[y].trim() !== '') shown++;
    }
    if (same && shown > 0) return k;
  }
  return 0;
}
