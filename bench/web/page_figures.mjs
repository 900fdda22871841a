// The web page's figures, each beside its reference, in one run:
//   node bench/web/page_figures.mjs [site dir]
// - transfer: every file the page loads, gzip -9, against 300 KB;
// - first screen: navigation to the first screen drawn, against a page that
//   only starts xterm.js from the same files and writes one line (goal 2x);
// - key echo: key event to the character in the terminal's buffer, median,
//   against xterm.js echoing by itself (goal 16 ms);
// - CPU while waiting for a key over 5 s (Chromium's TaskDuration), against
//   the xterm.js page doing nothing.
import { cpSync, mkdirSync, readFileSync } from 'node:fs';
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

async function open(path, requests = []) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 640 } }); // a cold cache each time
  const page = await context.newPage();
  page.on('request', (r) => requests.push(r.url()));
  await page.goto(`${origin}/${path}`);
  await page.waitForFunction(() => performance.getEntriesByName('first-screen').length > 0, null, { timeout: 20000 });
  return page;
}

const firstScreen = (page) => page.evaluate(() => performance.getEntriesByName('first-screen')[0].startTime);

async function transfer() {
  const requests = [];
  const page = await open('', requests);
  await page.context().close();
  const files = [...new Set(requests)].map((url) => {
    const path = new URL(url).pathname;
    const body = readFileSync(join(benchSite, path === '/' ? 'index.html' : path));
    return { path, bytes: body.length, gzip: gzipSync(body, { level: 9 }).length };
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

// Key event to the character in the buffer, for digits typed at the first entry.
async function keyEcho(path) {
  const page = await open(path);
  if (path === '') {
    await page.waitForFunction(() => {
      const b = window.dipcalc.terminal.buffer.active;
      return b.getLine(b.cursorY).translateToString().slice(0, b.cursorX).endsWith('? ');
    });
  }
  await page.evaluate(() => {
    const { terminal } = window.dipcalc;
    window.echoTimes = [];
    let pending = null;
    document.addEventListener('keydown', (e) => { if (/^[0-9]$/.test(e.key)) pending = { key: e.key, at: e.timeStamp }; }, true);
    terminal.onWriteParsed(() => {
      if (!pending) return;
      const b = terminal.buffer.active;
      const cell = b.getLine(b.cursorY).getCell(b.cursorX - 1);
      if (cell && cell.getChars() === pending.key) {
        window.echoTimes.push(performance.now() - pending.at);
        pending = null;
      }
    });
  });
  for (let i = 0; i < keys; i++) {
    await page.keyboard.press(String(i % 10));
    await page.waitForFunction((n) => window.echoTimes.length >= n, i + 1, { timeout: 5000 });
    await page.keyboard.press('Backspace');
    await page.waitForTimeout(5);
  }
  const times = await page.evaluate(() => window.echoTimes);
  await page.context().close();
  return median(times);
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
  const cpu = { page: await idleCpu(''), limit: await idleCpu('limit.html') };

  console.log('== web page figures (headless Chromium, median where repeated)');
  for (const f of files) console.log(`   ${f.path.padEnd(16)} ${String(f.bytes).padStart(8)} bytes  ${String(f.gzip).padStart(7)} gzip`);
  console.log(`transfer, gzip -9:          ${(total / 1024).toFixed(1)} KB            (goal at most 300 KB)`);
  console.log(`first screen, ${runs} loads:     ${ms(first.page)} against ${ms(first.limit)} for xterm.js alone: ${(first.page / first.limit).toFixed(2)}x (goal at most 2x)`);
  console.log(`key echo, ${keys} keys:         ${ms(echo.page)} against ${ms(echo.limit)} for xterm.js echoing itself (goal at most 16 ms)`);
  console.log(`CPU waiting for a key, 5 s: ${cpu.page.toFixed(3)} s against ${cpu.limit.toFixed(3)} s for xterm.js idle (goal none measurable)`);
} finally {
  await browser.close();
  server.close();
}
