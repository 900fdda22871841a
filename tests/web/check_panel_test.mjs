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

// The site's service worker caches the engine as it installs (its fetches
// are not the page's to stop), and a worker it controls by the next design
// would have the engine from it: here the network alone serves the page.
test('an engine that cannot be loaded is said on the row, and the calculator goes on', async () => {
  const page = await session.browser.newPage({ serviceWorkers: 'block' });
  await page.route(/nec2c\.wasm$/, (route) => route.abort());
  await page.goto(`${session.origin}/?check=1`);
  const calc = new Calculator(page, []);
  for (let i = 0; i < 500 && !(await calc.atPrompt()); i++) await page.waitForTimeout(20);
  await calc.answer(...typicalPass);
  await calc.waitForText('NEC-2: THE ENGINE COULD NOT BE LOADED');
  // The network back, the next design's check fetches the engine again.
  await page.unroute(/nec2c\.wasm$/);
  await calc.answer('1', ...typicalPass);
  await calc.waitForText('NEC-2: 7.');
  await calc.page.keyboard.type('4');
  await calc.page.keyboard.press('Enter');
  assert.equal(await calc.waitForStatus(), 0);
  await page.close();
});

// An engine that never answers (a run the worker cannot break off): the page
// gives up on it 2 s after the inductance is shown, on the page's own clock
// (stopped here, and moved by hand), says so on the row, and goes on.
test('a hung engine: the row gives up at 2 s and the calculator goes on', async () => {
  const page = await session.browser.newPage();
  await page.route(/nec-worker\.js$/, (route) => route.fulfill({
    contentType: 'text/javascript',
    body: 'self.onmessage = () => {};',
  }));
  await page.clock.install();
  await page.goto(`${session.origin}/?check=1`);
  const calc = new Calculator(page, []);
  for (let i = 0; i < 500 && !(await calc.atPrompt()); i++) await page.waitForTimeout(20);
  await calc.answer(...typicalPass.slice(0, 3));
  await page.keyboard.type(typicalPass[3]);
  // A moment ahead (the jump comes before Enter), so that it is not past when it is taken.
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  await page.keyboard.press('Enter');
  await calc.waitForText('7.21 uHy');
  await page.clock.runFor(1900);
  await page.waitForTimeout(200);
  assert.ok(!(await calc.text()).includes('NEC-2'), 'no row before the bound');
  await page.clock.runFor(200);
  await calc.waitForText('NEC-2: NO ANSWER WITHIN 2 SECONDS');
  await page.clock.resume();
  await page.keyboard.type('4');
  await page.keyboard.press('Enter');
  assert.equal(await calc.waitForStatus(), 0);
  await page.close();
});

// The panel's plot is an SVG document from the program: drawn, but nothing
// in it may run in the page (a handler, a script, a javascript: link, an
// HTML island). The panel's module alone, on a page of its own.
const sourceDir = join(siteDir, '..', '..', 'web', 'src');
const plots = [
  { name: 'a handler on an image that fails', svg: '<image href="missing.png" onerror="window.ran.push(1)"/>' },
  { name: 'a handler on the root', svg: '', rootAttributes: ' onload="window.ran.push(2)"' },
  { name: 'an animation that sets a handler', svg: '<rect width="5" height="5"><set attributeName="onmouseover" to="window.ran.push(3)"/></rect>' },
  { name: 'an HTML island', svg: '<foreignObject width="9" height="9"><img xmlns="http://www.w3.org/1999/xhtml" src="x" onerror="window.ran.push(4)"/></foreignObject>' },
  { name: 'a script', svg: '<script>window.ran.push(5)</script>' },
  { name: 'a javascript: link', svg: '<a href="javascript:window.ran.push(6)"><rect id="link" width="50" height="50"/></a>', click: '#link' },
];

