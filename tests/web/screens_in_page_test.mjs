// The calculator's screens in the page are the screens a terminal shows:
// every cell and its colours held to the terminal tests' own fixtures.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { browserForTheseTests, openCalculator, siteDir } from './page_harness.mjs';

const typicalPass = ['50', '10', '0.0641', '7.15'];

const session = browserForTheseTests();

const screens = [
  { name: 'typical pass shows 7.21', answers: typicalPass, typed: '4', fixture: 'typical_pass.screen', shows: '7.21' },
  {
    name: 'coil screen for 64.1, 2, 20',
    answers: [...typicalPass, '2', '64.1', '2', '20'],
    typed: '4',
    fixture: 'coil_screen.screen',
    shows: ['21.70', '136.35', '11.36', '1.39'],
  },
  { name: '# at the wire entry shows the wire table', answers: [...typicalPass, '2', '#'], fixture: 'wire_table.screen' },
  { name: 'a refused entry', answers: ['abc'], fixture: 'redo_dipole_entry.screen' },
  { name: 'a number too large for a single is typed again', answers: ['1E39'], fixture: 'number_entry_overflow.screen' },
  { name: 'Ctrl+T shows the key-label line', answers: typicalPass, press: 'Control+t', fixture: 'key_labels.screen' },
  { name: '#1 at the wire entry is not the wire table', answers: [...typicalPass, '2', '#1'], fixture: 'coil_hash_one.screen' },
];

for (const c of screens) {
  test(c.name, async () => {
    const calc = await openCalculator(session);
    await calc.answer(...c.answers);
    if (c.typed) await calc.page.keyboard.type(c.typed);
    if (c.press) await calc.page.keyboard.press(c.press);
    await calc.expectScreen(c.fixture);
    const text = await calc.text();
    for (const shown of [c.shows ?? []].flat()) assert.ok(text.includes(shown), `${shown} is not on the screen`);
    if (c.fixture === 'typical_pass.screen') {
      // The README's picture of the page.
      const pictures = join(siteDir, '..', 'web-test');
      mkdirSync(pictures, { recursive: true });
      await calc.page.locator('.xterm-screen').screenshot({ path: join(pictures, 'typical-pass.png') });
    }
    await calc.page.close();
  });
}

test('answer 4 ends with the closing screen and status 0', async () => {
  const calc = await openCalculator(session);
  await calc.answer(...typicalPass);
  await calc.page.keyboard.type('4');
  await calc.page.keyboard.press('Enter');
  assert.equal(await calc.waitForStatus(), 0);
  await calc.expectScreen('closing.screen');
  assert.match(await calc.page.textContent('#status'), /exit status 0/);
  await calc.page.close();
});
