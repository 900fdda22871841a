// The full-wave check's figures in the page, each over a few runs (median):
//   node bench/web/check_figures.mjs [site dir]
// - row: Enter on the frequency to the dipole screen's NEC-2 row (bound 2 s);
// - panel: to the panel's report and plot (goal 3 s on the phone profile);
// on this machine's CPU, and with the page's thread throttled 4x through the
// DevTools protocol as for a phone (which does not slow the worker that runs
// the check: a phone's figure is about 4x the first line's), with the
// typical entries; and `dipcalc check` natively (goal 1 s).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startBrowser } from '../../tests/web/page_harness.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const runs = 3;
const typical = ['50', '10', '0.0641', '7.15'];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function oneCheck(session, throttle) {
  const page = await session.browser.newPage();
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(`${session.origin}/?check=1`);
  const text = () => page.evaluate(() => {
    const buffer = window.dipcalc.terminal.buffer.active;
    return Array.from({ length: 25 }, (_, y) => buffer.getLine(y).translateToString(true)).join('\n');
  });
  for (const entry of typical) {
    await page.waitForFunction(() => window.dipcalc.terminal.buffer.active.getLine(
      window.dipcalc.terminal.buffer.active.cursorY).translateToString(false)
      .slice(0, window.dipcalc.terminal.buffer.active.cursorX).endsWith('? '), null, { timeout: 60000 });
    await page.keyboard.type(entry);
    if (entry !== typical[3]) await page.keyboard.press('Enter');
    await page.waitForTimeout(50);
  }
  // The engine has loaded meanwhile, as it does while the user types.
  await page.waitForTimeout(1000 * throttle);
  const start = Date.now();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('.xterm-rows')?.textContent.includes('NEC-2'), null,
    { timeout: 60000, polling: 10 });
  const row = Date.now() - start;
  await page.waitForFunction(() => document.querySelector('#check-plot svg') !== null, null, { timeout: 60000, polling: 10 });
  const panel = Date.now() - start;
  if (!(await text()).includes('NEC-2: 7.')) throw new Error(`no check on the row:\n${await text()}`);
  await page.close();
  return { row, panel };
}

const session = await startBrowser();
try {
  for (const throttle of [1, 4]) {
    const figures = [];
    for (let i = 0; i < runs; i++) figures.push(await oneCheck(session, throttle));
    const row = median(figures.map((f) => f.row));
    const panel = median(figures.map((f) => f.panel));
    console.log(`check in the page, CPU ${throttle === 1 ? 'as is' : `throttled ${throttle}x`}: `
      + `row ${row} ms (bound 2000), panel ${panel} ms`
      + `${throttle === 4 ? ' (the worker not throttled; goal on a phone 3000)' : ''}`);
  }
} finally {
  await session.close();
}

const native = join(repo, 'build', 'run', 'dipcalc');
if (existsSync(native)) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const start = process.hrtime.bigint();
    execFileSync(native, ['check', ...typical]);
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  console.log(`dipcalc check natively, one core: ${median(times).toFixed(0)} ms (goal 1000)`);
}