test('nothing in the plot runs in the page; the drawing stays', async () => {
  const page = await session.browser.newPage();
  const origin = 'http://panel.invalid';
  await page.route(`${origin}/**`, (route) => {
    const name = new URL(route.request().url()).pathname.slice(1);
    if (name === '') return route.fulfill({ contentType: 'text/html', body: '<!doctype html><div id="panel"><pre id="report"></pre><div id="plot"></div><pre id="text"></pre></div>' });
    if (/^[a-z_]+\.js$/.test(name)) return route.fulfill({ contentType: 'text/javascript', path: join(sourceDir, name) });
    return route.fulfill({ status: 404, body: '' });
  });
  await page.goto(`${origin}/`);
  try {
    for (const plot of plots) {
      const shown = await page.evaluate(async ({ svg, rootAttributes = '' }) => {
        window.ran = [];
        const { FullWaveCheck } = await import('./check_panel.js');
        const byId = (id) => document.getElementById(id);
        const check = new FullWaveCheck({ checkbox: document.createElement('input'), panel: byId('panel'), report: byId('report'), plot: byId('plot'), plotText: byId('text') });
        check.show('report\n', `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"${rootAttributes}><circle r="3"/>${svg}</svg>`, 'text');
        // A picture's handler runs before these hear it fail.
        const pictures = [...byId('plot').querySelectorAll('image, img')];
        await Promise.all(pictures.map((p) => new Promise((done) => { p.addEventListener('error', done); p.addEventListener('load', done); })));
        return { circles: byId('plot').querySelectorAll('svg circle').length };
      }, plot);
      assert.equal(shown.circles, 1, `${plot.name}: the drawing`);
      if (plot.click) await page.evaluate((link) => document.querySelector(link)?.dispatchEvent(new MouseEvent('click', { bubbles: true })), plot.click);
      await page.hover('#plot svg');
      await page.waitForTimeout(100); // a javascript: link runs in a task of its own
      assert.deepEqual(await page.evaluate(() => window.ran), [], plot.name);
    }
  } finally {
    await page.close();
  }
});

// A page with the switch, the panel and check_panel.js, whose worker is a
// stand-in that answers the row and never the panel.
async function pageWithStandInWorker() {
  const page = await session.browser.newPage();
  const origin = 'http://panel.invalid';
  const standIn = "self.onmessage = ({ data }) => { if (data.row) self.postMessage({ id: data.id, row: 'NEC-2: stand-in' }); };";
  await page.route(`${origin}/**`, (route) => {
    const name = new URL(route.request().url()).pathname.slice(1);
    if (name === '') return route.fulfill({ contentType: 'text/html', body: '<!doctype html><input type="checkbox" id="check"><div id="panel"><pre id="report"></pre><div id="plot"></div><pre id="text"></pre></div>' });
    if (name === 'nec-worker.js') return route.fulfill({ contentType: 'text/javascript', body: standIn });
    if (/^[a-z_]+\.js$/.test(name)) return route.fulfill({ contentType: 'text/javascript', path: join(sourceDir, name) });
    return route.fulfill({ status: 404, body: '' });
  });
  await page.goto(`${origin}/?check=1`);
  return page;
}

// The page's check (check_panel.js) asked for each dipole's row in turn,
// each row come before the next is asked.
const typicalDipole = { A: 50, B: 10, D: 0.0641, F: 7.15, L: 7.21 };
const startRows = (page, dipoles) => page.evaluate(async (designs) => {
  const { FullWaveCheck } = await import('./check_panel.js');
  const byId = (id) => document.getElementById(id);
  const check = new FullWaveCheck({ checkbox: byId('check'), panel: byId('panel'), report: byId('report'), plot: byId('plot'), plotText: byId('text') });
  for (const dipole of designs) {
    check.startRow(dipole, 1000);
    await check.waitForRow({ wait: () => new Promise(() => {}) }, 0);
  }
}, dipoles);

