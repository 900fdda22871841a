// One run of the NEC-2 engine (nec2c, its own WebAssembly module built by
// tools/nec2c/build): the deck written to the instance's in-memory files,
// the engine's main run on it, its output file read back. A fresh instance
// for every run, since the engine keeps its state in globals; the module is
// compiled once by the caller. Used by the page's engine worker and by the
// tests under node.
export async function runNec2c(createNec2c, compiledModule, deck) {
  const messages = [];
  const engine = await createNec2c({
    print: (line) => messages.push(line),
    printErr: (line) => messages.push(line),
    // The engine ends with exit(): the run's end, not the worker's.
    quit: (status, toThrow) => {
      throw toThrow;
    },
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiledModule, imports).then((instance) => receive(instance, compiledModule));
      return {};
    },
  });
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
