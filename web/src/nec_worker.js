// The worker of the full-wave check, off the page's thread, started only once
// the check is on: nec2c's WebAssembly module (nec2c.js, nec2c.wasm) and the
// check's own (dipcalc-check.js, .wasm: the room and the dipole screen's
// row), which runs the engine synchronously through Module.runNec. Each
// message is answered with its id:
//   {deck}              a run of the engine: {status, output, messages}
//   {row, budgetMs}     the dipole screen's row for the dipole: {row}
//   {panel, budgetMs}   the panel's check: {report, svg, plotText}
// or {error} when the modules could not be loaded. The page ends the
// worker when it takes too long, and starts a fresh one.
import { runNec2c } from './nec_run.js';

self.importScripts('nec2c.js', 'dipcalc-check.js'); // self.createNec2c, self.createDipcalcCheck

async function compile(file) {
  try {
    return await WebAssembly.compileStreaming(fetch(file));
  } catch {
    // A server that does not say application/wasm
    return WebAssembly.compile(await (await fetch(file)).arrayBuffer());
  }
}

const engineModule = compile('nec2c.wasm');
const checkModule = compile('dipcalc-check.wasm');
engineModule.catch(() => {}); // said at the first message
checkModule.catch(() => {});

// NecReply's statuses, as the check's module reads them.
const replyOk = 0;
const replyFailed = 2;

function engineReply(compiled, deck) {
  try {
    const run = runNec2c(self.createNec2c, compiled, deck);
    if (run.status !== 0) return { state: replyFailed, text: `nec2c ended with status ${run.status}` };
    return run.output === '' ? { state: replyFailed, text: 'nec2c wrote nothing' } : { state: replyOk, text: run.output };
  } catch (error) {
    return { state: replyFailed, text: `nec2c failed: ${error?.message ?? error}` };
  }
}

let check = null;
async function theCheck() {
  if (check) return check;
  const [engine, compiled] = await Promise.all([engineModule, checkModule]);
  const module = {
    runNec: (deck) => engineReply(engine, deck),
    instantiateWasm(imports, receive) {
      const instance = new WebAssembly.Instance(compiled, imports);
      receive(instance, compiled);
      return instance.exports;
    },
  };
  await self.createDipcalcCheck(module);
  check = module;
  return check;
}

async function answer(message) {
  if (message.deck !== undefined) return runNec2c(self.createNec2c, await engineModule, message.deck);
  let c;
  try {
    c = await theCheck();
  } catch (error) {
    return { error: `the engine could not be loaded (${error?.message ?? error})` };
  }
  const d = message.row ?? message.panel;
  if (message.row) return { row: c.UTF8ToString(c._dipcalc_check_row(d.A, d.B, d.D, d.F, d.L, message.budgetMs)) };
  c._dipcalc_check_panel(d.A, d.B, d.D, d.F, d.L, message.budgetMs);
  const part = (n) => c.UTF8ToString(c._dipcalc_panel_part(n));
  return { report: part(0), svg: part(1), plotText: part(2) };
}

self.onmessage = async ({ data }) => {
  let reply;
  try {
    reply = await answer(data);
  } catch (error) {
    reply = { error: `the check failed (${error?.message ?? error})` };
  }
  self.postMessage({ id: data.id, ...reply });
};
