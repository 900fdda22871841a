// Text people can enlarge to twice its size: the browser's zoom enlarges
// the screen's text (where the page can tell zoom from a small window), and
// on any desktop the "Larger text" and "Smaller text" buttons do, up to at
// least 1.8 times the size that fits, remembered in the browser. The frame
// then scrolls around the screen and keeps the cursor in view.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserZoom } from '../../web/src/text_size.js';
import { Calculator, browserForTheseTests, openCalculator } from './page_harness.mjs';

const session = browserForTheseTests();

// What a page sees: the window's outer width in screen pixels, its inner
// width in CSS px, and the device pixel ratio.
const zoomCases = [
  { name: '100 %', outerWidth: 1280, innerWidth: 1280, devicePixelRatio: 1, zoom: 1 },
  { name: '200 %', outerWidth: 1280, innerWidth: 640, devicePixelRatio: 2, zoom: 2 },
  { name: '150 % on a display scaled 125 %', outerWidth: 1536, innerWidth: 1024, devicePixelRatio: 1.875, zoom: 1.5 },
  { name: '100 % on a display scaled 200 %', outerWidth: 1280, innerWidth: 1280, devicePixelRatio: 2, zoom: 1 },
  { name: 'a side panel beside the page', outerWidth: 1280, innerWidth: 900, devicePixelRatio: 1, zoom: 1 },
  { name: '90 %: never smaller than the fit', outerWidth: 1280, innerWidth: 1422, devicePixelRatio: 0.9, zoom: 1 },
  { name: 'no outer width (a phone, a frame)', outerWidth: 0, innerWidth: 390, devicePixelRatio: 3, zoom: 1 },
];

for (const c of zoomCases) {
  test(`the browser's zoom as the page tells it: ${c.name}`, () => {
    assert.equal(browserZoom(c), c.zoom);
  });
}

// The browser at `zoom` in a window of 1280x720 screen pixels, as a page
// sees it: the viewport in CSS px shrinks, the pixel ratio grows, and the
// window's outer width stays in screen pixels.
async function openZoomed(zoom) {
  const page = await session.browser.newPage({
    viewport: { width: Math.round(1280 / zoom), height: Math.round(720 / zoom) },
    deviceScaleFactor: zoom,
  });
  await page.addInitScript(() => Object.defineProperty(window, 'outerWidth', { get: () => 1280 }));
  await page.goto(`${session.origin}/`);
  const calc = new Calculator(page, []);
  await page.waitForFunction(() => window.dipcalc.terminal.element !== undefined);
  await calc.waitFor(() => true, 'the page');
  const until = Date.now() + 10000;
  while (!(await calc.atPrompt()) && Date.now() < until) await page.waitForTimeout(20);
  return calc;
}

// The screen's text in device pixels, and whether the cursor's cell is
// inside the frame's visible part.
function screenState(page) {
  return page.evaluate(() => {
    const { terminal } = window.dipcalc;
    const frame = document.getElementById('screen');
    const screen = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
    const room = frame.getBoundingClientRect();
    const buffer = terminal.buffer.active;
    const x = screen.left + ((buffer.cursorX + 0.5) * screen.width) / terminal.cols;
    const y = screen.top + ((buffer.cursorY + 0.5) * screen.height) / terminal.rows;
    return {
      css: terminal.options.fontSize,
      device: terminal.options.fontSize * devicePixelRatio,
      scrolls: frame.scrollWidth > frame.clientWidth || frame.scrollHeight > frame.clientHeight,
      cursorSeen: x >= room.left && x <= room.left + frame.clientWidth && y >= room.top && y <= room.top + frame.clientHeight,
    };
  });
}

test('the browser\'s zoom enlarges the text: 200 % at least 1.8 times the 100 % size, 300 % more', async () => {
  const sizes = [];
  for (const zoom of [1, 2, 3]) {
    const calc = await openZoomed(zoom);
    const state = await screenState(calc.page);
    sizes.push(state.device);
    assert.ok(state.cursorSeen, `${zoom * 100} %: the cursor is out of view`);
    await calc.page.close();
  }
  assert.ok(sizes[1] >= 1.8 * sizes[0] && sizes[2] > sizes[1], `device px at 100, 200, 300 %: ${sizes}`);
});

test('a narrow window is not taken for zoom: its text fits', async () => {
  const page = await session.browser.newPage({ viewport: { width: 640, height: 360 } });
  await page.addInitScript(() => Object.defineProperty(window, 'outerWidth', { get: () => 960 })); // a side panel
  await page.goto(`${session.origin}/`);
  const calc = new Calculator(page, []);
  await calc.waitForText('A = LENGTH IN FEET');
  await page.waitForTimeout(200);
  assert.equal((await screenState(page)).scrolls, false);
  await page.close();
});

const button = (page, name) => page.getByRole('button', { name, exact: true });

async function pressUntilDisabled(page, name) {
  for (let i = 0; i < 10 && (await button(page, name).isEnabled()); i++) await button(page, name).click();
  assert.ok(await button(page, name).isDisabled(), `${name} never reached its end`);
}

test('Larger text reaches 1.8 times the fitted size, the frame scrolls to the cursor, and it is remembered', async () => {
  const calc = await openCalculator(session, { width: 1024, height: 640 });
  const fitted = await screenState(calc.page);
  assert.equal(fitted.scrolls, false);
  await pressUntilDisabled(calc.page, 'Larger text');
  await calc.page.keyboard.type('50'); // the keys are the screen's again
  await calc.waitForText('? 50\n');
  const large = await screenState(calc.page);
  assert.ok(large.css >= 1.8 * fitted.css, `${large.css} px against ${fitted.css} px fitted`);
  assert.ok(large.scrolls && large.cursorSeen, JSON.stringify(large));
  await calc.page.reload();
  await calc.waitForText('A = LENGTH IN FEET');
  await calc.page.waitForTimeout(200);
  assert.equal((await screenState(calc.page)).css, large.css, 'the size was not remembered');
  await pressUntilDisabled(calc.page, 'Smaller text');
  await calc.page.waitForTimeout(100);
  assert.deepEqual(await screenState(calc.page), fitted);
  await calc.page.close();
});
