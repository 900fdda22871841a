// Calls back once the terminal has parsed all the program wrote, without a
// write of its own. An empty write with a callback (the usual way to wait
// for the parser) waits in xterm.js's write buffer behind a timer, and the
// next key's echo queues behind it: a frame later on the screen.

export class OutputSettled {
  constructor(terminal) {
    this.terminal = terminal;
    this.unparsed = 0;
    this.waiting = [];
  }

  // The program's output.
  write(bytes) {
    this.unparsed += 1;
    this.terminal.write(bytes, () => {
      this.unparsed -= 1;
      if (this.unparsed === 0) this.settle();
    });
  }

  after(callback) {
    if (this.unparsed === 0) callback();
    else this.waiting.push(callback);
  }

  settle() {
    const waiting = this.waiting;
    this.waiting = [];
    for (const callback of waiting) callback();
  }
}
