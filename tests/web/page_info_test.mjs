// What the page tells people around the screen: a heading and a text about
// it, a description and an icon, the state of the printer echo on its
// button, the right advice when it is opened from a file, and no
// accessibility violations (axe-core) on the screen, the help and the keypad.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { browserForTheseTests, openCalculator, siteDir } from './page_harness.mjs';

const session = browserForTheseTests();
const require = createRequire(join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'package.json'));
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

test('opened from a file the page says it must be served over HTTP, and how', async () => {
  const page = await session.browser.newPage();
  await page.goto(pathToFileURL(resolve(siteDir, 'index.html')).href);
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  const status = await page.textContent('#status');
  assert.match(status, /must be served over HTTP/);
  assert.match(status, /make serve-web/);
  assert.doesNotMatch(status, /Reload the page/);
  assert.equal(await page.textContent('#announcements'), status, 'the advice is not said');
  await page.close();
});

test('a heading, a text about the page, a description and an icon; no failed request', async () => {
  const page = await session.browser.newPage();
  const failed = [];
  const messages = [];
  page.on('response', (response) => { if (response.status() >= 400) failed.push(response.url()); });
  page.on('console', (message) => messages.push(message.text()));
  await page.goto(`${session.origin}/`);
  await page.waitForFunction(() => performance.getEntriesByName('first-screen').length > 0);
  await page.waitForTimeout(300);
  assert.match(await page.textContent('h1'), /dipole/i);
  assert.match(await page.textContent('#about'), /nothing you type leaves/i);
  assert.match(await page.getAttribute('meta[name="description"]', 'content'), /dipole/i);
  const icon = await page.getAttribute('link[rel="icon"]', 'href');
  assert.equal(await page.evaluate(async (href) => (await fetch(href)).status, icon), 200);
  assert.deepEqual(failed, []);
  assert.deepEqual(messages, []);
  await page.close();
});

const echoState = (page) => page.$$eval('[data-echo]', (buttons) => buttons.map((b) => b.getAttribute('aria-pressed')));
const echoLook = (page) => page.$eval('footer [data-echo]', (b) => getComputedStyle(b).backgroundColor);

test('the Ctrl+PrtSc buttons show whether the printer echo is on', async () => {
  const calc = await openCalculator(session);
  const off = await echoLook(calc.page);
  assert.deepEqual(await echoState(calc.page), ['false', 'false']);
  await calc.press('Control+PrintScreen');
  await calc.page.waitForFunction(() => document.querySelector('footer [data-echo]').getAttribute('aria-pressed') === 'true');
  assert.deepEqual(await echoState(calc.page), ['true', 'true']);
  assert.notEqual(await echoLook(calc.page), off, 'the state is not visible');
  await calc.page.click('footer [data-echo]');
  await calc.page.waitForFunction(() => document.querySelector('footer [data-echo]').getAttribute('aria-pressed') === 'false');
  await calc.press('Control+PrintScreen');
  await calc.page.waitForFunction(() => document.querySelector('footer [data-echo]').getAttribute('aria-pressed') === 'true');
  await calc.press('Control+c'); // the end switches it off
  await calc.waitForText('Hit any key');
  await calc.page.waitForTimeout(300);
  await calc.press('Enter');
  await calc.waitForStatus();
  assert.deepEqual(await echoState(calc.page), ['false', 'false']);
  await calc.page.close();
});

async function violations(page, parts) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate((include) => window.axe.run({ include }), parts.map((p) => [p]));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

const scans = [
  { name: 'desktop', options: {}, parts: ['#screen', 'footer', '#about'] },
  { name: 'phone, screen reader on', options: { width: 390, height: 844, hasTouch: true, isMobile: true, address: '?reader=1' }, parts: ['#screen', '#keypad', 'footer'] },
];

for (const s of scans) {
  test(`axe-core finds no violations on the page (${s.name})`, async () => {
    const calc = await openCalculator(session, s.options);
    await calc.answer('50', '10', '0.0641', '7.15');
    assert.deepEqual(await violations(calc.page, s.parts), []);
    await calc.page.close();
  });
}

