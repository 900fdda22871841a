// Writes the static site: node web/build-site.mjs <wasm build dir> <site dir> <engine dir>
// index.html and its help page, the page script and style bundled by esbuild (xterm.js
// included, with source maps), the program's ES module and WebAssembly as
// emscripten wrote them, the full-wave check's module and NEC-2 engine
// (nec2c's own WebAssembly module, tools/nec2c/build, with its README and
// licence) and the worker that runs them, the screen's font (DejaVu Sans Mono cut to the code
// page 437 glyphs, so every glyph shows the same on every machine), the app's
// manifest, icons and service worker, and a .gz and .br beside every file
// that compresses, for servers that send those.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { build } from 'esbuild';

import { appIconPng } from './app_icon.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [wasmDir, siteDir, engineDir] = process.argv.slice(2);
if (!wasmDir || !siteDir || !engineDir) {
  console.error('usage: node build-site.mjs <wasm build dir> <site dir> <engine dir>');
  process.exit(2);
}
rmSync(siteDir, { recursive: true, force: true }); // no file of an older build stays behind
mkdirSync(siteDir, { recursive: true });

await build({
  entryPoints: { page: join(here, 'src/page.js') },
  bundle: true,
  minify: true,
  sourcemap: true,
  format: 'iife',
  target: 'es2020',
  external: ['./dipcalc.js'],
  outdir: siteDir,
  logLevel: 'warning',
});
// A classic worker, which loads the engine's loader with importScripts.
await build({
  entryPoints: { 'nec-worker': join(here, 'src/nec_worker.js') },
  bundle: true,
  minify: true,
  sourcemap: true,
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
  sourcemap: true,
  outdir: siteDir,
  logLevel: 'warning',
});
for (const page of ['index.html', 'help.html']) copyFileSync(join(here, page), join(siteDir, page));
cutFont();
for (const file of ['dipcalc.js', 'dipcalc.wasm', 'dipcalc-check.js', 'dipcalc-check.wasm']) {
  copyFileSync(join(wasmDir, file), join(siteDir, file));
}
for (const file of ['nec2c.js', 'nec2c.wasm', 'nec2c-README.txt', 'nec2c-COPYING.txt']) {
  copyFileSync(join(engineDir, file), join(siteDir, file));
}
for (const size of [192, 512]) writeFileSync(join(siteDir, `icon-${size}.png`), appIconPng(size));
writeFileSync(join(siteDir, 'manifest.webmanifest'), JSON.stringify(manifest(), null, 2));
writeServiceWorker();
compressAll();

// The glyphs come from the program's own table (cp437_glyphs, built beside it).
function cutFont() {
  const font = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf';
  const python = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  const glyphs = JSON.parse(execFileSync('node', [join(wasmDir, 'cp437_glyphs.js')], { encoding: 'utf8' }));
  writeFileSync(join(wasmDir, 'cp437-glyphs.json'), JSON.stringify(glyphs));
  execFileSync(python, [join(here, 'cut_font.py'), font, join(siteDir, 'cp437.woff2'), ...glyphs.map(String)],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  copyFileSync('/usr/share/doc/fonts-dejavu-core/copyright', join(siteDir, 'cp437-font-license.txt'));
}

function manifest() {
  return {
    name: 'dipcalc: loaded half-wave dipole calculator',
    short_name: 'dipcalc',
    description: 'The loading coils of a shortened half-wave dipole, on an 80x25 text screen.',
    start_url: './',
    scope: './',
    display: 'standalone',
    background_color: '#000000',
    theme_color: '#0000aa',
    // The drawing keeps to the middle 80%, so the large icon may be masked too.
    icons: [[192, 'any'], [512, 'any'], [512, 'maskable']].map(([size, purpose]) => ({
      src: `icon-${size}.png`, sizes: `${size}x${size}`, type: 'image/png', purpose,
    })),
  };
}

// The worker's version is the digest of the files it caches.
function writeServiceWorker() {
  const files = readdirSync(siteDir).filter((name) => !name.endsWith('.map')).sort();
  const digest = createHash('sha256');
  for (const name of files) digest.update(name).update(readFileSync(join(siteDir, name)));
  const worker = readFileSync(join(here, 'src/service_worker.js'), 'utf8')
    .replace('@VERSION@', digest.digest('hex').slice(0, 16))
    .replace('@FILES@', ['./', ...files.filter((name) => name !== 'index.html')].join(' '));
  writeFileSync(join(siteDir, 'sw.js'), worker);
}

function compressAll() {
  const compressible = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest', '.txt', '.map']);
  for (const name of readdirSync(siteDir)) {
    if (!compressible.has(extname(name))) continue;
    const body = readFileSync(join(siteDir, name));
    writeFileSync(join(siteDir, `${name}.gz`), gzipSync(body, { level: 9 }));
    writeFileSync(join(siteDir, `${name}.br`), brotliCompressSync(body, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length },
    }));
  }
}
