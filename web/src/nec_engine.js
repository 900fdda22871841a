// The page's side of the full-wave check's worker (nec_worker.js): messages
// answered one after another, each within a time limit. Started at the
// first message, or by warm(), so that a page without the check never
// loads the engine. A message past its time ends the worker, and the next
// starts a fresh one.
export class NecEngine {
  #workerUrl;
  #name;
  #worker = null;
  #nextId = 1;
  #pending = new Map();

  // `name`: the worker's (self.name there), which tells it its part.
  constructor(workerUrl = 'nec-worker.js', name = '') {
    this.#workerUrl = workerUrl;
    this.#name = name;
  }

  // The worker's answer; {timedOut: true} past timeoutMs, {error} when the
  // worker failed, {error, stopped: true} when stop() ended it.
  ask(message, timeoutMs) {
    const worker = this.#start();
    const id = this.#nextId++;
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        this.#pending.delete(id);
        this.#fail('the engine was stopped: a run before took too long');
        resolve({ timedOut: true, error: 'the engine took too long' });
      }, timeoutMs);
      this.#pending.set(id, (answer) => {
        clearTimeout(timer);
        resolve(answer);
      });
      worker.postMessage({ ...message, id });
    });
  }

  // Starts the worker (and so the engine's download and compile) ahead of the first message.
  warm() {
    this.#start();
  }

  // Ends what runs, as when it takes too long.
  stop() {
    this.#fail('the engine was stopped', { stopped: true });
  }

  #start() {
    if (this.#worker) return this.#worker;
    const worker = new Worker(this.#workerUrl, { name: this.#name });
    worker.onmessage = ({ data }) => {
      const done = this.#pending.get(data.id);
      this.#pending.delete(data.id);
      done?.(data);
    };
    // The worker's script could not be loaded (offline before it was cached, a broken file).
    worker.onerror = (event) => {
      event.preventDefault();
      this.#fail(`the engine could not be loaded${event.message ? ` (${event.message})` : ''}`);
    };
    this.#worker = worker;
    return worker;
  }

  #fail(error, how = {}) {
    const pending = [...this.#pending.values()];
    this.#worker?.terminate();
    this.#worker = null;
    this.#pending.clear();
    for (const done of pending) done({ error, ...how });
  }
}
