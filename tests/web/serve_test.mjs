// The site's server sends the build's precompressed files with
// Content-Encoding where the browser takes them, and the file as it is
// where it does not.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { siteDir } from './page_harness.mjs';

const { serveSite } = await import('../../web/serve.mjs');
let server;
before(async () => { server = await serveSite(siteDir, 0); });
after(() => new Promise((done) => server.close(done)));

function get(path, headers) {
  return new Promise((done, fail) => {
    request({ host: '127.0.0.1', port: server.address().port, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', fail).end();
  });
}

const decode = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };

const encodings = [
  { accept: 'gzip, deflate, br', sent: 'br' },
  { accept: 'gzip', sent: 'gzip' },
  { accept: 'br;q=0, gzip', sent: 'gzip' },
  { accept: '', sent: undefined },
];

for (const file of ['dipcalc.wasm', 'page.js', 'index.html']) {
  for (const e of encodings) {
    test(`${file} for Accept-Encoding "${e.accept}" goes as ${e.sent ?? 'it is'}`, async () => {
      const response = await get(`/${file === 'index.html' ? '' : file}`, { 'accept-encoding': e.accept });
      assert.equal(response.status, 200);
      assert.equal(response.headers['content-encoding'], e.sent);
      assert.equal(response.headers.vary, 'accept-encoding');
      assert.ok(decode[e.sent](response.body).equals(readFileSync(join(siteDir, file))));
      if (e.sent) assert.ok(response.body.length < readFileSync(join(siteDir, file)).length / 2);
    });
  }
}

test('a file already compressed (the font) goes as it is; a revalidation costs no body', async () => {
  const font = await get('/cp437.woff2', { 'accept-encoding': 'br' });
  assert.equal(font.headers['content-encoding'], undefined);
  const again = await get('/cp437.woff2', { 'if-none-match': font.headers.etag, 'accept-encoding': 'br' });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
});
