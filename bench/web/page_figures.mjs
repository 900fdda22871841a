// The web page's figures, each beside its reference, in one run:
//   node bench/web/page_figures.mjs [site dir]
// - transfer: every file the page loads, gzip -9, against 300 KB;
// - first screen: navigation to the first screen drawn, against a page that
//   only starts xterm.js from the same files and writes one line (goal 2x);
// - key echo: key event to the character in the terminal's buffer, median,
//   against xterm.js echoing by itself (goal 16 ms);
// - key to frame: key event to the frame that first draws the character
//   (xterm.js's render of its row), median, against xterm.js echoing by
//   itself (goal at most 1.5x);
// - CPU while waiting for a key over 5 s (Chromium's TaskDuration), against
//   the xterm.js page doing nothing;
// - second visit offline: the first screen from the service worker's cache
//   with the network off, against the xterm.js page on a warm second visit
//   (goal 1.5x);
// - phone: the first screen at 390x844 with touch and the CPU throttled 4x
//   through the DevTools protocol, against the xterm.js page on the same
//   profile (goal 2x).
import { cpSync, existsSync, mkdirSync, readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { chromiumPath, quietFlags } from '../../tests/web/page_harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = join(here, '..', '..');
const require = createRequire(join(repo, 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { build } = require('esbuild');
const { serveSite } = await import(join(repo, 'web', 'serve.mjs'));

const site = process.argv[2] ?? join(repo, 'build', 'web');
const benchSite = join(repo, 'build', 'web-bench');
const runs = 21;
const profileRuns = 11;
const keys = 60;

// The site with the limit page beside it, so both load the same files.
mkdirSync(benchSite, { recursive: true });
cpSync(site, benchSite, { recursive: true });
cpSync(join(here, 'limit.html'), join(benchSite, 'limit.html'));
await build({
  entryPoints: [join(here, 'limit_page.js')],
  bundle: true,
  minify: true,
  format: 'iife',
  outdir: benchSite,
  nodePaths: [join(repo, 'web', 'node_modules')],
  logLevel: 'warning',
});

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const server = await serveSite(benchSite, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: quietFlags });

const desktop = { viewport: { width: 1024, height: 640 } };
const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };

const firstScreenDrawn = (page) =>
  page.waitForFunction(() => performance.getEntriesByName('first-screen').length > 0, null, { timeout: 60000 });

// A page in a context of its own (a cold cache each time); `throttle` slows its CPU that many times.
async function open(path, requests = [], { profile = desktop, throttle = 1 } = {}) {
  const context = await browser.newContext(profile);
  const page = await context.newPage();
  if (throttle !== 1) {
    const devtools = await context.newCDPSession(page);
    await devtools.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  page.on('request', (r) => requests.push(r.url()));
  await page.goto(`${origin}/${path}`);
  await firstScreenDrawn(page);
  return page;
}

const firstScreen = (page) => page.evaluate(() => performance.getEntriesByName('first-screen')[0].startTime);

async function transfer() {
  const requests = [];
  const page = await open('', requests);
  await page.context().close();
  const files = [...new Set(requests)].map((url) => {
    const path = new URL(url).pathname;
    const file = join(benchSite, path === '/' ? 'index.html' : path);
    const body = readFileSync(file);
    // What make serve-web sends: the build's .br where there is one.
    const served = existsSync(`${file}.br`) ? statSync(`${file}.br`).size : body.length;
    return { path, bytes: body.length, gzip: gzipSync(body, { level: 9 }).length, served };
  });
  return files;
}

// The two pages load in turn, so a machine busy with other work slows both alike.
async function firstScreens() {
  const times = { page: [], limit: [] };
  for (let i = 0; i < runs; i++) {
    for (const [name, path] of [['page', ''], ['limit', 'limit.html']]) {
      const page = await open(path);
      times[name].push(await firstScreen(page));
      await page.context().close();
    }
  }
  return { page: median(times.page), limit: median(times.limit) };
}

// Digits typed at the first entry, each timed from its key event by
// `watch` (a function run in the page that pushes to window.keyTimes).
async function timeKeys(path, watch) {
  const page = await open(path);
  if (path === '') {
    await page.waitForFunction(() => {
      const b = window.dipcalc.terminal.buffer.active;
      return b.getLine(b.cursorY).translateToString().slice(0, b.cursorX).endsWith('? ');
    });
  }
  await page.evaluate(`window.keyTimes = []; (${watch})()`);
  for (let i = 0; i < keys; i++) {
    await page.keyboard.press(String(i % 10));
    await page.waitForFunction((n) => window.keyTimes.length >= n, i + 1, { timeout: 5000 });
    await page.keyboard.press('Backspace');
    await page.waitForTimeout(5);
  }
  const times = await page.evaluate(() => window.keyTimes);
  await page.context().close();
  return median(times);
}

// Key event to the character in the buffer.
function watchEcho() {
  const { terminal } = window.dipcalc;
  let pending = null;
  document.addEventListener('keydown', (e) => { if (/^[0-9]$/.test(e.key)) pending = { key: e.key, at: e.timeStamp }; }, true);
  terminal.onWriteParsed(() => {
    if (!pending) return;
    const b = terminal.buffer.active;
    const cell = b.getLine(b.cursorY).getCell(b.cursorX - 1);
    if (cell && cell.getChars() === pending.key) {
      window.keyTimes.push(performance.now() - pending.at);
      pending = null;
    }
  });
}

// Key event to the first render of the rows after the character is in the buffer.
function watchFrame() {
  const { terminal } = window.dipcalc;
  let pending = null;
  document.addEventListener('keydown', (e) => { if (/^[0-9]$/.test(e.key)) pending = { key: e.key, at: e.timeStamp, parsed: false }; }, true);
  terminal.onWriteParsed(() => {
    const b = terminal.buffer.active;
    const cell = b.getLine(b.cursorY).getCell(b.cursorX - 1);
    if (pending && cell && cell.getChars() === pending.key) pending.parsed = true;
  });
  terminal.onRender(({ start, end }) => {
    const row = terminal.buffer.active.cursorY;
    if (!pending?.parsed || row < start || row > end) return;
    window.keyTimes.push(performance.now() - pending.at);
    pending = null;
  });
}

const keyEcho = (path) => timeKeys(path, watchEcho);
const keyToFrame = (path) => timeKeys(path, watchFrame);

// The second visit: the calculator offline from its service worker's cache,
// the xterm.js page with the network on and its files in the browser's cache.
async function secondVisits() {
  const times = { page: [], limit: [] };
  for (let i = 0; i < profileRuns; i++) {
    for (const [name, path] of [['page', ''], ['limit', 'limit.html']]) {
      const page = await open(path);
      if (name === 'page') {
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
        await page.context().setOffline(true);
      }
      await page.goto(`${origin}/${path}`);
      await firstScreenDrawn(page);
      times[name].push(await firstScreen(page));
      await page.context().close();
    }
  }
  return { page: median(times.page), limit: median(times.limit) };
}

async function phoneFirstScreens() {
  const times = { page: [], limit: [] };
  for (let i = 0; i < profileRuns; i++) {
    for (const [name, path] of [['page', ''], ['limit', 'limit.html']]) {
      const page = await open(path, [], { profile: phone, throttle: 4 });
      times[name].push(await firstScreen(page));
      await page.context().close();
    }
  }
  return { page: median(times.page), limit: median(times.limit) };
}

async function idleCpu(path) {
  const page = await open(path);
  await page.waitForTimeout(500);
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Performance.enable');
  const task = async () => (await devtools.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await task();
  await page.waitForTimeout(5000);
  const spent = (await task()) - before;
  await page.context().close();
  return spent;
}

try {
  const files = await transfer();
  const total = files.reduce((sum, f) => sum + f.gzip, 0);
  const ms = (v) => `${v.toFixed(1)} ms`;
  const first = await firstScreens();
  const echo = { page: await keyEcho(''), limit: await keyEcho('limit.html') };
  const frame = { page: await keyToFrame(''), limit: await keyToFrame('limit.html') };
  const cpu = { page: await idleCpu(''), limit: await idleCpu('limit.html') };
  const second = await secondVisits();
  const onPhone = await phoneFirstScreens();
  const served = files.reduce((sum, f) => sum + f.served, 0);

  console.log('== web page figures (headless Chromium, median where repeated)');
  for (const f of files) console.log(`   ${f.path.padEnd(22)} ${String(f.bytes).padStart(8)} bytes  ${String(f.gzip).padStart(7)} gzip  ${String(f.served).padStart(7)} served`);
  console.log(`transfer, gzip -9:          ${(total / 1024).toFixed(1)} KB            (goal at most 300 KB); served by make serve-web (brotli): ${(served / 1024).toFixed(1)} KB`);
  console.log(`first screen, ${runs} loads:     ${ms(first.page)} against ${ms(first.limit)} for xterm.js alone: ${(first.page / first.limit).toFixed(2)}x (goal at most 2x)`);
  console.log(`key echo, ${keys} keys:         ${ms(echo.page)} against ${ms(echo.limit)} for xterm.js echoing itself (goal at most 16 ms)`);
  console.log(`key to frame, ${keys} keys:     ${ms(frame.page)} against ${ms(frame.limit)} for xterm.js echoing itself: ${(frame.page / frame.limit).toFixed(2)}x (goal at most 1.5x)`);
  console.log(`second visit, offline, ${profileRuns} loads: ${ms(second.page)} from the service worker against ${ms(second.limit)} for xterm.js alone served warm: ${(second.page / second.limit).toFixed(2)}x (goal at most 1.5x)`);
  console.log(`phone 390x844, CPU 4x slower, ${profileRuns} loads: ${ms(onPhone.page)} against ${ms(onPhone.limit)} for xterm.js alone: ${(onPhone.page / onPhone.limit).toFixed(2)}x (goal at most 2x)`);
  console.log(`CPU waiting for a key, 5 s: ${cpu.page.toFixed(3)} s against ${cpu.limit.toFixed(3)} s for xterm.js idle (goal none measurable)`);
} finally {
  await browser.close();
  server.close();
}
