// Offline and installable: the manifest and the service worker, the page
// opening from the worker's cache once the server is gone, and a new build
// replacing the old cache.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { browserForTheseTests, Calculator, openCalculator, siteDir } from './page_harness.mjs';

const session = browserForTheseTests();
const { serveSite } = await import('../../web/serve.mjs');

// A copy of the site on a server of its own, which the test may stop or
// change, visited once until its service worker controls the page; the
// copy goes after `visit` ends.
async function afterFirstVisit(visit) {
  const dir = mkdtempSync(join(tmpdir(), 'dipcalc-site-'));
  cpSync(siteDir, dir, { recursive: true });
  const server = await serveSite(dir, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  let running = true;
  const stop = () => {
    if (!running) return Promise.resolve();
    running = false;
    server.closeAllConnections();
    return new Promise((done) => server.close(done));
  };
  const page = await session.browser.newPage();
  try {
    await page.goto(`${origin}/`);
    await waitForEntry(page);
    const [cache] = await workerReady(page);
    await visit({ page, origin, dir, cache, stop });
  } finally {
    await page.close();
    await stop();
    rmSync(dir, { recursive: true, force: true });
  }
}

async function waitForEntry(page) {
  const calc = new Calculator(page, []);
  const until = Date.now() + 10000;
  while (!(await calc.atPrompt())) {
    if (Date.now() > until) throw new Error(`the first entry never came:\n${await calc.text()}`);
    await page.waitForTimeout(20);
  }
  return calc;
}

// Once the worker has cached the site and controls the page.
const workerReady = (page) => page.evaluate(async () => {
  for (let i = 0; i < 500 && !navigator.serviceWorker?.controller; i++) await new Promise((done) => setTimeout(done, 20));
  if (!navigator.serviceWorker?.controller) throw new Error('no service worker controls the page');
  return caches.keys();
});

test('the manifest names the app, its icons, its colour and display standalone', async () => {
  const calc = await openCalculator(session);
  const href = await calc.page.getAttribute('link[rel="manifest"]', 'href');
  const manifest = await calc.page.evaluate(async (url) => (await fetch(url)).json(), href);
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.short_name, 'dipcalc');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  const sizes = [];
  for (const icon of manifest.icons) {
    const image = await calc.page.evaluate(async (src) => {
      const bitmap = await createImageBitmap(await (await fetch(src)).blob());
      return [bitmap.width, bitmap.height];
    }, icon.src);
    assert.equal(`${image[0]}x${image[1]}`, icon.sizes);
    sizes.push(icon.sizes);
  }
  assert.deepEqual(sizes, ['192x192', '512x512', '512x512']);
  assert.deepEqual(manifest.icons.map((icon) => icon.purpose), ['any', 'any', 'maskable']);
  await calc.page.close();
});

test('the service worker is registered and Chromium finds the page installable', async () => {
  const calc = await openCalculator(session);
  const caches = await workerReady(calc.page);
  assert.equal(caches.length, 1);
  const devtools = await calc.page.context().newCDPSession(calc.page);
  const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
  // The test's browser profile is off the record, where nothing installs.
  const errors = installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito');
  assert.deepEqual(errors, []);
  await calc.page.close();
});

test('after the first load the page opens and runs with the server gone', () =>
  afterFirstVisit(async ({ page, origin, stop }) => {
    await stop();
    await page.goto(`${origin}/?reader=1`);
    const calc = await waitForEntry(page);
    await calc.answer('50', '10', '0.0641', '7.15');
    await calc.waitForText('7.21 uHy');
  }));

test('a new build waits: "A new version is ready: reload", and the reload takes it and drops the old cache', () =>
  afterFirstVisit(async ({ page, dir, cache }) => {
    const worker = join(dir, 'sw.js');
    const version = readFileSync(worker, 'utf8').match(/const version = '([0-9a-f]+)'/)[1];
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(version, `${version}0`));
    for (const name of ['sw.js.gz', 'sw.js.br']) rmSync(join(dir, name), { force: true });
    await page.reload();
    await waitForEntry(page);
    await page.waitForSelector('#new-version', { state: 'visible', timeout: 10000 });
    assert.equal((await page.textContent('#new-version')).replace(/\s+/g, ' ').trim(), 'A new version is ready: reload');
    await page.waitForFunction(() => window.dipcalc.announcer.last === 'A new version is ready: reload');
    // Nothing is taken before the user asks: the old version still serves the page.
    assert.deepEqual(await page.evaluate(() => caches.keys()), [cache, `dipcalc-${version}0`].sort());
    await Promise.all([page.waitForEvent('load'), page.click('#new-version button')]);
    await waitForEntry(page);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [`dipcalc-${version}0`]);
    assert.ok(await page.isHidden('#new-version'));
  }));

const offlinePaths = [
  { name: 'a page the site does not hold with 404, not the calculator', path: '/no-such-page', fetched: false, status: 404 },
  { name: 'a folder the site does not hold with 404', path: '/no/such/', fetched: false, status: 404 },
  { name: 'a file the site does not hold with 404', path: '/no-such.js', fetched: true, status: 404 },
  { name: 'the help page from its cache', path: '/help.html', fetched: false, status: 200 },
];

for (const o of offlinePaths) {
  test(`offline, the worker answers ${o.name}`, () =>
    afterFirstVisit(async ({ page, origin, stop }) => {
      await stop();
      const status = o.fetched
        ? await page.evaluate(async (url) => (await fetch(url)).status, `${origin}${o.path}`)
        : (await page.goto(`${origin}${o.path}`)).status();
      assert.equal(status, o.status);
    }));
}

test('with the server gone the full-wave check runs its engine from the cache', () =>
  afterFirstVisit(async ({ page, origin, stop }) => {
    await stop();
    await page.goto(`${origin}/?check=1`);
    const calc = await waitForEntry(page);
    await calc.answer('50', '10', '0.0641', '7.15');
    await calc.waitForText('NEC-2: 7.');
  }));