// The panel's check runs in the worker for up to its budget (seconds on a
// phone): switched off meanwhile, its report is of no use and the worker
// is ended. A stand-in worker answers the row and never the panel.
test('switching the check off while the panel runs ends its worker', async () => {
  const page = await pageWithStandInWorker();
  const workers = []; // the row's and the panel's
  page.on('worker', (worker) => workers.push(worker));
  try {
    await startRows(page, [typicalDipole]);
    await page.waitForFunction(() => document.getElementById('report').textContent.includes('whole band runs'));
    const ended = Promise.race(workers.map((w) => new Promise((done) => w.once('close', () => done('ended')))));
    await page.click('#check');
    const timeLimit = new Promise((done) => setTimeout(() => done('still running'), 3000).unref());
    assert.equal(await Promise.race([ended, timeLimit]), 'ended');
    assert.equal(await page.isHidden('#panel'), true);
  } finally {
    await page.close();
  }
});

// Switched off with nothing under way, the check's workers end (each holds
// a compiled engine); switched on again, the next design has its row.
test('switching the check off ends its workers, and on again brings them back', async () => {
  const page = await session.browser.newPage();
  const workers = [];
  page.on('worker', (worker) => {
    workers.push(worker);
    worker.once('close', () => { worker.closed = true; });
  });
  try {
    await page.goto(`${session.origin}/?check=1`);
    const calc = new Calculator(page, []);
    for (let i = 0; i < 500 && !(await calc.atPrompt()); i++) await page.waitForTimeout(20);
    await calc.answer(...typicalPass);
    await calc.waitForText('NEC-2: 7.');
    await page.waitForFunction(() => document.querySelector('#check-plot svg') !== null, null, { timeout: 30000 });
    const open = workers.filter((w) => !w.closed);
    assert.ok(open.length >= 2, `the row's and the panel's workers: ${open.length}`);
    await page.uncheck('#check');
    for (let i = 0; i < 150 && workers.some((w) => !w.closed); i++) await page.waitForTimeout(20);
    assert.deepEqual(workers.filter((w) => !w.closed).map((w) => w.url()), []);
    await page.check('#check');
    await calc.answer('1', ...typicalPass);
    await calc.waitForText('NEC-2: 7.', 10000);
  } finally {
    await page.close();
  }
});

// The panel's worker answers each message as if it were the only one: a
// second design sent while the first's sweep runs beside it waits for it
// (the check's module keeps one design's figures between its steps).
test('two designs sent at once to the panel\'s worker each get their own panel', async () => {
  const page = await session.browser.newPage();
  try {
    await page.goto(`${session.origin}/nec2c-README.txt`);
    const [alone, together] = await page.evaluate(async (designs) => {
      const worker = new Worker('nec-worker.js', { name: 'panel' });
      const answers = new Map();
      worker.onmessage = ({ data }) => answers.get(data.id)(data);
      let id = 0;
      const ask = (panel) => new Promise((resolve) => {
        answers.set(++id, resolve);
        worker.postMessage({ id, panel, budgetMs: 600000 });
      });
      const shown = ({ report, plotText, error }) => ({ report, plotText, error });
      const one = [];
      for (const design of designs) one.push(shown(await ask(design)));
      const both = (await Promise.all(designs.map(ask))).map(shown);
      worker.terminate();
      return [one, both];
    }, [{ A: 50, B: 10, D: 0.0641, F: 7.15, L: 7.21 }, { A: 50, B: 10, D: 0.0641, F: 7.2, L: 7.21 }]);
    assert.notEqual(alone[0].report, alone[1].report);
    assert.match(alone[0].report, /NEC-2/, alone[0].error);
    assert.deepEqual(together, alone);
  } finally {
    await page.close();
  }
});

