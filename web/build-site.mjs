// Writes the static site: node web/build-site.mjs <wasm build dir> <site dir>
// index.html, the page script and style bundled by esbuild (xterm.js
// included), and the program's loader and WebAssembly as emscripten wrote them.
import { copyFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { build } from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const [wasmDir, siteDir] = process.argv.slice(2);
if (!wasmDir || !siteDir) {
  console.error('usage: node build-site.mjs <wasm build dir> <site dir>');
  process.exit(2);
}
mkdirSync(siteDir, { recursive: true });

await build({
  entryPoints: { page: join(here, 'src/page.js') },
  bundle: true,
  minify: true,
  format: 'iife',
  target: 'es2020',
  outdir: siteDir,
  logLevel: 'warning',
});
await build({
  entryPoints: { page: join(here, 'src/page.css') },
  bundle: true,
  minify: true,
  outdir: siteDir,
  logLevel: 'warning',
});
copyFileSync(join(here, 'index.html'), join(siteDir, 'index.html'));
for (const file of ['dipcalc.js', 'dipcalc.wasm']) copyFileSync(join(wasmDir, file), join(siteDir, file));
