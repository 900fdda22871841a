// Copy and paste with the keys browser users know: Ctrl+C copies while text
// is selected (and stays the break while nothing is), Ctrl+V and Shift+Insert
// paste as one bracketed paste, whole or refused whole as on a terminal.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator } from './page_harness.mjs';

const session = browserForTheseTests();
const clipboard = { permissions: ['clipboard-read', 'clipboard-write'] };
const typicalPass = ['50', '10', '0.0641', '7.15'];

const readClipboard = (page) => page.evaluate(() => navigator.clipboard.readText());
const writeClipboard = (page, text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);

// Selects the screen's row that holds `text`, as a drag of the mouse would.
async function selectRowWith(calc, text) {
  const row = (await calc.rows()).findIndex((line) => line.includes(text));
  assert.ok(row >= 0, `no row shows ${text}`);
  await calc.page.evaluate((y) => window.dipcalc.terminal.selectLines(y, y), row);
}

test('Ctrl+C with the result selected copies it, and the program goes on', async () => {
  const calc = await openCalculator(session, clipboard);
  await calc.answer(...typicalPass);
  await writeClipboard(calc.page, 'nothing copied');
  await selectRowWith(calc, '(L=)');
  await calc.press('Control+c');
  assert.match(await readClipboard(calc.page), /THE INDUCTANCE FOR EACH COIL IS \.\.\. {2}\(L=\) {5}7\.21 uHy/);
  await calc.page.waitForTimeout(200);
  assert.equal(await calc.status(), null, 'the copy ended the program');
  assert.ok(!(await calc.text()).includes('*Break*'));
  assert.ok(await calc.atPrompt(), 'the entry is gone');
  await calc.page.close();
});

// The context menu's Paste is a paste event on the terminal's text field.
const menuPaste = (page) => page.evaluate(() => {
  const data = new DataTransfer();
  data.setData('text/plain', '50');
  document.querySelector('.xterm-helper-textarea').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
});

const pastes = [
  { name: 'Ctrl+V', paste: (page) => page.keyboard.press('Control+v') },
  { name: 'Shift+Insert', paste: (page) => page.keyboard.press('Shift+Insert') },
  { name: 'the context menu\'s Paste', paste: menuPaste },
];

for (const p of pastes) {
  test(`${p.name} pastes the clipboard into the entry`, async () => {
    const calc = await openCalculator(session, clipboard);
    await writeClipboard(calc.page, '50');
    await p.paste(calc.page);
    await calc.waitForText('? 50');
    assert.ok(!(await calc.text()).includes('\u25ac'), 'a control character was typed');
    await calc.press('Enter');
    await calc.waitForText('B = LENGTH IN FEET');
    await calc.page.close();
  });
}

// Counts the beeps the program sends from now on.
const countBells = (page) => page.evaluate(() => {
  window.bells = 0;
  window.dipcalc.terminal.onBell(() => { window.bells += 1; });
});

test('a paste whose lines do not fit an entry is refused whole, with one beep', async () => {
  const calc = await openCalculator(session, clipboard);
  await countBells(calc.page);
  await writeClipboard(calc.page, `1\n${'7'.repeat(256)}\n3`);
  const before = await calc.text();
  await calc.press('Control+v');
  await calc.page.waitForFunction(() => window.bells > 0, null, { timeout: 5000 });
  await calc.page.waitForTimeout(200);
  assert.equal(await calc.page.evaluate(() => window.bells), 1);
  assert.equal(await calc.text(), before, 'a part of the paste was typed');
  await calc.page.close();
});

test('the help line below the screen says how to copy and paste', async () => {
  const calc = await openCalculator(session);
  const help = await calc.page.textContent('#help');
  assert.match(help, /Ctrl\+C/);
  assert.match(help, /Ctrl\+V/);
  assert.ok(await calc.page.isVisible('#help'));
  await calc.page.close();
});
