// nec2c.exe, the Windows build of the NEC-2 engine (tools/nec2c/build), under
// wine64 gives the native engine's digits, and the release zip carries it
// beside dipcalc.exe with its README and licence.
//   NEC2C_EXE=build/nec2c/windows/nec2c.exe node --test tests/windows/nec2c_exe_test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { deck, inputImpedances, nativeOutput, resonantCoil } from '../nec2c/engine_digits.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const exe = resolve(process.env.NEC2C_EXE ?? join(repo, 'build', 'nec2c', 'windows', 'nec2c.exe'));
const wine = join(repo, 'tests', 'windows', 'wine');

function inTempDir(use) {
  const dir = mkdtempSync(join(tmpdir(), 'dipcalc-nec2c-exe-'));
  try {
    return use(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The engine's exit status and output file for a deck, run in a folder of its
// own (wine gives the program the folder as its current one).
function runUnderWine(text) {
  return inTempDir((dir) => {
    writeFileSync(join(dir, 'deck.nec'), text);
    const run = spawnSync(wine, [exe, '-i', 'deck.nec', '-o', 'out.txt'], { cwd: dir, encoding: 'utf8', timeout: 120000 });
    let output = '';
    try {
      output = readFileSync(join(dir, 'out.txt'), 'utf8');
    } catch {
      // none: the status says why
    }
    return { status: run.status, output, stderr: run.stderr };
  });
}

test('nec2c.exe under wine gives the native digits and the native coil', () => {
  const run = runUnderWine(deck);
  assert.equal(run.status, 0, run.stderr);
  const native = inputImpedances(nativeOutput());
  const impedances = inputImpedances(run.output);
  const digits = (rows) => rows.map((row) => row.map((v) => v.toPrecision(4)));
  assert.equal(impedances.length, 3, run.output.slice(-2000));
  assert.deepEqual(digits(impedances), digits(native));
  assert.equal(resonantCoil(impedances), resonantCoil(native));
});

test('nec2c.exe exits non-zero on a deck it rejects', () => {
  const run = runUnderWine('GW 1 11 0 0 -1 0 0 1\nXX\nEN\n');
  assert.notEqual(run.status, 0);
  assert.match(run.output, /ERROR/);
});

test('the release zip holds nec2c.exe beside dipcalc.exe, with its README and licence', () => {
  inTempDir((dir) => {
    writeFileSync(join(dir, 'dipcalc.exe'), 'MZ');
    const zip = execFileSync(join(repo, 'packaging', 'windows', 'build-zip'), [dir, '0.0.0', dirname(exe)],
      { encoding: 'utf8' }).trim();
    const listing = execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).split('\n');
    for (const name of ['dipcalc.exe', 'nec2c.exe', 'nec2c-README.txt', 'nec2c-COPYING.txt']) {
      assert.ok(listing.includes(`dipcalc-0.0.0-windows-x86_64/${name}`), `${name} in ${listing.join(' ')}`);
    }
    const engine = execFileSync('unzip', ['-p', zip, 'dipcalc-0.0.0-windows-x86_64/nec2c.exe']);
    assert.ok(engine.equals(readFileSync(exe)), 'nec2c.exe in the zip is the built one');
  });
});
