// The full-wave check in the page: off, the page loads no engine; on
// (?check=1, or the switch, remembered), the dipole screen's row, and the
// panel under the screen with the report `dipcalc check` prints natively,
// the plot and its text form, from nec2c's WebAssembly module in a worker.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';

import { browserForTheseTests, Calculator, openCalculator, siteDir } from './page_harness.mjs';

const session = browserForTheseTests();
const typicalPass = ['50', '10', '0.0641', '7.15'];
const nativeProgram = process.env.DIPCALC_NATIVE ?? join(siteDir, '..', 'run', 'dipcalc');
const engineFiles = /nec-worker\.js|nec2c\.(js|wasm)/;

const panel = (calc) => calc.page.evaluate(() => {
  const text = (id) => document.getElementById(id);
  const svg = text('check-plot').querySelector('svg');
  return {
    hidden: text('check-panel').hidden,
    report: text('check-report').textContent,
    plotText: text('check-plot-text').textContent,
    svgDescribedBy: svg?.getAttribute('aria-describedby') ?? null,
    svgRole: svg?.getAttribute('role') ?? null,
  };
});

// The three entries, then F and Enter with `meanwhile` at once, before the check has answered.
async function checkTypicalPass(calc, meanwhile) {
  await calc.answer(...typicalPass.slice(0, 3));
  await calc.page.keyboard.type(typicalPass[3]);
  await calc.page.keyboard.press('Enter');
  await meanwhile?.();
}

test('without the check the page loads no engine and shows no panel', async () => {
  const calc = await openCalculator(session);
  await calc.answer(...typicalPass);
  await calc.waitForText('7.21 uHy');
  assert.ok(!(await calc.text()).includes('NEC-2'));
  assert.equal((await panel(calc)).hidden, true);
  assert.deepEqual(calc.requests.filter((url) => engineFiles.test(url)), []);
  assert.equal(await calc.page.isChecked('#check'), false);
  await calc.page.close();
});

test('?check=1: the row, and the panel with the native report, the plot and its text', async () => {
  const calc = await openCalculator(session, { address: '?check=1' });
  await calc.answer(...typicalPass);
  const screen = await calc.waitForText('NEC-2: ');
  const rows = screen.split('\n');
  const row = rows.findIndex((line) => line.startsWith('NEC-2: '));
  assert.match(rows[row], /^NEC-2: 7\.\d\d uHy RESONATES AT 7\.15 MHz; THE 7\.21 uHy COIL AT 7\.\d\d MHz$/);
  assert.match(rows[row - 1], /NEGATIVE VALUES OF L/, 'the row below the note');
  assert.match(rows[row + 1], /CHOOSE:/);
  await calc.page.waitForFunction(() => document.querySelector('#check-plot svg') !== null);
  const shown = await panel(calc);
  const native = execFileSync(nativeProgram, ['check', ...typicalPass], { encoding: 'utf8' });
  assert.equal(shown.report, native, 'the page\'s report is the native one, digit for digit');
  assert.equal(shown.svgRole, 'img');
  assert.equal(shown.svgDescribedBy, 'check-plot-text');
  assert.match(shown.plotText, /^7\.150 MHz: \d+\.\d\d and 1\.\d\d$/m, 'the sweep at F');
  assert.match(shown.plotText, /2 or less from 7\.0\d\d to 7\.2\d\d MHz/);
  await calc.page.close();
});

test('keys typed while the check runs are kept', async () => {
  const calc = await openCalculator(session, { address: '?check=1' });
  await checkTypicalPass(calc, async () => {
    await calc.page.keyboard.type('4');
    await calc.page.keyboard.press('Enter');
  });
  assert.equal(await calc.waitForStatus(), 0, 'the typed-ahead 4 quits');
  await calc.expectScreen('closing.screen');
  await calc.page.close();
});

test('Ctrl+C while the check runs breaks off the check and the program', async () => {
  const calc = await openCalculator(session, { address: '?check=1' });
  await checkTypicalPass(calc, () => calc.page.keyboard.press('Control+c'));
  const screen = await calc.waitForText('*Break*');
  assert.ok(!/NEC-2: \d/.test(screen), `the check went on to its figures:\n${screen}`);
  await calc.page.waitForTimeout(300); // the key wait's brief pause
  await calc.page.keyboard.press('x');
  assert.equal(await calc.waitForStatus(), 130);
  assert.equal((await panel(calc)).hidden, true, 'no panel after a break');
  await calc.page.close();
});

test('the switch is remembered, and the address overrides it', async () => {
  const calc = await openCalculator(session);
  await calc.page.check('#check');
  await calc.page.reload();
  assert.equal(await calc.page.isChecked('#check'), true, 'remembered');
  await calc.page.goto(`${session.origin}/?check=0`);
  assert.equal(await calc.page.isChecked('#check'), false, '?check=0');
  await calc.page.goto(`${session.origin}/`);
  assert.equal(await calc.page.isChecked('#check'), true, 'still remembered');
  await calc.page.uncheck('#check');
  await calc.page.close();
});

test('an engine that cannot be loaded is said on the row, and the calculator goes on', async () => {
  const page = await session.browser.newPage();
  await page.route(/nec2c\.wasm$/, (route) => route.abort());
  await page.goto(`${session.origin}/?check=1`);
  const calc = new Calculator(page, []);
  for (let i = 0; i < 500 && !(await calc.atPrompt()); i++) await page.waitForTimeout(20);
  await calc.answer(...typicalPass);
  await calc.waitForText('NEC-2: THE ENGINE COULD NOT BE LOADED');
  await calc.page.keyboard.type('4');
  await calc.page.keyboard.press('Enter');
  assert.equal(await calc.waitForStatus(), 0);
  await page.close();
});
