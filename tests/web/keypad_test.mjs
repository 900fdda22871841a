// A phone in the field: on a touch screen a keypad in the free space has
// every key a pass needs (each at least 44x44 CSS px), so that a whole pass
// is done with taps and no system keyboard covers the screen; in portrait a
// hint to turn the phone; pinch-zoom stays. Ctrl+Break, which ends the run,
// is away from Enter and acts only when held.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator } from './page_harness.mjs';

const session = browserForTheseTests();
const phone = (width, height) => ({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
const portrait = phone(390, 844);
const landscape = phone(844, 390);

// The keypad's key for a character of an answer.
const keyFor = (ch) => ({ '\r': '[data-key="Enter"]', '-': '[data-text="-"]' })[ch] ?? `[data-text="${ch}"]`;

async function tapLine(calc, line) {
  for (const ch of `${line}\r`) await calc.page.tap(`#keypad ${keyFor(ch)}`);
}

test('on a phone a whole pass is done by taps on the keypad', async () => {
  const calc = await openCalculator(session, portrait);
  assert.ok(await calc.page.isVisible('#keypad'));
  // The terminal's text field asks for no system keyboard.
  assert.equal(await calc.page.getAttribute('.xterm-helper-textarea', 'inputmode'), 'none');
  for (const line of ['50', '10', '0.0641', '7.15']) {
    const before = await calc.text();
    if (line === '10') await calc.page.tap('#keypad [data-text="9"]'); // erased by Esc
    if (line === '10') await calc.page.tap('#keypad [data-key="Escape"]');
    await tapLine(calc, line);
    await calc.waitFor((screen) => screen !== before && screen.includes(`? ${line}\n`), line);
  }
  await calc.waitForText('7.21 uHy');
  await calc.page.close();
});

test('the keypad\'s editing keys: Backspace, Left, Right, minus and E', async () => {
  const calc = await openCalculator(session, portrait);
  for (const key of ['1', 'E', '-', '3', 'Backspace', '4', 'ArrowLeft', 'ArrowLeft', '2', 'ArrowRight']) {
    await calc.page.tap(`#keypad ${key.length > 1 ? `[data-key="${key}"]` : keyFor(key)}`);
  }
  await calc.waitForText('? 1E24\n');
  await calc.page.close();
});

// A finger held on a key for `ms`, as the touch screen reports it.
async function hold(page, selector, ms) {
  const box = await page.locator(selector).boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(ms);
  await devtools.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const breakKey = '#keypad [data-code="Pause"][data-ctrl]';

test('the PC keys on the keypad: Ctrl+Break held ends the program, a tap starts it again', async () => {
  const calc = await openCalculator(session, portrait);
  await hold(calc.page, breakKey, 900);
  await calc.waitForText('Hit any key to return to system');
  await calc.page.waitForTimeout(300);
  await calc.page.tap('#keypad [data-text="1"]');
  assert.equal(await calc.waitForStatus(), 130);
  await calc.page.tap('#keypad [data-text="1"]');
  await calc.waitForText('A = LENGTH IN FEET');
  assert.equal(await calc.status(), null);
  await calc.page.close();
});

const strayTouches = [
  { name: 'a tap', touch: (page) => page.tap(breakKey) },
  { name: 'a touch of 300 ms', touch: (page) => hold(page, breakKey, 300) },
];

for (const t of strayTouches) {
  test(`${t.name} on Ctrl+Break does not end the program`, async () => {
    const calc = await openCalculator(session, portrait);
    await t.touch(calc.page);
    await calc.page.waitForTimeout(900);
    await calc.page.tap('#keypad [data-text="7"]');
    await calc.waitForText('? 7\n');
    assert.doesNotMatch(await calc.text(), /Break/);
    assert.equal(await calc.status(), null);
    await calc.page.close();
  });
}

test('Ctrl+Break is not beside Enter: at least a key between them', async () => {
  const calc = await openCalculator(session, portrait);
  const [enter, brk] = await Promise.all(['#keypad [data-key="Enter"]', breakKey].map((s) => calc.page.locator(s).boundingBox()));
  const apart = (a, b, x, w) => Math.max(b[x] - (a[x] + a[w]), a[x] - (b[x] + b[w]));
  const gap = Math.max(apart(enter, brk, 'x', 'width'), apart(enter, brk, 'y', 'height'));
  assert.ok(gap >= 44, `Ctrl+Break ${JSON.stringify(brk)} is ${gap} px from Enter ${JSON.stringify(enter)}`);
  await calc.page.close();
});

test('# on the keypad: at the coil screen\'s wire entry it shows the wire table', async () => {
  const calc = await openCalculator(session, portrait);
  await calc.answer('50', '10', '0.0641', '7.15', '2');
  await calc.waitForText("Enter '#' for wire table");
  await tapLine(calc, '#');
  await calc.waitForText('AWG COPPER-WIRE SIZE TABLE * * *');
  await calc.page.close();
});

const profiles = [
  { name: 'portrait', profile: portrait, hint: true, font: 8 },
  { name: 'landscape', profile: landscape, hint: false, font: 12 },
];

for (const p of profiles) {
  test(`on a phone in ${p.name} every key and button is at least 44x44 px`, async () => {
    const calc = await openCalculator(session, p.profile);
    const small = await calc.page.$$eval('#keypad button, footer button:not([hidden]), footer .switch', (elements) =>
      elements.filter((e) => e.offsetParent !== null).map((e) => [e.textContent.trim(), e.getBoundingClientRect()])
        .filter(([, box]) => box.width < 44 || box.height < 44).map(([name, box]) => `${name} ${box.width}x${box.height}`));
    assert.deepEqual(small, []);
    assert.equal(await calc.page.isVisible('#turn-hint'), p.hint);
    const font = await calc.page.evaluate(() => window.dipcalc.terminal.options.fontSize);
    assert.ok(font >= p.font, `font ${font} px`);
    await calc.page.close();
  });
}

test('pinch-zoom is not switched off, and a desktop shows no keypad', async () => {
  const calc = await openCalculator(session);
  const viewport = await calc.page.getAttribute('meta[name="viewport"]', 'content');
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale\s*=\s*1(\.0*)?\b/);
  assert.ok(!(await calc.page.isVisible('#keypad')));
  await calc.page.close();
});
