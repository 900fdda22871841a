// The full-wave check's figures in the page, each over a few runs (median):
//   node bench/web/check_figures.mjs [site dir]
// - in the page as it is (the worker on this machine's CPU): from Enter on
//   the frequency to the dipole screen's NEC-2 row (bound 2 s) and to the
//   panel's report and plot;
// - on a phone profile (CPU throttled 4x through the DevTools protocol):
//   DevTools throttles only a page's thread, not a worker's, so the site's
//   own worker script (nec-worker.js, with the same nec2c.js and
//   dipcalc-check.js) runs on the thread of a page made for this bench, and
//   is timed from the row's message (the check's module instantiated then,
//   as in the page) to its answer, then the panel's; the page runs them
//   at once in two workers, so the panel comes at the longer (goal 3 s);
//   the panel's worker runs one of its plot's two sweep decks in a worker
//   beside it, here a second throttled page;
// with the typical entries, the slowest of the reference dipoles in free space
// and the slowest of 720 entries drawn over the bands (coils near the tips); and
// `dipcalc check` natively (goal 1 s).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startBrowser } from '../../tests/web/page_harness.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const runs = 3;
const entries = [
  ['50', '10', '0.0641', '7.15'],
  ['130', '30', '0.04', '3.6'],
  ['60', '15', '0.08', '7.2'],
  ['64.2', '31.94', '0.5', '7.15'], // the slowest of 720 entries drawn over the bands
];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page as the user has it; the messages its worker was sent are kept.
async function checkInPage(session, entry) {
  const page = await session.browser.newPage();
  await page.addInitScript(() => {
    window.checkMessages = [];
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function keep(message, ...rest) {
      window.checkMessages.push(message);
      return post.call(this, message, ...rest);
    };
  });
  await page.goto(`${session.origin}/?check=1`);
  const text = () => page.evaluate(() => document.querySelector('.xterm-rows')?.textContent ?? '');
  for (const [i, answer] of entry.entries()) {
    await page.waitForFunction(() => window.dipcalc.terminal.buffer.active.getLine(
      window.dipcalc.terminal.buffer.active.cursorY).translateToString(false)
      .slice(0, window.dipcalc.terminal.buffer.active.cursorX).endsWith('? '), null, { timeout: 60000 });
    await page.keyboard.type(answer);
    if (i < 3) await page.keyboard.press('Enter');
    await page.waitForTimeout(50);
  }
  await page.waitForTimeout(1000); // the engine loads meanwhile, as it does while the user types
  const start = Date.now();
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('.xterm-rows')?.textContent.includes('NEC-2'), null,
    { timeout: 60000, polling: 10 });
  const row = Date.now() - start;
  await page.waitForFunction(() => document.querySelector('#check-plot svg') !== null, null, { timeout: 60000, polling: 10 });
  const panel = Date.now() - start;
  if (!/NEC-2: \d/.test(await text())) throw new Error(`no check on the row for ${entry.join(' ')}:\n${await text()}`);
  const messages = await page.evaluate(() => window.checkMessages);
  await page.close();
  return { row, panel, messages };
}

// The bench's page: the worker's script on the page's thread, its loaders
// already there (importScripts does nothing), its answers caught.
const benchPage = `<!doctype html><meta charset="utf-8"><title>check bench</title>
<script>self.importScripts = () => {};</script>
<script src="nec2c.js"></script><script src="dipcalc-check.js"></script><script src="nec-worker.js"></script>`;

// A bench page, its CPU throttled, in a context of its own (a renderer
// process of its own, so that two of them run side by side).
async function benchPageAt(session, throttle) {
  const context = await session.browser.newContext();
  const page = await context.newPage();
  await page.route(/\/check-bench\.html$/, (route) => route.fulfill({ contentType: 'text/html', body: benchPage }));
  const devtools = await context.newCDPSession(page);
  await devtools.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(`${session.origin}/check-bench.html`);
  return { page, close: () => context.close() };
}

// The worker beside the panel's, for its second sweep deck: a second bench
// page, throttled as the first, that the first reaches through the bench.
async function checkOnPageThread(session, messages, throttle) {
  const { page, close } = await benchPageAt(session, throttle);
  const beside = await benchPageAt(session, throttle);
  await page.exposeFunction('benchBeside', (deck) => beside.page.evaluate((d) => new Promise((resolve) => {
    self.postMessage = resolve;
    self.onmessage({ data: { deck: d } });
  }), deck));
  await page.evaluate(() => { self.necSweepBeside = (deck) => window.benchBeside(deck); });
  await page.waitForTimeout(1000 * throttle); // the modules compile meanwhile
  const ask = (message) => page.evaluate((m) => new Promise((resolve) => {
    const start = performance.now();
    self.postMessage = (answer) => resolve({ ms: performance.now() - start, answer });
    self.onmessage({ data: m });
  }), { ...message, budgetMs: 600000 }); // unbounded here: the time it takes is the figure
  const row = await ask(messages.find((m) => m.row));
  const panel = await ask(messages.find((m) => m.panel));
  await close();
  await beside.close();
  if (row.answer.row === undefined || panel.answer.report === undefined) {
    throw new Error(`the check on the page's thread failed: ${JSON.stringify([row.answer, panel.answer.error])}`);
  }
  return { row: row.ms, panel: Math.max(row.ms, panel.ms) };
}

const line = (label, figures, goal) => console.log(`${label}: row ${median(figures.map((f) => f.row)).toFixed(0)} ms `
  + `(bound 2000), panel ${median(figures.map((f) => f.panel)).toFixed(0)} ms${goal}`);

const session = await startBrowser();
try {
  for (const entry of entries) {
    const inPage = [];
    for (let i = 0; i < runs; i++) inPage.push(await checkInPage(session, entry));
    line(`check in the page, ${entry.join(' ')}, CPU as is`, inPage, '');
    for (const throttle of [1, 4]) {
      const onThread = [];
      for (let i = 0; i < runs; i++) onThread.push(await checkOnPageThread(session, inPage[0].messages, throttle));
      line(`  the worker's script on a page's thread, CPU ${throttle === 1 ? 'as is' : `throttled ${throttle}x (phone)`}`,
        onThread, throttle === 4 ? ' (goal 3000 for both)' : '');
    }
  }
} finally {
  await session.close();
}

const native = join(repo, 'build', 'run', 'dipcalc');
if (existsSync(native)) {
  for (const entry of entries) {
    const times = [];
    for (let i = 0; i < runs; i++) {
      const start = process.hrtime.bigint();
      execFileSync(native, ['check', ...entry]);
      times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    console.log(`dipcalc check ${entry.join(' ')} natively, one core: ${median(times).toFixed(0)} ms (goal 1000)`);
  }
}
