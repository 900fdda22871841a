// The bytes waiting for the program, piece by piece as they came: what
// xterm.js sends for each key or paste, and the PC keys read from key events. The program takes them without waiting, or waits for them
// with an awaited promise (no polling). One waiter at a time: a wait that
// ends by its timeout leaves no resolver behind to swallow later input.

const queueLimit = 65536; // bytes; what does not fit is dropped

export class InputQueue {
  constructor() {
    this.chunks = [];
    this.size = 0;
    this.waiter = null;
  }

  // Returns false when the bytes did not fit and were dropped.
  push(bytes) {
    if (bytes.length === 0) return true;
    if (this.size + bytes.length > queueLimit) return false;
    this.chunks.push(bytes);
    this.size += bytes.length;
    this.wake();
    return true;
  }

  // Up to `capacity` bytes of the oldest piece of input; `whole` when they
  // end it. A piece is what one key or one paste sent, so an incomplete
  // sequence at its end (a lone Esc) is complete as it stands.
  take(capacity) {
    if (this.chunks.length === 0) return { bytes: new Uint8Array(0), whole: false };
    const chunk = this.chunks[0];
    const bytes = chunk.subarray(0, Math.min(capacity, chunk.length));
    if (bytes.length === chunk.length) this.chunks.shift();
    else this.chunks[0] = chunk.subarray(bytes.length);
    this.size -= bytes.length;
    return { bytes, whole: bytes.length === chunk.length };
  }

  // Resolves when bytes are waiting or, for a timeout of 0 or more, after
  // that many milliseconds.
  wait(timeoutMs) {
    if (this.size > 0) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      const done = () => {
        if (timer !== null) clearTimeout(timer);
        if (this.waiter === done) this.waiter = null;
        resolve();
      };
      this.waiter = done;
      if (timeoutMs >= 0) timer = setTimeout(done, timeoutMs);
    });
  }

  wake() {
    if (this.waiter) this.waiter();
  }
}
