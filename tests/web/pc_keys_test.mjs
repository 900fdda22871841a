// The PC keys the page reads from key events, without a browser: each as the
// kitty key report the key decoder gives its meaning.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { PcKeys, pcKeyReport } from '../../web/src/pc_keys.js';

const key = (k, more = {}) => ({ type: 'keydown', key: k, code: k, ctrlKey: false, altKey: false, shiftKey: false, preventDefault() {}, ...more });

const reports = [
  ['Pause', key('Pause'), '\x1b[57362u'],
  ['Ctrl+Pause (Break)', key('Pause', { ctrlKey: true }), '\x1b[57362;5u'],
  ['Cancel, Ctrl+Break as Windows reports it', key('Cancel', { code: 'Pause' }), '\x1b[57362;5u'],
  ['Alt+Pause', key('Pause', { altKey: true }), '\x1b[57362;3u'],
  ['Ctrl+Scroll Lock', key('ScrollLock', { ctrlKey: true }), '\x1b[57359;5u'],
  ['Ctrl+Num Lock', key('NumLock', { ctrlKey: true }), '\x1b[57360;5u'],
  ['Ctrl+PrtSc', key('PrintScreen', { ctrlKey: true }), '\x1b[57361;5u'],
  ['Shift+Ctrl+PrtSc', key('PrintScreen', { ctrlKey: true, shiftKey: true }), '\x1b[57361;6u'],
  ['a letter is not one of them', key('a', { code: 'KeyA' }), null],
  ['F1 is not one of them', key('F1'), null],
];

for (const [name, event, report] of reports) {
  test(`report of ${name}`, () => assert.equal(pcKeyReport(event), report));
}

test('Print Screen: a key-up counts only when no key-down came before it', () => {
  const sent = [];
  const keys = new PcKeys((r) => sent.push(r));
  const down = key('PrintScreen', { ctrlKey: true });
  const up = { ...down, type: 'keyup' };
  keys.handle(down);
  keys.handle(up); // the pair sends one report
  keys.handle(up); // a key-up alone (Windows) sends one
  assert.deepEqual(sent, ['\x1b[57361;5u', '\x1b[57361;5u']);
});

test('the key-ups of the other keys send nothing; other keys are left to the terminal', () => {
  const sent = [];
  const keys = new PcKeys((r) => sent.push(r));
  assert.equal(keys.handle({ ...key('Pause'), type: 'keyup' }), true);
  assert.equal(keys.handle(key('a', { code: 'KeyA' })), false);
  assert.deepEqual(sent, []);
});
