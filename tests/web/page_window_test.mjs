// The page as a whole: the 80x25 grid whatever the window (only the size of
// the characters changes), and nothing fetched from anywhere but its own origin.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator } from './page_harness.mjs';

const session = browserForTheseTests();

function grid(page) {
  return page.evaluate(() => {
    const { terminal } = window.dipcalc;
    const screen = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
    const frame = document.getElementById('screen').getBoundingClientRect();
    return {
      cols: terminal.cols,
      rows: terminal.rows,
      fontSize: terminal.options.fontSize,
      fits: screen.width <= frame.width + 0.5 && screen.height <= frame.height + 0.5,
      width: screen.width,
    };
  });
}

test('a window resize keeps the 80x25 grid and changes the size of the characters', async () => {
  const calc = await openCalculator(session, { width: 1024, height: 640 });
  await calc.page.keyboard.type('50');
  const sizes = [];
  for (const [width, height] of [[640, 400], [1600, 1000], [420, 900], [1024, 640]]) {
    await calc.page.setViewportSize({ width, height });
    await calc.page.waitForTimeout(200);
    const g = await grid(calc.page);
    assert.deepEqual([g.cols, g.rows, g.fits], [80, 25, true], `${width}x${height}: ${JSON.stringify(g)}`);
    sizes.push(g.fontSize);
  }
  assert.ok(sizes[1] > sizes[0] && sizes[0] > sizes[2], `font sizes ${sizes}`);
  // The program has not noticed: its entry goes on.
  assert.match(await calc.text(), /\? 50\n/);
  await calc.page.close();
});

test('the page makes no request outside its own origin', async () => {
  const calc = await openCalculator(session);
  await calc.answer('50', '10', '0.0641', '7.15');
  await calc.page.keyboard.type('4');
  await calc.page.keyboard.press('Enter');
  await calc.waitForStatus();
  assert.ok(calc.requests.length >= 5, `requests: ${calc.requests}`);
  const outside = calc.requests.filter((url) => !url.startsWith(`${session.origin}/`));
  assert.deepEqual(outside, []);
  await calc.page.close();
});

test('a program that cannot be loaded is said so below the screen', async () => {
  const page = await session.browser.newPage();
  await page.route('**/dipcalc.wasm', (route) => route.abort());
  await page.goto(`${session.origin}/`);
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  assert.match(await page.textContent('#status'), /^The program could not be loaded \(.+\)\. Reload the page/);
  assert.equal(await page.evaluate(() => window.dipcalc.status), null);
  await page.close();
});
