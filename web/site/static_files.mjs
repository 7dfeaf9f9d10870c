// A folder served as a static host serves it: validators (ETag and Last-Modified, answered
// with 304 when the browser's copy is current), compression by the browser's
// Accept-Encoding (a precompressed copy beside the file when `make web-dist` wrote one, else
// compressed here), and long caching only for names that carry their content's hash.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { isHashedName } from './hashed_names.mjs';

export const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.bmp': 'image/bmp',
  '.svg': 'image/svg+xml',
  '.md': 'text/markdown; charset=utf-8',
};

// Whether a file of this extension gets smaller compressed (pictures in PNG do not).
export const compressible = (file) => ['.html', '.css', '.js', '.mjs', '.json', '.webmanifest', '.wasm', '.svg', '.bmp', '.md'].includes(path.extname(file));

// The encodings in the order they are offered: a precompressed copy's extension and the
// compressor used when there is none. Brotli's middle quality: fast enough per request.
const encodings = [
  { name: 'br', extension: '.br', compress: (bytes) => zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 5 } }) },
  { name: 'gzip', extension: '.gz', compress: (bytes) => zlib.gzipSync(bytes) },
];

// The encodings an Accept-Encoding header takes (q=0 refuses one).
function accepted(header = '') {
  const taken = new Set();
  for (const part of header.split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    if (name && !(q && Number(q[1]) === 0)) taken.add(name);
  }
  return taken;
}

// Each representation once: its bytes and validator, kept until the file changes.
const kept = new Map();
function representation(file, stat, encoding) {
  const key = `${file}\0${encoding?.name ?? ''}`;
  const old = kept.get(key);
  if (old && old.mtimeMs === stat.mtimeMs && old.size === stat.size) return old;
  const original = fs.readFileSync(file);
  let body = original;
  if (encoding) {
    const copy = file + encoding.extension;
    body = fs.existsSync(copy) ? fs.readFileSync(copy) : encoding.compress(original);
  }
  // A strong validator of the original's content, told apart by encoding: two encodings
  // are two representations.
  const digest = crypto.createHash('sha256').update(original).digest('base64url').slice(0, 22);
  const entry = { mtimeMs: stat.mtimeMs, size: stat.size, body, etag: `"${digest}${encoding ? '-' + encoding.name : ''}"` };
  kept.set(key, entry);
  return entry;
}

// Whether the browser's copy is current: If-None-Match decides when it is sent.
function notModified(request, etag, modified) {
  const match = request.headers['if-none-match'];
  if (match !== undefined) return match.split(',').some((tag) => tag.trim().replace(/^W\//, '') === etag || tag.trim() === '*');
  const since = Date.parse(request.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(modified.getTime() / 1000) * 1000 <= since;
}

// A request handler for http.createServer serving the folder `root`.
export function staticFiles(root) {
  root = path.resolve(root);
  return (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const url = new URL(request.url, 'http://localhost');
    let relative;
    try {
      relative = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = path.resolve(root, relative);
    // Nothing outside the folder.
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = fs.statSync(file);
    } catch {
      stat = null;
    }
    if (!stat?.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
      return;
    }
    const offered = accepted(request.headers['accept-encoding']);
    const encoding = compressible(file) ? encodings.find(({ name }) => offered.has(name)) : undefined;
    const { body, etag } = representation(file, stat, encoding);
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      // A hashed name never changes its content; any other is asked after on every use.
      'Cache-Control': isHashedName(relative) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: etag,
      'Last-Modified': stat.mtime.toUTCString(),
      ...(compressible(file) ? { Vary: 'Accept-Encoding' } : {}),
    };
    if (notModified(request, etag, stat.mtime)) {
      response.writeHead(304, headers).end();
      return;
    }
    if (encoding) headers['Content-Encoding'] = encoding.name;
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  };
}
