// One run of the NEC-2 engine (nec2c, its own WebAssembly module built by
// tools/nec2c/build), synchronously: a fresh instance of the compiled module
// (the engine keeps its state in globals), the deck written to its
// in-memory files, its main run on it, its output file read back. Used by
// the engine's worker and by the tests under node.
export function runNec2c(createNec2c, compiledModule, deck) {
  const messages = [];
  const engine = {
    print: (line) => messages.push(line),
    printErr: (line) => messages.push(line),
    // The engine ends with exit(): the run's end, not the worker's.
    quit: (status, toThrow) => {
      throw toThrow;
    },
    // With the module compiled, the instance and the runtime are ready at once.
    instantiateWasm(imports, receive) {
      const instance = new WebAssembly.Instance(compiledModule, imports);
      receive(instance, compiledModule);
      return instance.exports;
    },
  };
  createNec2c(engine).catch(() => {}); // a failure shows as the missing callMain
  if (!engine.callMain) throw new Error('the engine did not start');
  engine.FS.writeFile('/deck.nec', deck);
  const status = engine.callMain(['-i', '/deck.nec', '-o', '/out.txt']);
  let output = '';
  try {
    output = engine.FS.readFile('/out.txt', { encoding: 'utf8' });
  } catch {
    // no output file: the status and the messages say why
  }
  return { status, output, messages: messages.join('\n') };
}
