// The worker that runs the NEC-2 engine off the page's thread. It loads the
// engine (nec2c.js and nec2c.wasm, beside this script) when it starts, which
// the page does only once the check is on; each message {id, deck} is one
// run, answered {id, status, output, messages}. The page ends the worker
// when a run takes too long, and starts a fresh one for the next.
import { runNec2c } from './nec_run.js';

self.importScripts('nec2c.js'); // the engine's loader: self.createNec2c
const compiled = compileEngine();
compiled.catch(() => {}); // said at the first run

async function compileEngine() {
  try {
    return await WebAssembly.compileStreaming(fetch('nec2c.wasm'));
  } catch {
    // A server that does not say application/wasm
    return WebAssembly.compile(await (await fetch('nec2c.wasm')).arrayBuffer());
  }
}

self.onmessage = async ({ data: { id, deck } }) => {
  try {
    self.postMessage({ id, ...(await runNec2c(self.createNec2c, await compiled, deck)) });
  } catch (error) {
    self.postMessage({ id, status: null, output: '', messages: `the engine failed: ${error?.message ?? error}` });
  }
};
