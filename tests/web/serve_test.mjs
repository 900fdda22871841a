// The site's server sends the build's precompressed files with
// Content-Encoding where the browser takes them, and the file as it is
// where it does not; no request, however malformed, ends it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { connect } from 'node:net';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { siteDir } from './page_harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));

const { serveSite } = await import('../../web/serve.mjs');
let server;
before(async () => { server = await serveSite(siteDir, 0); });
after(() => new Promise((done) => server.close(done)));

function get(path, headers, on = server) {
  return new Promise((done, fail) => {
    request({ host: '127.0.0.1', port: on.address().port, path, headers }, (response) => {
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

// The server as `make serve-web` runs it, in a process of its own: a request
// that threw inside it would end that process.
async function startServerProcess() {
  const child = spawn(process.execPath, [join(here, '..', '..', 'web', 'serve.mjs'), siteDir, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((done) => child.once('exit', (code, signal) => done({ code, signal })));
  let said = '';
  const port = await new Promise((done, fail) => {
    child.stdout.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) done(Number(found[1]));
    });
    exited.then((how) => fail(new Error(`the server ended before it listened: ${JSON.stringify(how)}`)));
  });
  return { child, port, exited };
}

// Sends the bytes as they are on a connection of their own; the status of
// the answer, or null when the server closed without one. A request cut
// short is ended by closing the sending side (which loses the answer of a
// whole one, so that waits a moment first). Bounded in time.
function rawRequest(port, bytes) {
  return new Promise((done) => {
    const socket = connect(port, '127.0.0.1');
    let reply = '';
    const finish = () => {
      socket.destroy();
      const status = reply.match(/^HTTP\/1\.[01] (\d{3})/);
      done(status ? Number(status[1]) : null);
    };
    socket.setTimeout(3000, finish);
    socket.on('data', (chunk) => {
      reply += chunk.toString('latin1');
      if (/^HTTP\/1\.[01] \d{3}/.test(reply)) finish();
    });
    socket.on('error', finish);
    socket.on('close', finish);
    socket.write(bytes);
    setTimeout(() => socket.end(), 200).unref();
  });
}

const target = (path) => `GET ${path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;

const requestCases = [
  { name: 'two slashes', bytes: target('//'), status: 200 },
  { name: 'a cut %-escape', bytes: target('/%E0%A4%A'), status: 400 },
  { name: 'a %-escape that is not UTF-8', bytes: target('/%FF%FE'), status: 400 },
  { name: 'a NUL', bytes: target('/index.html%00.png'), status: 400 },
  { name: 'a target without its slash', bytes: target('index.html'), status: 400 },
  { name: 'the asterisk form', bytes: target('*'), status: 400 },
  { name: 'an absolute URL', bytes: target('http://127.0.0.1/page.js'), status: 200 },
  { name: 'an absolute URL without a host', bytes: target('http:///'), status: 400 },
  { name: 'a way out of the site', bytes: target('/../../../../etc/passwd'), status: 404 },
  { name: 'an escaped way out', bytes: target('/%2e%2e/%2e%2e/etc/passwd'), status: 404 },
  { name: 'a file taken for a folder', bytes: target('/page.js/'), status: 404 },
  { name: 'a name too long for the system', bytes: target(`/${'a'.repeat(5000)}`), status: 404 },
  { name: 'no HTTP at all', bytes: 'hello\r\n\r\n', status: 400 },
  { name: 'a bad header line', bytes: 'GET / HTTP/1.1\r\nno colon here\r\n\r\n', status: 400 },
];

// Random requests from a seeded generator: printable junk, raw bytes,
// broken escapes, cut requests.
function randomRequests(count, seed) {
  let state = seed;
  const next = (n) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 8) % n;
  };
  const pieces = ['/', '//', '%', '%E0', '%A4%', '%00', '..', '?', '#', ' ', '\t', '\\', '\u00e9', 'index.html', 'sw.js', '%2F'];
  const out = [];
  for (let i = 0; i < count; i++) {
    const kind = next(4);
    if (kind === 0) {
      let path = next(8) === 0 ? '' : '/';
      for (let j = next(12); j >= 0; j--) path += pieces[next(pieces.length)];
      out.push(target(path));
    } else if (kind === 1) {
      out.push(Buffer.from(Array.from({ length: 1 + next(200) }, () => next(256))));
    } else if (kind === 2) {
      const methods = ['GET', 'HEAD', 'POST', 'PUT', 'DELETE', 'OPTIONS', 'G\x00T', ''];
      out.push(`${methods[next(methods.length)]} /${'%'.repeat(next(4))}${next(1000)} HTTP/1.${next(3)}\r\n\r\n`);
    } else {
      out.push(target(`/${pieces[next(pieces.length)]}`).slice(0, next(40)));
    }
  }
  return out;
}

test('a malformed request gets 400, a missing file 404; no request ends the server', async () => {
  const server = await startServerProcess();
  try {
    for (const r of requestCases) {
      assert.equal(await rawRequest(server.port, r.bytes), r.status, r.name);
    }
    const junk = randomRequests(300, 2027);
    for (let i = 0; i < junk.length; i += 50) {
      const statuses = await Promise.all(junk.slice(i, i + 50).map((bytes) => rawRequest(server.port, bytes)));
      for (const status of statuses) assert.ok(status === null || status < 500, `status ${status}`);
    }
    assert.equal(server.child.exitCode, null, 'the server has ended');
    assert.equal(await rawRequest(server.port, target('/index.html')), 200);
  } finally {
    server.child.kill();
    await server.exited;
  }
});

// A site folder with links in it: a link that stays inside is the file it
// names; one that leads out (a file, a folder, a precompressed twin) is
// not there. The folder itself may be reached through a link.
test('a link inside the site that leads out of it is not followed', async () => {
  const top = mkdtempSync(join(tmpdir(), 'dipcalc-serve-'));
  const site = join(top, 'site');
  const outside = join(top, 'outside');
  mkdirSync(site);
  mkdirSync(outside);
  writeFileSync(join(outside, 'secret.txt'), 'secret\n');
  writeFileSync(join(site, 'index.html'), 'the page\n');
  writeFileSync(join(site, 'page.js'), 'page\n');
  symlinkSync(join(site, 'index.html'), join(site, 'again.html'));
  symlinkSync(join(outside, 'secret.txt'), join(site, 'secret.txt'));
  symlinkSync('../outside', join(site, 'out'));
  symlinkSync(join(outside, 'secret.txt'), join(site, 'page.js.gz'));
  symlinkSync(site, join(top, 'site-link'));
  const linked = await serveSite(join(top, 'site-link'), 0);
  try {
    const cases = [
      { path: '/again.html', status: 200, body: 'the page\n' },
      { path: '/', status: 200, body: 'the page\n' },
      { path: '/secret.txt', status: 404 },
      { path: '/out/secret.txt', status: 404 },
      { path: '/%6Fut/secret.txt', status: 404 },
      { path: '/page.js', headers: { 'accept-encoding': 'gzip' }, status: 200, body: 'page\n' },
    ];
    for (const c of cases) {
      const response = await get(c.path, c.headers, linked);
      assert.equal(response.status, c.status, c.path);
      if (c.body !== undefined) assert.equal(response.body.toString(), c.body, c.path);
      assert.ok(!response.body.toString().includes('secret'), c.path);
    }
  } finally {
    await new Promise((done) => linked.close(done));
    rmSync(top, { recursive: true, force: true });
  }
});
