// The page's input queue, without a browser: pieces kept whole, a piece cut
// by the program's buffer, the bound, and a wait that timed out leaving no
// resolver behind to swallow the next key.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { InputQueue } from '../../web/src/input_queue.js';

const bytes = (text) => new TextEncoder().encode(text);
const text = (taken) => new TextDecoder().decode(taken.bytes);

test('pieces come out one at a time, each marked whole', () => {
  const q = new InputQueue();
  q.push(bytes('\x1b'));
  q.push(bytes('8'));
  assert.deepEqual([text(q.take(256)), q.take(256).whole], ['\x1b', true]);
  assert.deepEqual(q.take(256), { bytes: new Uint8Array(0), whole: false });
});

test('a piece longer than the buffer comes in parts, only the last one whole', () => {
  const q = new InputQueue();
  q.push(bytes('abcdefgh'));
  const parts = [q.take(3), q.take(3), q.take(3)];
  assert.deepEqual(parts.map(text), ['abc', 'def', 'gh']);
  assert.deepEqual(parts.map((p) => p.whole), [false, false, true]);
});

test('what does not fit the bound is dropped and said so', () => {
  const q = new InputQueue();
  assert.equal(q.push(new Uint8Array(65536)), true);
  assert.equal(q.push(bytes('x')), false);
  q.take(65536);
  assert.equal(q.push(bytes('x')), true);
});

test('a wait ends when input arrives, or at its timeout', async () => {
  const q = new InputQueue();
  const waited = q.wait(-1);
  q.push(bytes('a'));
  await waited;
  assert.equal(text(q.take(8)), 'a');
  const started = Date.now();
  await q.wait(30);
  assert.ok(Date.now() - started >= 25);
});

test('a wait that timed out leaves no waiter behind: the next wait sees the next key', async () => {
  const q = new InputQueue();
  await q.wait(5);
  let woke = false;
  const waited = q.wait(-1).then(() => {
    woke = true;
  });
  q.push(bytes('b'));
  await waited;
  assert.ok(woke);
  assert.equal(text(q.take(8)), 'b');
});
