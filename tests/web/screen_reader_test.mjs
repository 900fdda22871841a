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
  assert.match(await screenTree(calc.page), /A = LENGTH IN FEET/, 'switched on, the rows are not there at once');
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
  { name: 'the first prompt', answers: [], says: /\nENTER: A = LENGTH IN FEET \(LESS THAN 1\/2 WAVE\) \?$/ },
  { name: 'the next prompt, not the typed digits', answers: ['50'], says: /^50\nB = LENGTH IN FEET \?$/ },
  { name: 'a refused entry', answers: ['ABC'], says: /^ABC\nRedo from start\nENTER: A = LENGTH IN FEET .*\?$/ },
  { name: 'the result lines', answers: typicalPass, says: /^7\.15\nTHE INDUCTANCE FOR EACH COIL IS \.\.\. \(L=\) 7\.21 uHy\n/ },
  { name: 'a second chance, not the empty entry', answers: [''], says: /^LENGTH MUST BE NON-ZERO = \?$/ },
  // The table scrolls up by two rows: what scrolled is not new.
  { name: 'a refused line at the wire table, only what is new', answers: [...typicalPass, '3', 'ABC'], says: /^ABC\nRedo from start\n\?$/ },
  // 14 columns are left after the prompt: the entry wraps onto the next row.
  { name: 'the whole value of an entry that wrapped', answers: ['1234567890123456789'], says: /^1234567890123456789\nB = LENGTH IN FEET \?$/ },
  { name: 'the prompt, not an entry that wraps onto the next row', answers: [], types: '1234567890123456789', says: /ENTER: A = LENGTH IN FEET \(LESS THAN 1\/2 WAVE\) \?$/ },
];

