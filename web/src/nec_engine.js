// The page's side of the NEC-2 engine: decks run in a worker
// (nec_worker.js), one after another, each within a time limit. Started at
// the first run, so that a page without the check never loads the engine.
// A run past its time ends the worker, and the next run starts a fresh one.
export class NecEngine {
  #workerUrl;
  #worker = null;
  #nextId = 1;
  #pending = new Map();

  constructor(workerUrl = 'nec-worker.js') {
    this.#workerUrl = workerUrl;
  }

  // {status, output, messages}: status is the engine's exit status, null when
  // it failed to run; {timedOut: true} past timeoutMs.
  run(deck, timeoutMs) {
    const worker = this.#start();
    const id = this.#nextId++;
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        this.#pending.delete(id);
        this.#fail('the engine was stopped: a run before took too long');
        resolve({ status: null, output: '', messages: 'the engine took too long', timedOut: true });
      }, timeoutMs);
      this.#pending.set(id, (result) => {
        clearTimeout(timer);
        resolve(result);
      });
      worker.postMessage({ id, deck });
    });
  }

  // Starts the worker (and so the engine's download and compile) ahead of the first run.
  warm() {
    this.#start();
  }

  // Ends the run under way, as when it takes too long.
  stop() {
    this.#fail('the engine was stopped');
  }

  #start() {
    if (this.#worker) return this.#worker;
    const worker = new Worker(this.#workerUrl);
    worker.onmessage = ({ data }) => {
      const done = this.#pending.get(data.id);
      this.#pending.delete(data.id);
      done?.(data);
    };
    // The engine could not be loaded (offline before it was cached, a broken file).
    worker.onerror = (event) => {
      event.preventDefault();
      this.#fail(`the engine could not be loaded${event.message ? ` (${event.message})` : ''}`);
    };
    this.#worker = worker;
    return worker;
  }

  #fail(messages) {
    const pending = [...this.#pending.values()];
    this.#stop();
    for (const done of pending) done({ status: null, output: '', messages });
  }

  #stop() {
    this.#worker?.terminate();
    this.#worker = null;
    this.#pending.clear();
  }
}
