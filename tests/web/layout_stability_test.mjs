// Nothing that appears moves the screen: a print job's link and the exit
// status at the end come below the screen and its keypad, which keep their
// place and size; on a touch screen every control, the print job's link
// too, is at least 44x44 CSS px.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator } from './page_harness.mjs';

const session = browserForTheseTests();
const phone = (width, height) => ({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });

const profiles = [
  { name: 'a desktop at 1280x720', options: { width: 1280, height: 720 } },
  { name: 'a desktop at 1024x640', options: { width: 1024, height: 640 } },
  { name: 'a phone in portrait', options: phone(390, 844), touch: true },
  { name: 'a phone in landscape', options: phone(844, 390), touch: true },
];

// Where the screen and the keypad are, and the screen's font size.
function places(page) {
  return page.evaluate(() => {
    const box = (element) => {
      if (!element || element.offsetParent === null) return null;
      const b = element.getBoundingClientRect();
      return [b.x, b.y, b.width, b.height].map((v) => Math.round(v * 2) / 2).join(',');
    };
    const { terminal } = window.dipcalc;
    return {
      screen: box(terminal.element.querySelector('.xterm-screen')),
      keypad: box(document.getElementById('keypad')),
      font: terminal.options.fontSize,
    };
  });
}

// Controls a finger must hit, smaller than 44x44 CSS px.
function smallControls(page) {
  return page.$$eval('#keypad button, footer button, footer .switch, footer a', (elements) =>
    elements.filter((e) => e.offsetParent !== null && getComputedStyle(e).visibility !== 'hidden')
      .map((e) => [e.textContent.trim(), e.getBoundingClientRect()])
      .filter(([, b]) => b.width < 44 || b.height < 44).map(([name, b]) => `${name} ${b.width}x${b.height}`));
}

for (const p of profiles) {
  test(`on ${p.name} a print job and the exit status leave the screen where it was`, async () => {
    const calc = await openCalculator(session, p.options);
    const first = await places(calc.page);
    await calc.press('Control+PrintScreen');
    await calc.answer('50');
    await calc.press('Control+PrintScreen');
    await calc.page.waitForSelector('#print-jobs a');
    assert.deepEqual(await places(calc.page), first, 'the print job moved it');
    await calc.press('Control+c');
    await calc.waitForText('Hit any key');
    await calc.page.waitForTimeout(300);
    await calc.press('Enter');
    await calc.waitForStatus();
    await calc.page.waitForTimeout(200);
    assert.ok(await calc.page.isVisible('#status'));
    assert.deepEqual(await places(calc.page), first, 'the exit status moved it');
    if (p.touch) assert.deepEqual(await smallControls(calc.page), []);
    await calc.page.close();
  });
}
