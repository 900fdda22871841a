// The endings in the page, as on a terminal: "*Break*" right after the
// typed text and the key wait, the exit status shown below the terminal, and
// a key or the button starting a fresh run on the dipole screen.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator } from './page_harness.mjs';

const session = browserForTheseTests();

// Ctrl+Break as a browser reports it on some systems: the key "Cancel" on the
// Pause key's place. Playwright has no such key; DevTools sends it raw.
async function cancelKey(page) {
  const devtools = await page.context().newCDPSession(page);
  const key = { key: 'Cancel', code: 'Pause', modifiers: 2, windowsVirtualKeyCode: 3 };
  await devtools.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
  await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
}

const breakKeys = [
  { name: 'Ctrl+C', press: (page) => page.keyboard.press('Control+c') },
  { name: 'Ctrl+Pause', press: (page) => page.keyboard.press('Control+Pause') },
  { name: 'Ctrl+Scroll Lock', press: (page) => page.keyboard.press('Control+ScrollLock') },
  { name: 'Cancel (Ctrl+Break)', press: cancelKey },
];

for (const k of breakKeys) {
  test(`${k.name} in an entry: *Break* after the typed text, then a key ends with status 130`, async () => {
    const calc = await openCalculator(session);
    await calc.page.keyboard.type('12');
    await calc.waitForText('? 12');
    await k.press(calc.page);
    await calc.expectScreen('break_in_entry.screen');
    await calc.page.waitForTimeout(300); // the key wait's brief pause
    assert.equal(await calc.status(), null, 'the key wait ended before a key');
    await calc.page.keyboard.press('x');
    assert.equal(await calc.waitForStatus(), 130);
    // The last screen stays; the key wait's line end has moved the cursor on.
    const rows = await calc.rows();
    assert.match(rows[9], /\? 12\*Break\*$/);
    assert.equal(rows[10], 'Hit any key to return to system');
    assert.match(await calc.page.textContent('#status'), /exit status 130/);
    await calc.page.close();
  });
}

test('a run-time error: the report line, the key wait, status 1', async () => {
  const calc = await openCalculator(session);
  await calc.answer('50', '10', '0.0641', '7.15');
  await calc.page.keyboard.type('40000');
  await calc.page.keyboard.press('Enter');
  await calc.waitForText('Hit any key to return to system');
  const text = await calc.text();
  assert.match(text, /\nOverflow in line No line number in module DIPCALC {2}at address [0-9A-F]{4}:[0-9A-F]{4}\n\nHit any key/);
  await calc.page.waitForTimeout(300);
  await calc.page.keyboard.press('Enter');
  assert.equal(await calc.waitForStatus(), 1);
  await calc.page.close();
});

const freshRuns = [
  { name: 'a key', start: (page) => page.keyboard.press('5') },
  { name: 'the button', start: (page) => page.click('#again') },
];

for (const f of freshRuns) {
  test(`after the end ${f.name} starts a fresh run on the dipole screen`, async () => {
    const calc = await openCalculator(session);
    await calc.page.keyboard.press('Control+c');
    await calc.waitForText('Hit any key');
    await calc.page.waitForTimeout(300);
    await calc.page.keyboard.press('Enter');
    assert.equal(await calc.waitForStatus(), 130);
    await f.start(calc.page);
    // The key that starts the run is not typed into its first entry.
    await calc.expectScreen('dipole_start.screen');
    assert.equal(await calc.status(), null);
    assert.equal(await calc.page.textContent('#status'), '');
    await calc.answer('50', '10', '0.0641', '7.15');
    await calc.waitForText('7.21 uHy');
    await calc.page.close();
  });
}
