// The bytes waiting for the program: what xterm.js sends and the PC keys read
// from key events. The program takes them without waiting, or waits for them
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

  take(capacity) {
    const out = new Uint8Array(Math.min(capacity, this.size));
    let filled = 0;
    while (filled < out.length) {
      const chunk = this.chunks[0];
      const n = Math.min(chunk.length, out.length - filled);
      out.set(chunk.subarray(0, n), filled);
      filled += n;
      if (n === chunk.length) this.chunks.shift();
      else this.chunks[0] = chunk.subarray(n);
    }
    this.size -= filled;
    return out;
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