// A new design stops the panel under way and starts its own: the stopped
// one's answer, which comes after, leaves the new one under way, so that
// switching off (or the next design) still ends its worker.
test('a panel begun after a stopped one is still ended by the switch', async () => {
  const page = await pageWithStandInWorker();
  const open = new Set(); // the row's, and each panel's
  page.on('worker', (worker) => {
    open.add(worker);
    worker.once('close', () => open.delete(worker));
  });
  try {
    await startRows(page, [typicalDipole, { ...typicalDipole, F: 7.2 }]);
    await page.waitForFunction(() => document.getElementById('report').textContent.includes('whole band runs'));
    const openAfter = (count) => new Promise((done) => {
      const look = setInterval(() => open.size === count && done(clearInterval(look)), 20);
      setTimeout(() => done(clearInterval(look)), 3000).unref();
    }).then(() => open.size);
    assert.equal(await openAfter(2), 2, 'the row\'s worker and the second panel\'s');
    await page.click('#check');
    assert.equal(await openAfter(0), 0, 'no worker: the second panel\'s ended, and the row\'s once its row came');
  } finally {
    await page.close();
  }
});

// The panel's worker starts one beside it for half the plot's sweep; one
// that cannot load (the network gone for a moment) is the panel worker's
// own business: the page hears no error from it (which would end the
// panel's worker as an engine that could not be loaded), and the sweep
// runs in the panel's worker.
test('a worker beside the panel\'s that cannot load is no error of the panel\'s', async () => {
  const page = await session.browser.newPage();
  let loads = 0;
  let besideFailed;
  const failed = new Promise((done) => { besideFailed = done; });
  await page.route(/dipcalc-check\.js$/, async (route) => {
    if (++loads !== 2) return route.continue();
    await route.abort();
    besideFailed();
  });
  await page.exposeFunction('besideFailed', () => failed);
  try {
    await page.goto(`${session.origin}/nec2c-README.txt`);
    const seen = await page.evaluate(async () => {
      const worker = new Worker('nec-worker.js', { name: 'panel' });
      const errors = [];
      worker.onerror = (event) => errors.push(event.message);
      await window.besideFailed();
      const answer = await new Promise((resolve) => {
        worker.onmessage = ({ data }) => resolve(data);
        worker.postMessage({ id: 1, panel: { A: 50, B: 10, D: 0.0641, F: 7.15, L: 7.21 }, budgetMs: 600000 });
      });
      worker.terminate();
      return { errors, report: answer.report ?? answer.error, plotText: answer.plotText };
    });
    assert.ok(loads >= 2, 'the worker beside was started');
    assert.deepEqual(seen.errors, []);
    assert.match(seen.report, /^Full-wave check/);
    assert.equal(seen.plotText.split('\n').filter((line) => / MHz: /.test(line)).length, 9);
  } finally {
    await page.close();
  }
});

// The worker beside the panel's whose engine has not come (its download
// stalled) is not waited for: the panel's worker, which has its engine,
// runs the whole sweep itself.
test('a worker beside the panel\'s whose engine never comes is not waited for', async () => {
  const page = await session.browser.newPage();
  let engines = 0;
  await page.route(/nec2c\.wasm$/, (route) => (++engines === 2 ? undefined : route.continue())); // never answered
  try {
    await page.goto(`${session.origin}/nec2c-README.txt`);
    const answer = await page.evaluate(async () => {
      const worker = new Worker('nec-worker.js', { name: 'panel' });
      const answered = new Promise((resolve) => {
        worker.onmessage = ({ data }) => resolve(data);
        worker.postMessage({ id: 1, panel: { A: 50, B: 10, D: 0.0641, F: 7.15, L: 7.21 }, budgetMs: 600000 });
      });
      const waited = new Promise((resolve) => setTimeout(() => resolve({ error: 'no answer in 20 s' }), 20000));
      const first = await Promise.race([answered, waited]);
      worker.terminate();
      return first;
    });
    assert.equal(engines, 2, 'the worker beside asked for its engine');
    assert.match(answer.report ?? answer.error, /^Full-wave check/);
    assert.equal(answer.plotText.split('\n').filter((line) => / MHz: /.test(line)).length, 9);
  } finally {
    await page.close();
  }
});
