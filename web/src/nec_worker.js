// The worker of the full-wave check, off the page's thread, started only once
// the check is on: nec2c's WebAssembly module (nec2c.js, nec2c.wasm) and the
// check's own (dipcalc-check.js, .wasm: the room and the dipole screen's
// row), which runs the engine synchronously through Module.runNec. Each
// message is answered with its id:
//   {deck}              a run of the engine: {status, output, messages}
//   {row, budgetMs}     the dipole screen's row for the dipole: {row}
//   {panel, budgetMs}   the panel's check: {report, svg, plotText}
// or {error} when the modules could not be loaded. The page ends the
// worker when it takes too long, and starts a fresh one. The panel's plot
// sweeps two decks side by side: one here, one in a worker of this same
// script (named 'beside') that the panel's worker (named 'panel') starts
// beside it at once, so that its engine has loaded by the first sweep
// (ended with it).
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

// Each module compiled once; one that could not be fetched or compiled is
// said at the message that wanted it and fetched again at the next (the
// network may be back).
const compiled = new Map();
function compiledModule(file) {
  if (!compiled.has(file)) {
    const module = compile(file);
    module.catch(() => compiled.delete(file));
    compiled.set(file, module);
  }
  return compiled.get(file);
}
const engineModule = () => compiledModule('nec2c.wasm');
const checkModule = () => compiledModule('dipcalc-check.wasm');
engineModule(); // both download and compile while the user types
if (self.name !== 'beside') checkModule(); // the worker beside runs decks alone

// NecReply's statuses, as the check's module reads them.
const replyOk = 0;
const replyFailed = 2;

// A run's result as the check's module reads it: {state, text}.
function reply(run) {
  if (run.status !== 0) return { state: replyFailed, text: `nec2c ended with status ${run.status}` };
  return run.output === '' ? { state: replyFailed, text: 'nec2c wrote nothing' } : { state: replyOk, text: run.output };
}

function engineReply(compiled, deck) {
  try {
    return reply(runNec2c(self.createNec2c, compiled, deck));
  } catch (error) {
    return { state: replyFailed, text: `nec2c failed: ${error?.message ?? error}` };
  }
}

// The worker beside this one for the panel's second sweep deck, asked
// only once it says its engine has loaded (a download that stalls there
// is not waited for). Where a worker cannot start one, or it is not ready,
// the deck runs here after the first. One that fails (its script could
// not be loaded) is this worker's to deal with: its error goes no further
// (the page would take it for this worker's own and end it), it is
// ended, and the next panel starts another.
let beside = null;
function besideWorker() {
  if (beside || typeof Worker === 'undefined' || self.necSweepBeside) return;
  let started;
  try {
    started = { worker: new Worker(self.location.href, { name: 'beside' }), asked: new Map(), next: 0, ready: false };
  } catch {
    return;
  }
  const drop = () => {
    started.worker.terminate();
    if (beside === started) beside = null;
    for (const answer of started.asked.values()) answer(null);
    started.asked.clear();
  };
  started.worker.onmessage = ({ data }) => {
    if (data.ready !== undefined) {
      if (data.ready) started.ready = true;
      else drop();
      return;
    }
    started.asked.get(data.id)?.(data);
    started.asked.delete(data.id);
  };
  started.worker.onerror = (event) => {
    event.preventDefault();
    drop();
  };
  beside = started;
}

if (self.name === 'panel') besideWorker();
if (self.name === 'beside') engineModule().then(() => self.postMessage({ ready: true }), () => self.postMessage({ ready: false }));

async function besideReply(deck) {
  const run = self.necSweepBeside ? await self.necSweepBeside(deck) // the bench's stand-in
    : beside?.ready ? await new Promise((answer) => {
      const id = beside.next++;
      beside.asked.set(id, answer);
      beside.worker.postMessage({ id, deck });
    }) : null;
  // Not run there (no worker beside, its engine not loaded yet, or not at all): here.
  return run && run.error === undefined ? reply(run) : engineReply(await engineModule(), deck);
}

let check = null;
async function theCheck() {
  if (check) return check;
  const [engine, checkCompiled] = await Promise.all([engineModule(), checkModule()]);
  const module = {
    runNec: (deck) => engineReply(engine, deck),
    instantiateWasm(imports, receive) {
      const instance = new WebAssembly.Instance(checkCompiled, imports);
      receive(instance, checkCompiled);
      return instance.exports;
    },
  };
  await self.createDipcalcCheck(module);
  check = module;
  return check;
}

async function answer(message) {
  if (message.deck !== undefined) return runNec2c(self.createNec2c, await engineModule(), message.deck);
  let c;
  try {
    c = await theCheck();
  } catch (error) {
    return { error: `the engine could not be loaded (${error?.message ?? error})` };
  }
  const d = message.row ?? message.panel;
  if (message.row) return { row: c.UTF8ToString(c._dipcalc_check_row(d.A, d.B, d.D, d.F, d.L, message.budgetMs)) };
  besideWorker();
  const decks = c._dipcalc_check_panel(d.A, d.B, d.D, d.F, d.L, message.budgetMs);
  if (decks > 0) {
    const texts = Array.from({ length: decks }, (_, i) => c.UTF8ToString(c._dipcalc_sweep_deck(i)));
    const engine = await engineModule();
    const second = besideReply(texts[1]);
    const first = engineReply(engine, texts[0]);
    c.sweepReplies = [first, await second, ...texts.slice(2).map((deck) => engineReply(engine, deck))];
    c._dipcalc_finish_panel();
    c.sweepReplies = null;
  }
  const part = (n) => c.UTF8ToString(c._dipcalc_panel_part(n));
  return { report: part(0), svg: part(1), plotText: part(2) };
}

// One message after another: the check's module keeps a panel's figures
// while its sweep runs beside it, which a second panel would replace.
let answered = Promise.resolve();
self.onmessage = ({ data }) => {
  answered = answered.then(async () => {
    let reply;
    try {
      reply = await answer(data);
    } catch (error) {
      reply = { error: `the check failed (${error?.message ?? error})` };
    }
    self.postMessage({ id: data.id, ...reply });
  });
};
