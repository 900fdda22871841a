// A screen reader gets the screen: the switch for xterm.js's screen-reader
// mode (remembered, and ?reader=1), and a live region that reads out what a
// sighted user sees change.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator } from './page_harness.mjs';

const session = browserForTheseTests();
const typicalPass = ['50', '10', '0.0641', '7.15'];

// What the browser's accessibility tree holds for the screen, as text.
const screenTree = (page) => page.locator('#screen').ariaSnapshot();
// Everything the live region has said, latest last.
const announcements = (page) => page.$$eval('#announcements p', (ps) => ps.map((p) => p.textContent));

test('?reader=1 puts the screen\'s rows into the accessibility tree', async () => {
  const calc = await openCalculator(session, { address: '?reader=1' });
  assert.ok(await calc.page.isChecked('#reader'));
  await calc.page.waitForFunction(() => document.querySelector('.xterm-accessibility-tree')?.textContent.includes('LENGTH IN FEET'));
  assert.match(await screenTree(calc.page), /A = LENGTH IN FEET \(LESS THAN 1\/2 WAVE\)/);
  await calc.page.close();
});

test('the screen-reader switch is visible and remembered for the next visit', async () => {
  const calc = await openCalculator(session);
  assert.ok(!(await calc.page.isChecked('#reader')));
  assert.doesNotMatch(await screenTree(calc.page), /LENGTH IN FEET/);
  await calc.page.click('label.switch');
  await calc.page.reload();
  await calc.page.waitForFunction(() => window.dipcalc.terminal.options.screenReaderMode === true);
  assert.ok(await calc.page.isChecked('#reader'));
  // The keys go back to the screen after the switch.
  await calc.page.click('label.switch');
  await calc.page.keyboard.type('50');
  await calc.waitForText('? 50');
  await calc.page.close();
});

const spoken = [
  { name: 'the first prompt', answers: [], says: /A = LENGTH IN FEET \(LESS THAN 1\/2 WAVE\) {4}\?$/ },
  { name: 'the next prompt, not the typed digits', answers: ['50'], says: /B = LENGTH IN FEET .*\?$/ },
  { name: 'a refused entry', answers: ['ABC'], says: /Redo from start\nENTER: {4}A = LENGTH IN FEET .*\?$/ },
  { name: 'the result lines', answers: typicalPass, says: /THE INDUCTANCE FOR EACH COIL IS \.\.\. {2}\(L=\) {5}7\.21 uHy/ },
];

for (const s of spoken) {
  test(`the live region reads out ${s.name}`, async () => {
    const calc = await openCalculator(session);
    await calc.answer(...s.answers);
    await calc.page.keyboard.type('12'); // what is typed is not read out again
    await calc.page.waitForTimeout(100);
    const said = await announcements(calc.page);
    assert.match(said.at(-1) ?? '', s.says, JSON.stringify(said));
    assert.ok(!said.some((text) => text.endsWith('? 1') || text.endsWith('? 12')), JSON.stringify(said));
    await calc.page.close();
  });
}

test('the live region reads out the break and the exit status', async () => {
  const calc = await openCalculator(session);
  await calc.press('Control+c');
  await calc.waitForText('Hit any key');
  await calc.page.waitForTimeout(300);
  assert.match((await announcements(calc.page)).at(-1), /\*Break\*\nHit any key to return to system$/);
  await calc.press('Enter');
  await calc.waitForStatus();
  await calc.page.waitForTimeout(100);
  assert.match((await announcements(calc.page)).at(-1), /exit status 130/);
  await calc.page.close();
});
