// A phone's 80x25 screen is too small to read (7 to 12 CSS px): the band
// below it shows the row being typed in and what the last step wrote (the
// results among it) as text of at least 16 CSS px, in portrait and in
// landscape, while the whole screen stays in view.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator } from './page_harness.mjs';

const session = browserForTheseTests();
const phone = (width, height) => ({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });

// Where `text` is drawn in the band, its font size, and whether all of it is
// inside the band's visible part and the window.
function inBand(page, text) {
  return page.evaluate((wanted) => {
    const band = document.getElementById('band');
    const walker = document.createTreeWalker(band, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const at = node.data.indexOf(wanted);
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + wanted.length);
      const rects = [...range.getClientRects()];
      const room = band.getBoundingClientRect();
      const seen = rects.every((r) => r.top >= room.top - 0.5 && r.bottom <= room.bottom + 0.5 && r.bottom <= innerHeight);
      return { font: parseFloat(getComputedStyle(node.parentElement).fontSize), seen, line: node.data };
    }
    return { font: 0, seen: false, line: band.textContent };
  }, text);
}

function wholeScreenInView(page) {
  return page.evaluate(() => {
    const b = window.dipcalc.terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
    return b.left >= 0 && b.top >= 0 && b.right <= innerWidth && b.bottom <= innerHeight;
  });
}

const phones = [[390, 844], [360, 640], [844, 390], [667, 375]];

for (const [width, height] of phones) {
  test(`on a phone at ${width}x${height} the entry and the results read at 16 px or more`, async () => {
    const calc = await openCalculator(session, phone(width, height));
    for (const ch of '50') await calc.page.tap(`#keypad [data-text="${ch}"]`);
    await calc.page.waitForFunction(() => document.querySelector('#band .typed')?.textContent.endsWith('? 50'), null, { timeout: 5000 });
    const entry = await inBand(calc.page, '(LESS THAN 1/2 WAVE)  ? 50');
    assert.ok(entry.font >= 16 && entry.seen, `the entry: ${JSON.stringify(entry)}`);
    assert.ok(await wholeScreenInView(calc.page), 'the whole screen is out of view');
    await calc.page.tap('#keypad [data-key="Enter"]');
    await calc.answer('10', '0.0641', '7.15');
    const result = await inBand(calc.page, '7.21 uHy');
    assert.ok(result.font >= 16 && result.seen, `the result: ${JSON.stringify(result)}`);
    assert.ok(await wholeScreenInView(calc.page), 'the whole screen is out of view');
    await calc.page.close();
  });
}