for (const s of spoken) {
  test(`the live region reads out ${s.name}`, async () => {
    const calc = await openCalculator(session);
    await calc.answer(...s.answers);
    const typed = s.types ?? '12';
    await calc.page.keyboard.type(typed); // what is typed is not read out again
    await calc.page.waitForTimeout(100);
    const said = await announcements(calc.page);
    assert.match(said.at(-1) ?? '', s.says, JSON.stringify(said));
    assert.ok(!said.some((text) => /\d$/.test(text) && typed.startsWith(text.match(/\d+$/)[0])), JSON.stringify(said));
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

// From now on every announcement, with the text the screen's region then
// holds for a screen reader (its parts hidden from the tree left out).
const recordAnnouncements = (page) => page.evaluate(() => {
  const readable = (node) => {
    if (node.nodeType === Node.TEXT_NODE) return node.data;
    if (node.nodeType !== Node.ELEMENT_NODE || node.hidden || node.getAttribute('aria-hidden') === 'true') return '';
    if (['STYLE', 'SCRIPT', 'NOSCRIPT'].includes(node.tagName)) return '';
    return [...node.childNodes].map(readable).join(' ');
  };
  window.heard = [];
  new MutationObserver((records) => {
    for (const record of records) {
      for (const node of record.addedNodes) window.heard.push({ said: node.textContent, tree: readable(document.getElementById('screen')) });
    }
  }).observe(document.getElementById('announcements'), { childList: true });
});
const heard = (page) => page.evaluate(() => window.heard);

// The live regions in Chromium's accessibility tree, by the id of their element.
async function liveRegions(page) {
  const devtools = await page.context().newCDPSession(page);
  const { nodes } = await devtools.send('Accessibility.getFullAXTree');
  const ids = [];
  for (const node of nodes) {
    const live = node.properties?.find((p) => p.name === 'live');
    if (node.ignored || !live || live.value.value === 'off') continue;
    const { node: element } = await devtools.send('DOM.describeNode', { backendNodeId: node.backendDOMNodeId });
    const attributes = element.attributes ?? [];
    ids.push(attributes[attributes.indexOf('id') + 1] ?? element.localName);
  }
  return ids;
}

test('one voice: the page\'s live region alone, and the rows in the tree current when it speaks', async () => {
  const calc = await openCalculator(session, { address: '?reader=1' });
  await recordAnnouncements(calc.page);
  await calc.answer(...typicalPass);
  await calc.page.waitForTimeout(100);
  const squeezed = (text) => text.replace(/\s+/g, ' ').trim();
  for (const { said, tree } of await heard(calc.page)) {
    const line = squeezed(said.split('\n').at(-1));
    assert.ok(squeezed(tree).includes(line), `${JSON.stringify(line)} is said before the tree holds it:\n${squeezed(tree)}`);
  }
  assert.ok((await heard(calc.page)).some((h) => h.said.includes('7.21 uHy')), 'the result is not said');
  assert.deepEqual(await liveRegions(calc.page), ['announcements']);
  await calc.press('Control+c');
  await calc.waitForText('Hit any key');
  await calc.page.waitForTimeout(300);
  await calc.press('Enter');
  await calc.waitForStatus();
  assert.deepEqual(await liveRegions(calc.page), ['announcements'], 'the status line is a voice of its own');
  await calc.page.close();
});

// The drawing a reader must not hear: box lines, coils, rows of stars and dashes.
const decoration = /[\u2500-\u257f]|\* \*|--|\|\/|\/\|/;

const screens = [
  {
    name: 'the dipole screen',
    answers: [],
    says: ['LOADED DIPOLE ANTENNA PROGRAM', 'BY TAVIK', 'overall length A', 'ENTER: A = LENGTH IN FEET (LESS THAN 1/2 WAVE) ?'],
  },
  { name: 'the coil screen', answers: ['50', '10', '0.0641', '7.15', '2'], says: ['DESIGN A CLOSE WOUND COIL', "Enter '#' for wire table", 'ENTER: THE WIRE DIAMETER IN MILS =?'] },
  { name: 'the wire table', answers: ['50', '10', '0.0641', '7.15', '3'], says: ['AWG COPPER-WIRE SIZE TABLE', 'AWG gauges 1 to 32', 'PRESS <ENTER>?'] },
];

for (const s of screens) {
  test(`${s.name} is announced as its words, without the drawing`, async () => {
    const calc = await openCalculator(session, { address: '?reader=1' });
    await recordAnnouncements(calc.page);
    await calc.answer(...s.answers);
    await calc.page.waitForTimeout(100);
    const said = s.answers.length === 0 ? (await announcements(calc.page))[0] : (await heard(calc.page)).at(-1).said;
    for (const part of s.says) assert.ok(said.includes(part), `${JSON.stringify(part)} not in ${JSON.stringify(said)}`);
    assert.doesNotMatch(said, decoration);
    assert.ok(said.length < 300, `${said.length} characters: ${said}`);
    await calc.page.close();
  });
}

test('a banner is said once in a run; the value an entry took is said', async () => {
  const calc = await openCalculator(session);
  await recordAnnouncements(calc.page);
  await calc.answer(...typicalPass, '1');
  await calc.page.waitForTimeout(100);
  const said = (await heard(calc.page)).map((h) => h.said);
  assert.match(said[0], /^50\n/);
  assert.match(said.at(-1), /^ENTER: A = LENGTH IN FEET/);
  assert.doesNotMatch(said.at(-1), /LOADED DIPOLE|overall length A/);
  await calc.page.close();
});

test('the reader view shows the wire table as a table of one row per gauge, 1 to 32, with turns per inch', async () => {
  const calc = await openCalculator(session, { address: '?reader=1' });
  await calc.answer('50', '10', '0.0641', '7.15', '3');
  const table = calc.page.locator('#screen table');
  assert.deepEqual(await table.locator('thead th').allTextContents(),
    ['Gauge (AWG)', 'Bare diameter (mils)', 'Coated diameter (mils)', 'Close-wound turns per inch']);
  const rows = await table.locator('tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
  assert.deepEqual(rows.map((r) => r[0]), Array.from({ length: 32 }, (_, i) => String(i + 1)));
  // Turns per inch of the coated wire, or of the bare where there is no coated value.
  assert.deepEqual(rows[0], ['1', '289.3', 'none', '3.5']);
  assert.deepEqual(rows[13], ['14', '64.1', '66.7', '15.0']);
  assert.deepEqual(rows[31], ['32', '8.0', '8.8', '113.6']);
  assert.match(await calc.page.locator('#screen').ariaSnapshot(), /row "14 64\.1 66\.7 15\.0"/);
  await calc.page.close();
});

test('keys 1 ms apart: every step is said, in order, before the next key', async () => {
  const calc = await openCalculator(session);
  await recordAnnouncements(calc.page);
  await calc.page.keyboard.type('50\nABC\n10\n0.0641\n7.15\n', { delay: 1 });
  await calc.waitForText('7.21 uHy');
  await calc.page.waitForTimeout(300);
  const said = (await heard(calc.page)).map((h) => h.said).join('\n');
  const steps = ['B = LENGTH IN FEET', 'Redo from start', 'D = DIAMETER OF WIRE', 'FREQUENCY IN MHz', '7.21 uHy', 'CHOOSE 1 OR 2:'];
  let from = 0;
  for (const step of steps) {
    const at = said.indexOf(step, from);
    assert.ok(at >= 0, `${JSON.stringify(step)} not said after the earlier steps in:\n${said}`);
    from = at + step.length;
  }
  await calc.page.close();
});
