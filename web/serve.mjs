// A static server for the site on 127.0.0.1: node web/serve.mjs <site dir> [port]
// (port 0 picks a free one). Prints the address once it listens. Where the
// build wrote a .br or .gz beside a file and the browser takes that
// encoding, that is sent instead, with Content-Encoding.
import { createReadStream, realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.map': 'application/json',
};

// Preferred first.
const encodings = [['br', '.br'], ['gzip', '.gz']];

// A file of the site: one whose real place (its links followed) is in the
// site's folder, so that a link that leads out of it is not there.
const inside = (root, file) => file === root || file.startsWith(root + sep);

function fileStats(root, file) {
  try {
    if (!inside(root, realpathSync(file))) return null;
    const stats = statSync(file);
    return stats.isFile() ? stats : null;
  } catch {
    return null;
  }
}

// The encodings the request accepts (a q of 0 refuses one).
function accepted(request) {
  const names = new Set();
  for (const part of (request.headers['accept-encoding'] ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!params.some((p) => /^\s*q=0(\.0*)?\s*$/.test(p))) names.add(name);
  }
  return names;
}

// A request the server cannot read: answered with 400, never thrown further.
class BadRequest extends Error {}

// The site's path of a request's target, decoded. The target is a path
// ("//" and "/a//b" included) or an absolute http URL; anything else (a
// bad %-escape, a NUL, "*", no leading "/") is a bad request.
function requestPath(target) {
  let raw = target ?? '';
  if (/^https?:\/\//i.test(raw)) {
    try {
      raw = new URL(raw).pathname;
    } catch {
      throw new BadRequest();
    }
  }
  if (!raw.startsWith('/')) throw new BadRequest();
  let path;
  try {
    path = decodeURIComponent(raw.replace(/[?#][^]*$/, ''));
  } catch {
    throw new BadRequest();
  }
  if (path.includes('\0')) throw new BadRequest();
  return path;
}

function answer(response, status, text) {
  response.writeHead(status, { 'content-type': 'text/plain; charset=utf-8' });
  response.end(`${text}\n`);
}

function serveFile(root, request, response) {
  const path = requestPath(request.url);
  const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
  const stats = inside(root, file) && fileStats(root, file);
  if (!stats) {
    answer(response, 404, 'not found');
    return;
  }
  const headers = {
    'content-type': types[extname(file)] ?? 'application/octet-stream',
    'cache-control': 'no-cache',
    vary: 'accept-encoding',
  };
  let body = file;
  let size = stats.size;
  const take = accepted(request);
  for (const [name, suffix] of encodings) {
    const encoded = take.has(name) && fileStats(root, file + suffix);
    if (encoded) {
      body = file + suffix;
      size = encoded.size;
      headers['content-encoding'] = name;
      break;
    }
  }
  // A revalidation of an unchanged file costs no body.
  const etag = `"${stats.size.toString(36)}-${Math.floor(stats.mtimeMs).toString(36)}-${headers['content-encoding'] ?? 'id'}"`;
  headers.etag = etag;
  if (request.headers['if-none-match'] === etag) {
    response.writeHead(304, headers);
    response.end();
    return;
  }
  headers['content-length'] = size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  // A file that cannot be read after all (gone since its stat) cuts the
  // answer short, which the browser sees as a failed load.
  const stream = createReadStream(body);
  stream.once('error', () => response.destroy());
  response.once('close', () => stream.destroy());
  stream.pipe(response);
}

// Every failure of one request ends that request, never the server: 400 for
// a request it cannot read, 404 for what is not there, 500 for the rest.
export function serveSite(siteDir, port, host = '127.0.0.1') {
  // Its real place, so that its files' real places compare with it (a
  // folder not there yet serves nothing until it is).
  let root = resolve(siteDir);
  try {
    root = realpathSync(root);
  } catch {
    // not there: every request is not found
  }
  const server = createServer((request, response) => {
    try {
      serveFile(root, request, response);
    } catch (error) {
      if (response.headersSent) response.destroy();
      else if (error instanceof BadRequest) answer(response, 400, 'bad request');
      else answer(response, 500, 'server error');
    }
  });
  // A connection that breaks or sends what HTTP cannot parse closes alone.
  server.on('clientError', (error, socket) => {
    if (socket.writable && !socket.writableEnded) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      // Listening, a failure to take a connection (too many open files) is said, not fatal.
      server.off('error', fail);
      server.on('error', (error) => console.error(`dipcalc: ${error.message}`));
      done(server);
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname)) {
  const [siteDir = 'build/web', port = '8080'] = process.argv.slice(2);
  const server = await serveSite(siteDir, Number(port));
  console.log(`dipcalc: serving ${siteDir} on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
