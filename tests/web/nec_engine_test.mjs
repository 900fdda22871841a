// The page's NEC-2 engine (nec2c's own WebAssembly module, as the site ships
// it) gives the native engine's digits: under node through the same run
// function the worker uses, and in Chromium through the site's worker.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';

import { deck, inputImpedances, nativeOutput, resonantCoil } from '../nec2c/engine_digits.mjs';
import { runNec2c } from '../../web/src/nec_run.js';
import { browserForTheseTests, siteDir } from './page_harness.mjs';

const session = browserForTheseTests();
const native = inputImpedances(nativeOutput());
const badDeck = 'GW 1 11 0 0 -1 0 0 1\nXX\nEN\n';

// Four significant digits of each impedance, and of the coil they give.
function assertNativeDigits(output) {
  const impedances = inputImpedances(output);
  assert.equal(impedances.length, native.length, output.slice(-2000));
  const digits = (rows) => rows.map((row) => row.map((v) => v.toPrecision(4)));
  assert.deepEqual(digits(impedances), digits(native));
  assert.equal(resonantCoil(impedances), resonantCoil(native));
}

test('the engine under node gives the native digits, and a rejected deck is a status', async () => {
  const createNec2c = createRequire(import.meta.url)(join(siteDir, 'nec2c.js'));
  const compiled = await WebAssembly.compile(readFileSync(join(siteDir, 'nec2c.wasm')));
  const good = await runNec2c(createNec2c, compiled, deck);
  assert.equal(good.status, 0, good.messages);
  assertNativeDigits(good.output);
  const bad = await runNec2c(createNec2c, compiled, badDeck);
  assert.notEqual(bad.status, 0);
  assert.match(bad.output, /ERROR/);
});

test('the site\'s worker gives the native digits, after a rejected deck too', async () => {
  const page = await session.browser.newPage();
  try {
    await page.goto(`${session.origin}/nec2c-README.txt`);
    const runs = await page.evaluate(async (decks) => {
      const worker = new Worker('nec-worker.js');
      const run = (deck, id) => new Promise((resolve) => {
        worker.onmessage = ({ data }) => resolve(data);
        worker.postMessage({ id, deck });
      });
      const results = [];
      for (const [i, deck] of decks.entries()) results.push(await run(deck, i));
      worker.terminate();
      return results;
    }, [badDeck, deck]);
    assert.notEqual(runs[0].status, 0);
    assert.equal(runs[1].status, 0, runs[1].messages);
    assertNativeDigits(runs[1].output);
  } finally {
    await page.close();
  }
});
