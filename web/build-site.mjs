// Writes the static site: node web/build-site.mjs <wasm build dir> <site dir>
// index.html, the page script and style bundled by esbuild (xterm.js
// included), the program's loader and WebAssembly as emscripten wrote them,
// and the screen's font: DejaVu Sans Mono cut to the code page 437 glyphs,
// so every glyph of the screen shows the same on every machine.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, writeFileSync } from 'node:fs';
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
  external: ['*.woff2'],
  minify: true,
  outdir: siteDir,
  logLevel: 'warning',
});
copyFileSync(join(here, 'index.html'), join(siteDir, 'index.html'));
cutFont();
for (const file of ['dipcalc.js', 'dipcalc.wasm']) copyFileSync(join(wasmDir, file), join(siteDir, file));

// The glyphs come from the program's own table (cp437_glyphs, built beside it).
function cutFont() {
  const font = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf';
  const python = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  const glyphs = JSON.parse(execFileSync('node', [join(wasmDir, 'cp437_glyphs.js')], { encoding: 'utf8' }));
  writeFileSync(join(wasmDir, 'cp437-glyphs.json'), JSON.stringify(glyphs));
  const unicodes = [...new Set(glyphs)].map((c) => `U+${c.toString(16).padStart(4, '0')}`).join(',');
  const output = join(siteDir, 'cp437.woff2');
  execFileSync(python, ['-m', 'fontTools.subset', font, `--unicodes=${unicodes}`, '--flavor=woff2',
    "--layout-features=", `--output-file=${output}`], { stdio: ['ignore', 'ignore', 'pipe'] });
  // The cut must hold every glyph, or the browser would draw some from another font.
  const check = `import sys
from fontTools.ttLib import TTFont
cmap = TTFont(sys.argv[1]).getBestCmap()
missing = [c for c in map(int, sys.argv[2].split(",")) if c not in cmap]
sys.exit("the font lacks " + " ".join("U+%04X" % c for c in missing) if missing else 0)`;
  execFileSync(python, ['-c', check, output, glyphs.join(',')], { stdio: 'inherit' });
  copyFileSync('/usr/share/doc/fonts-dejavu-core/copyright', join(siteDir, 'cp437-font-license.txt'));
}
