// Keys in the page go through the same key decoder as on a terminal: what
// xterm.js sends, the PC keys read from key events (Pause, Ctrl+PrtSc), and
// a paste as a bracketed paste.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator } from './page_harness.mjs';

const session = browserForTheseTests();

const bPrompt = 'B = LENGTH IN FEET';

test('Pause stops the program; Shift does not go on, the next key does and is not typed', async () => {
  const calc = await openCalculator(session);
  await calc.page.keyboard.type('50');
  await calc.page.keyboard.press('Pause');
  await calc.page.keyboard.press('Shift');
  await calc.page.keyboard.press('Enter'); // ends the pause only
  await calc.page.waitForTimeout(300);
  assert.ok(!(await calc.text()).includes(bPrompt), 'the entry took the key that ended the pause');
  await calc.page.keyboard.press('Enter');
  await calc.waitForText(bPrompt);
  assert.match(await calc.text(), /\? 50\n/);
  await calc.page.close();
});

test('Pause shows "Paused" over the screen, without moving it, and says it, until the key that goes on', async () => {
  const calc = await openCalculator(session);
  const screenBox = () => calc.page.locator('.xterm-screen').boundingBox();
  const before = await screenBox();
  await calc.page.keyboard.type('50');
  await calc.page.keyboard.press('Pause');
  await calc.page.waitForSelector('#paused', { state: 'visible', timeout: 3000 });
  assert.match(await calc.page.textContent('#paused'), /^Paused/);
  await calc.page.waitForFunction(() => window.dipcalc.announcer.last === 'Paused');
  assert.deepEqual(await screenBox(), before);
  await calc.page.keyboard.press('x'); // goes on, not typed
  await calc.page.waitForSelector('#paused', { state: 'hidden', timeout: 3000 });
  await calc.page.keyboard.press('Enter');
  await calc.waitForText(bPrompt);
  assert.match(await calc.text(), /\? 50\n/);
  await calc.page.close();
});

test('the Pause button pauses like the key', async () => {
  const calc = await openCalculator(session);
  await calc.page.keyboard.type('50');
  await calc.page.click('footer button[data-code="Pause"]:not([data-ctrl])');
  await calc.page.keyboard.press('x'); // ends the pause, not typed
  await calc.page.keyboard.press('Enter');
  await calc.waitForText(bPrompt);
  assert.match(await calc.text(), /\? 50\n/);
  await calc.page.close();
});

// The print jobs offered, as text: the page saves nothing by itself.
async function printJobs(page) {
  return page.evaluate(() =>
    Promise.all([...document.querySelectorAll('#print-jobs a')].map(async (a) => ({
      name: a.download,
      text: await (await fetch(a.href)).text(),
    }))),
  );
}

// Windows keeps the key-down of Print Screen to itself: the page sees only the key-up.
async function printScreenKeyUpOnly(page) {
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Input.dispatchKeyEvent', {
    type: 'keyUp', key: 'PrintScreen', code: 'PrintScreen', modifiers: 2, windowsVirtualKeyCode: 44,
  });
}

const printerEchoes = [
  {
    name: 'switched off by a second Ctrl+PrtSc',
    end: async (calc) => {
      await calc.page.keyboard.press('Control+PrintScreen');
    },
  },
  {
    name: 'switched off by a Ctrl+PrtSc seen only as its key-up',
    end: async (calc) => {
      await printScreenKeyUpOnly(calc.page);
    },
  },
  {
    name: 'ended with the program',
    end: async (calc) => {
      await calc.page.keyboard.type('4');
      await calc.page.keyboard.press('Enter');
      assert.equal(await calc.waitForStatus(), 0);
    },
  },
];

for (const p of printerEchoes) {
  test(`Ctrl+PrtSc: the printer echo becomes a text file to save, ${p.name}`, async () => {
    const calc = await openCalculator(session);
    await calc.page.keyboard.press('Control+PrintScreen');
    await calc.answer('50', '10', '0.0641', '7.15');
    assert.deepEqual(await printJobs(calc.page), [], 'a job was offered while the echo was on');
    await p.end(calc);
    await calc.page.waitForSelector('#print-jobs a');
    const jobs = await printJobs(calc.page);
    assert.equal(jobs.length, 1);
    assert.equal(jobs[0].name, 'dipcalc-print-1.txt');
    // What the console wrote after the echo went on: the typed line first.
    assert.match(jobs[0].text, /^50\r\n {21}B = LENGTH IN FEET {25}\? 10\r\n/);
    assert.match(jobs[0].text, /THE INDUCTANCE FOR EACH COIL IS \.\.\. {2}\(L=\) {5}7\.21 uHy/);
    await calc.page.close();
  });
}

test('a print job\'s "Print" opens the print dialog for that job alone; the keys then go to the screen', async () => {
  const calc = await openCalculator(session);
  // Runs in every frame attached from now on: a print records what it would print.
  await calc.page.addInitScript(() => {
    window.print = () => window.top.postMessage({ printed: document.body.innerText }, '*');
  });
  await calc.page.evaluate(() => {
    window.printed = [];
    window.addEventListener('message', (event) => window.printed.push(event.data.printed));
    window.print = () => window.printed.push('the whole page');
  });
  await calc.page.keyboard.press('Control+PrintScreen');
  await calc.answer('50');
  await calc.page.keyboard.press('Control+PrintScreen');
  await calc.page.click('#print-jobs button:text-is("Print")');
  await calc.page.waitForFunction(() => window.printed.length > 0, null, { timeout: 3000 });
  const printed = await calc.page.evaluate(() => window.printed);
  assert.equal(printed.length, 1);
  assert.match(printed[0], /^50\n {21}B = LENGTH IN FEET {25}\? \n?$/);
  await calc.page.keyboard.type('10');
  await calc.waitForText('? 10');
  await calc.page.close();
});

test('a paste is a bracketed paste: its bytes are typed, its line end is not taken as Enter', async () => {
  const calc = await openCalculator(session);
  await calc.page.evaluate(() => window.dipcalc.terminal.paste('50'));
  await calc.waitForText('? 50');
  await calc.page.keyboard.press('Enter');
  await calc.waitForText(bPrompt);
  await calc.page.close();
});

const editing = [
  { name: 'Home, Del and Insert', keys: ['1', '2', '3', 'Home', 'Delete', 'Insert', '9', 'End', '4'], shows: '? 9234' },
  { name: 'Backspace and the arrows', keys: ['1', '2', 'ArrowLeft', 'Backspace', 'ArrowRight', '7'], shows: '? 27' },
  // Esc then a digit, however fast, is two keys: never Alt+digit.
  { name: 'Esc erases the line', keys: ['1', '2', 'Escape', '8'], shows: '? 8' },
];

for (const e of editing) {
  test(`editing keys: ${e.name}`, async () => {
    const calc = await openCalculator(session);
    for (const key of e.keys) await calc.page.keyboard.press(key);
    await calc.waitForText(e.shows);
    const { row } = await calc.cursor();
    assert.ok((await calc.rows())[row - 1].endsWith(e.shows));
    await calc.page.close();
  });
}

test('the Ctrl+T button shows the key-label line, which browsers keep Ctrl+T from', async () => {
  const calc = await openCalculator(session);
  await calc.page.click('footer button[data-byte="20"]');
  await calc.waitForText('1       2       3');
  assert.match((await calc.rows())[24], /^1 {7}2 {7}3 {7}4 {7}5 {7}6 {7}7 {7}8 {7}9 {7}10/);
  // The keys still go to the program.
  await calc.page.keyboard.type('50');
  await calc.waitForText('? 50');
  await calc.page.close();
});
