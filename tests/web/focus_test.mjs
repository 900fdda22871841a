// No keyboard trap: F2 leaves the screen for the controls below it, Tab
// stays the line editor's, and the keys go back to the screen once a
// control, the link of a print job or the text around has been used.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator } from './page_harness.mjs';

const session = browserForTheseTests();

const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (window.dipcalc.terminal.element.contains(element)) return 'screen';
  return element.textContent.trim() || element.tagName;
});

test('F2 leaves the screen for the first button below it; Tab goes on from there', async () => {
  const calc = await openCalculator(session);
  await calc.page.keyboard.type('12');
  await calc.press('F2');
  assert.equal(await focused(calc.page), 'Pause');
  await calc.press('Tab');
  assert.equal(await focused(calc.page), 'Ctrl+Break');
  assert.ok((await calc.text()).includes('? 12\n'), 'F2 changed the entry');
  assert.match(await calc.page.textContent('#help'), /F2 leaves the screen/);
  await calc.page.close();
});

test('Shift+Tab, which the program ignores, moves the focus back out of the screen', async () => {
  const calc = await openCalculator(session);
  await calc.page.click('footer [data-byte="20"]'); // the focus is back on the screen
  await calc.press('Shift+Tab');
  assert.notEqual(await focused(calc.page), 'screen');
  await calc.page.close();
});

test('Tab stays in the screen and places blanks in the entry', async () => {
  const calc = await openCalculator(session);
  await calc.page.keyboard.type('1');
  await calc.press('Tab');
  await calc.page.keyboard.type('2');
  await calc.waitForText(`? 1${' '.repeat(7)}2`);
  assert.equal(await focused(calc.page), 'screen');
  await calc.page.close();
});

// Switches the printer echo on and off around one entry: a job to save.
async function offerPrintJob(calc) {
  await calc.press('Control+PrintScreen');
  await calc.answer('50');
  await calc.press('Control+PrintScreen');
  await calc.page.waitForSelector('#print-jobs a');
}

const controlsUsed = [
  {
    name: 'a button pressed from the keyboard',
    use: async (calc) => {
      await calc.press('F2');
      for (let i = 0; i < 3; i++) await calc.press('Tab');
      assert.equal(await focused(calc.page), 'Ctrl+T');
      await calc.press('Enter');
    },
  },
  {
    name: 'the link of a print job',
    use: async (calc) => {
      await offerPrintJob(calc);
      const download = calc.page.waitForEvent('download');
      await calc.page.click('#print-jobs a');
      await download;
    },
  },
  { name: 'a click on the help text', use: (calc) => calc.page.click('#help') },
  { name: 'a click on the text about the page', use: (calc) => calc.page.click('#about p') },
];

for (const c of controlsUsed) {
  test(`after ${c.name} the keys go to the screen again`, async () => {
    const calc = await openCalculator(session);
    await c.use(calc);
    await calc.page.waitForTimeout(100);
    await calc.page.keyboard.type('37');
    await calc.waitForText('? 37');
    assert.equal(await focused(calc.page), 'screen');
    await calc.page.close();
  });
}
