// What the engine tests compare: the digits nec2c prints for a deck, as the
// native engine (Debian's nec2c on PATH) gives them, and the resonant coil
// they imply. The deck typical_three_coils.nec is the typical entries
// (A=50 ft, B=10 ft, D=0.0641 in, F=7.15 MHz) at three coil reactances;
// the input impedance is a bilinear function of the reactance, so the
// three runs fix the coil at which it is real.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const deckFile = join(here, 'typical_three_coils.nec');
export const deck = readFileSync(deckFile, 'utf8');
const frequencyHz = 7.15e6;

// The deck's coil reactances, in its order of runs.
export const reactances = [...deck.matchAll(/^LD 4 2 1 1 0 (\S+) 0$/gm)].map((m) => Number(m[1]));

// [R, X] of the source segment in each table of input parameters (the
// Windows engine ends its lines with CR LF).
export function inputImpedances(output) {
  return [...output.replace(/\r\n/g, '\n').matchAll(/ANTENNA INPUT PARAMETERS.*\n.*\n.*\n(.*)\n/g)].map((m) => {
    const fields = m[1].trim().split(/\s+/).map(Number);
    return [fields[6], fields[7]];
  });
}

// The coil (uH, 4 significant digits) at which Z(X) = (aX + b) / (cX + 1),
// through the three runs, is real: the root of Im[(aX + b) conj(cX + 1)]
// nearest the runs.
export function resonantCoil(impedances) {
  const [a, b, c] = solveBilinear(reactances, impedances.map(([r, x]) => ({ re: r, im: x })));
  const q2 = a.im * c.re - a.re * c.im; // Im(a conj c)
  const q1 = a.im + (b.im * c.re - b.re * c.im);
  const q0 = b.im;
  const root = Math.sqrt(q1 * q1 - 4 * q2 * q0);
  const middle = reactances[1];
  const x = [(-q1 + root) / (2 * q2), (-q1 - root) / (2 * q2)]
    .sort((p, q) => Math.abs(p - middle) - Math.abs(q - middle))[0];
  return Number((x / (2 * Math.PI * frequencyHz) * 1e6).toPrecision(4));
}

// a X + b - c X Z = Z at each of the three points, by Cramer's rule.
function solveBilinear(xs, zs) {
  const rows = xs.map((x, i) => [{ re: x, im: 0 }, { re: 1, im: 0 }, mul({ re: -x, im: 0 }, zs[i])]);
  const minor = (m, i, j, k, l) => sub(mul(m[1][i], m[2][j]), mul(m[1][k], m[2][l]));
  const det = (m) => add(sub(mul(m[0][0], minor(m, 1, 2, 2, 1)), mul(m[0][1], minor(m, 0, 2, 2, 0))),
    mul(m[0][2], minor(m, 0, 1, 1, 0)));
  const whole = det(rows);
  return [0, 1, 2].map((k) => div(det(rows.map((row, i) => row.map((v, j) => (j === k ? zs[i] : v)))), whole));
}
const add = (p, q) => ({ re: p.re + q.re, im: p.im + q.im });
const sub = (p, q) => ({ re: p.re - q.re, im: p.im - q.im });
const mul = (p, q) => ({ re: p.re * q.re - p.im * q.im, im: p.re * q.im + p.im * q.re });
const div = (p, q) => {
  const n = q.re * q.re + q.im * q.im;
  return { re: (p.re * q.re + p.im * q.im) / n, im: (p.im * q.re - p.re * q.im) / n };
};

// The native engine's output for the deck.
export function nativeOutput() {
  const work = mkdtempSync(join(tmpdir(), 'dipcalc-nec-'));
  try {
    writeFileSync(join(work, 'deck.nec'), deck);
    execFileSync('nec2c', ['-i', join(work, 'deck.nec'), '-o', join(work, 'out.txt')], { stdio: 'ignore' });
    return readFileSync(join(work, 'out.txt'), 'utf8');
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}