// The help page, held to the screens as the program draws them and to the
// manual's figures; the calculator's page links to it.
const squeeze = (text) => text.toLowerCase().replace(/[^a-z0-9.%]+/g, ' ').trim();
const words = (text) => text.replace(/\s+/g, ' ').trim();

// The entries of the screen shown, in their order: each row with a typed
// value, its prompt without "ENTER:" and the closing "=" (not the menu's).
function promptsShown(rows) {
  return rows.filter((row) => /\? \S/.test(row) && !/CHOOSE|ENTER CHOICE/.test(row))
    .map((row) => words(row.slice(0, row.indexOf('? '))).replace(/^ENTER: */, '').replace(/ *=$/, ''));
}

// The menu lines of the screen shown: number and words, without "(#1-32)".
const menuShown = (rows) => rows.flatMap((row) => {
  const found = row.match(/(\d)\.\) (.+)$/);
  return found ? [`${found[1]} ${squeeze(found[2].replace(/\(.*\)/, ''))}`] : [];
});

const helpedScreens = [
  {
    name: 'the dipole screen',
    answers: ['50', '10', '0.0641', '7.15'],
    list: '#help-dipole',
    says: [/overall length .* in feet/, /distance of each coil from the centre .* in feet/, /in inches\. .*wire table .* in mils/, /in MHz/],
  },
  {
    name: 'the coil screen',
    answers: ['50', '10', '0.0641', '7.15', '2', '64.1', '2', '20'],
    list: '#help-coil',
    says: [/diameter of the coil's wire in mils.*# instead opens the wire table/, /diameter of the form .* in inches/, /inductance .* in microhenries/],
  },
];

for (const h of helpedScreens) {
  test(`the help explains ${h.name}'s entries in its order, with their units, and its menu`, async () => {
    const calc = await openCalculator(session);
    await calc.answer(...h.answers);
    const rows = await calc.rows();
    await calc.page.click('#about a[href="help.html"]');
    await calc.page.waitForSelector('#guide');
    const terms = await calc.page.$$eval(`${h.list} dt`, (dts) => dts.map((dt) => dt.textContent));
    assert.deepEqual(terms.map(words), promptsShown(rows));
    const meanings = await calc.page.$$eval(`${h.list} dd`, (dds) => dds.map((dd) => dd.textContent));
    h.says.forEach((says, i) => assert.match(words(meanings[i] ?? ''), says));
    const menus = squeeze(await calc.page.textContent('#help-menus'));
    for (const choice of menuShown(rows)) assert.ok(menus.includes(choice), `the help's menus lack "${choice}"`);
    await calc.page.close();
  });
}

test('the help explains the Pause, Break and PrtSc keys and gives the manual\'s accuracy figures', async () => {
  const page = await session.browser.newPage();
  await page.goto(`${session.origin}/help.html`);
  const keys = words(await page.textContent('#help-keys'));
  assert.match(keys, /Pause stops the program/);
  assert.match(keys, /Ctrl\+Break .*ends the program/);
  assert.match(keys, /Ctrl\+PrtSc switches the printer echo/);
  const manual = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'dipcalc.1'), 'utf8');
  const accuracy = manual.slice(manual.indexOf('.SH ACCURACY'), manual.indexOf('.SH', manual.indexOf('.SH ACCURACY') + 1));
  const figures = accuracy.match(/\d+(?:\.\d+)?(?:%| kHz| MHz)|\b\d{3}\b/g);
  assert.ok(figures.length > 10);
  const help = words(await page.textContent('#help-accuracy'));
  for (const figure of figures) assert.ok(help.includes(figure), `the help lacks the manual's ${figure}`);
  await page.close();
});

test('axe-core finds no violations on the help page', async () => {
  const page = await session.browser.newPage();
  await page.goto(`${session.origin}/help.html`);
  assert.deepEqual(await violations(page, ['main']), []);
  await page.close();
});
