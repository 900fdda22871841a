// The numerics in the browser give the host's digits: the numeric self-check
// (tests/selfcheck: seeded cases of both formulas, the number reader, the
// extended operations and the digits of formatted numbers, folded into
// digests) run in the page, against the same program built for this machine.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { browserForTheseTests, siteDir } from './page_harness.mjs';

const repo = join(siteDir, '..', '..');
const inPage = join(siteDir, '..', 'web-wasm', 'selfcheck_in_page.js');
const onHost = join(repo, 'build', 'selfcheck', 'host', 'selfcheck');

const session = browserForTheseTests();

test('the self-check in the page gives the host digests', async () => {
  assert.ok(existsSync(onHost), `${onHost} is missing: make web-test builds it`);
  assert.ok(existsSync(inPage), `${inPage} is missing: make web builds it`);
  const host = (args) => execFileSync(onHost, args, { encoding: 'utf8', maxBuffer: 1 << 28 }).trimEnd().split('\n');
  const expected = host([]);
  const page = await session.browser.newPage();
  await page.goto(`${session.origin}/`);
  await page.addScriptTag({ path: inPage });
  const inBrowser = (args) => page.evaluate(
    (argv) => new Promise((done) => {
      const out = [];
      globalThis.createSelfcheck({
        arguments: argv,
        print: (line) => out.push(line),
        printErr: (line) => out.push(`stderr: ${line}`),
        onExit: (status) => done({ status, out }),
      });
    }),
    args,
  );
  const run = await inBrowser([]);
  assert.equal(run.status, 0);
  if (JSON.stringify(run.out) !== JSON.stringify(expected)) {
    // The first cases where the two differ, to start the search from.
    const hostCases = host(['--list']);
    const pageCases = (await inBrowser(['--list'])).out;
    const differing = hostCases.filter((line, i) => line !== pageCases[i]).slice(0, 4);
    assert.fail(`digests differ:\n  host ${expected.join('\n       ')}\n  page ${run.out.join('\n       ')}\n` +
      `first differing cases on the host:\n  ${differing.join('\n  ')}`);
  }
  assert.ok(expected.length >= 5, `the host printed ${expected}`);
  await page.close();
});
