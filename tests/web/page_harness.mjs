// What the browser tests share: the built site served on 127.0.0.1, Debian's
// chromium driven headless by playwright-core, and the screen read from the
// xterm.js buffer (text and colours), never from pixels.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const repo = join(here, '..', '..');
const require = createRequire(join(repo, 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { serveSite } = await import(join(repo, 'web', 'serve.mjs'));
const { compareScreen, loadFixture, readCells } = await import('./screen_fixture.mjs');

export const siteDir = process.env.DIPCALC_SITE ?? join(repo, 'build', 'web');

// The browser: CHROMIUM if set, else chromium on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium found: install Debian\'s chromium or set CHROMIUM');
}

// Without these, Chromium reaches out to Google's hosts at every start.
export const quietFlags = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function startBrowser() {
  if (!existsSync(join(siteDir, 'index.html'))) throw new Error(`no site in ${siteDir}: run make web`);
  const server = await serveSite(siteDir, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: quietFlags });
  return {
    origin,
    browser,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// One browser for the tests of a file: started before the first, closed after
// the last. The object it returns holds the session once it has started.
export function browserForTheseTests() {
  const session = {};
  before(async () => {
    Object.assign(session, await startBrowser());
  });
  after(async () => {
    await session.close?.();
  });
  return session;
}

// A page with the calculator, its first screen drawn. Every request it makes
// is recorded in `requests`. `address` is what follows the origin's '/'
// (a query such as '?reader=1'); the other options are playwright's for a
// new page (a phone's touch screen, clipboard permissions).
export async function openCalculator(session, { width = 1024, height = 640, address = '', ...options } = {}) {
  const page = await session.browser.newPage({ viewport: { width, height }, ...options });
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(`${session.origin}/${address}`);
  const calc = new Calculator(page, requests);
  const until = Date.now() + 10000;
  while (!(await calc.atPrompt())) {
    if (Date.now() > until) throw new Error(`the first entry never came:\n${await calc.text()}`);
    await page.waitForTimeout(10);
  }
  return calc;
}

export class Calculator {
  constructor(page, requests) {
    this.page = page;
    this.requests = requests;
  }

  // The 25 rows of the terminal as text.
  rows(trimmed = true) {
    return this.page.evaluate((trim) => {
      const buffer = window.dipcalc.terminal.buffer.active;
      const out = [];
      for (let y = 0; y < window.dipcalc.terminal.rows; y++) {
        out.push(buffer.getLine(buffer.viewportY + y).translateToString(trim));
      }
      return out;
    }, trimmed);
  }

  async text() {
    return (await this.rows()).join('\n');
  }

  // The colours of a cell (row and column from 1) as '#rrggbb'; null for a default colour.
  cell(row, column) {
    return this.page.evaluate(
      ([y, x]) => {
        const buffer = window.dipcalc.terminal.buffer.active;
        const cell = buffer.getLine(buffer.viewportY + y - 1).getCell(x - 1);
        const hex = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;
        return {
          char: cell.getChars(),
          fg: cell.isFgRGB() ? hex(cell.getFgColor()) : null,
          bg: cell.isBgRGB() ? hex(cell.getBgColor()) : null,
        };
      },
      [row, column],
    );
  }

  cursor() {
    return this.page.evaluate(() => {
      const buffer = window.dipcalc.terminal.buffer.active;
      return { row: buffer.cursorY + 1, column: buffer.cursorX + 1 };
    });
  }

  status() {
    return this.page.evaluate(() => window.dipcalc.status);
  }

  async waitFor(predicate, what, timeoutMs = 10000) {
    const until = Date.now() + timeoutMs;
    let last = '';
    while (Date.now() < until) {
      last = await this.text();
      if (predicate(last)) return last;
      await this.page.waitForTimeout(20);
    }
    throw new Error(`timed out waiting for ${what}; the screen shows:\n${last}`);
  }

  waitForText(text, timeoutMs) {
    return this.waitFor((screen) => screen.includes(text), JSON.stringify(text), timeoutMs);
  }

  async waitForStatus(timeoutMs = 10000) {
    await this.page.waitForFunction(() => window.dipcalc.status !== null, null, { timeout: timeoutMs });
    return this.status();
  }

  // True when the program waits at an entry: the cursor right after a "? ".
  async atPrompt() {
    const { row, column } = await this.cursor();
    return (await this.rows(false))[row - 1].slice(0, column - 1).endsWith('? ');
  }

  // Types each answer and Enter, each once the program has asked for it.
  async answer(...lines) {
    for (const line of lines) {
      const before = await this.text();
      await this.page.keyboard.type(line);
      await this.page.keyboard.press('Enter');
      const until = Date.now() + 10000;
      while (!((await this.text()) !== before && (await this.atPrompt()))) {
        if (Date.now() > until) throw new Error(`no entry after ${JSON.stringify(line)}:\n${await this.text()}`);
        await this.page.waitForTimeout(10);
      }
    }
  }

  // Waits until the screen is the fixture's, every cell and its colours.
  async expectScreen(name, timeoutMs = 5000) {
    const fixture = loadFixture(name);
    const until = Date.now() + timeoutMs;
    for (;;) {
      const differences = compareScreen(fixture, await readCells(this.page));
      if (differences.length === 0) return;
      if (Date.now() > until) {
        throw new Error(`the page does not show ${name}:\n${differences.join('\n')}\n${await this.text()}`);
      }
      await this.page.waitForTimeout(20);
    }
  }

  async press(key) {
    await this.page.keyboard.press(key);
  }
}
