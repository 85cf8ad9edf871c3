#!/usr/bin/env node
// A static file server for the browser build: serves one directory on 127.0.0.1 only, with
// the cross-origin isolation headers (COOP/COEP) that threads in the page would need. Paths
// that leave the directory, by "..", by an encoded separator or by a symbolic link, are
// refused. Only GET and HEAD.
//
// Every file has a strong validator (an ETag from its content) and a matching If-None-Match
// is answered 304. A request whose `?v=` names the file's content tag (the page asks for its
// wasm, data and script that way) may be cached for a year; everything else is revalidated.
// The wasm, data, scripts and pages are sent brotli- or gzip-compressed when the browser takes
// it, each compressed once per content and kept in memory. A client that goes away mid-file
// has its file closed; an unreadable file is a 403, any other failure a 500, and the server
// keeps serving.
//
//   node scripts/web/serve.js ROOT [PORT]     (PORT 0 or absent: any free port)
// Prints "serving http://127.0.0.1:PORT/" once listening.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const fsp = fs.promises;
const http = require('http');
const path = require('path');
const {pipeline} = require('stream');
const {promisify} = require('util');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.css': 'text/css; charset=utf-8',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.css']);
const LONG_CACHE = 'public, max-age=31536000, immutable';
const REVALIDATE = 'no-cache';

// The content tag of some bytes: the page's `?v=` and the base of every ETag.
function contentTag(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 20);
}

function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch (e) {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  const parts = decoded.split('/').filter((p) => p !== '' && p !== '.');
  if (parts.some((p) => p === '..')) return null;
  const file = path.join(root, ...parts);
  // The real path must still lie in the root: a link may not lead out of it.
  let real;
  try {
    real = fs.realpathSync(file);
  } catch (e) {
    return null;
  }
  if (real !== root && !real.startsWith(root + path.sep)) return null;
  return real;
}

// The encodings a request's Accept-Encoding takes, best first: 'br', 'gzip', then none.
function acceptedEncodings(header) {
  const taken = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find((m) => m);
    if (!q || Number(q[1]) > 0) taken.add(name.trim());
  }
  return ['br', 'gzip'].filter((e) => taken.has(e));
}

// Whether an If-None-Match header names one of `tags`.
function noneMatchHits(header, tags) {
  if (!header) return false;
  if (header.trim() === '*') return true;
  return header.split(',').some((t) => tags.includes(t.trim().replace(/^W\//, '')));
}

// Brotli's best for small files; a fast level for large ones (the 7 MB pack: 0.2 s, 2 % larger
// than the best, which takes 20 s), since the first request waits for it.
const compressors = {
  br: (bytes) => promisify(zlib.brotliCompress)(bytes, {params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: bytes.length < (1 << 20) ? 11 : 5,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}),
  gzip: (bytes) => promisify(zlib.gzip)(bytes, {level: 9}),
};

// What is known of each file, for as long as it keeps the same size, times and inode: its
// content tag and its compressed bodies (each made on the first request that takes it).
class FileFacts {
  constructor() { this.byPath = new Map(); }

  async describe(file, stat) {
    const key = [stat.dev, stat.ino, stat.size, stat.mtimeMs, stat.ctimeMs].join(':');
    let facts = this.byPath.get(file);
    if (!facts || facts.key !== key) {
      facts = {key, tag: this.hash(file), bodies: {}};
      this.byPath.set(file, facts);
    }
    try {
      return {tag: await facts.tag, facts};
    } catch (e) {
      if (this.byPath.get(file) === facts) this.byPath.delete(file);
      throw e;
    }
  }

  async hash(file) {
    const hash = crypto.createHash('sha256');
    for await (const chunk of fs.createReadStream(file)) hash.update(chunk);
    return hash.digest('hex').slice(0, 20);
  }

  // The file compressed with `encoding`, or null when that would not make it smaller.
  compressed(file, facts, tag, encoding) {
    if (!(encoding in facts.bodies)) {
      facts.bodies[encoding] = fsp.readFile(file).then(async (bytes) => {
        if (contentTag(bytes) !== tag) throw new Error(`${file} changed while it was read`);
        const packed = await compressors[encoding](bytes);
        return packed.length < bytes.length ? packed : null;
      });
      facts.bodies[encoding].catch(() => { delete facts.bodies[encoding]; });
    }
    return facts.bodies[encoding];
  }
}

function errorStatus(error) {
  if (error.code === 'EACCES' || error.code === 'EPERM') return 403;
  if (error.code === 'ENOENT' || error.code === 'ENOTDIR') return 404;
  return 500;
}

function serve(rootDir, port, onListening) {
  const root = fs.realpathSync(rootDir);
  const facts = new FileFacts();
  const isolation = {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
    'X-Content-Type-Options': 'nosniff',
  };
  const plain = (res, status, text, extra = {}) => {
    res.writeHead(status, {...isolation, 'Cache-Control': REVALIDATE, 'Content-Type': 'text/plain', ...extra});
    res.end(text);
  };

  async function answer(req, res) {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      plain(res, 405, '', {Allow: 'GET, HEAD'});
      return;
    }
    const [urlPath, query = ''] = (req.url || '/').split('#')[0].split('?');
    let file = resolveInside(root, urlPath);
    if (file && (await fsp.stat(file)).isDirectory()) file = resolveInside(root, urlPath + '/index.html');
    const stat = file && (await fsp.stat(file));
    if (!stat || !stat.isFile()) {
      plain(res, 404, 'not found\n');
      return;
    }
    // Opened first, so that an unreadable file is told before anything else is read.
    const handle = await fsp.open(file, 'r');
    let streaming = false;
    try {
      const {tag, facts: known} = await facts.describe(file, stat);
      const ext = path.extname(file).toLowerCase();
      const version = new URLSearchParams(query).get('v');
      const headers = {
        ...isolation,
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': version === tag ? LONG_CACHE : REVALIDATE,
      };
      let encoding = null, body = null;
      if (COMPRESSIBLE.has(ext)) {
        headers.Vary = 'Accept-Encoding';
        for (const e of acceptedEncodings(req.headers['accept-encoding'])) {
          body = await facts.compressed(file, known, tag, e);
          if (body) {
            encoding = e;
            break;
          }
        }
      }
      const etag = encoding ? `"${tag}-${encoding}"` : `"${tag}"`;
      headers.ETag = etag;
      const tags = [`"${tag}"`, `"${tag}-br"`, `"${tag}-gzip"`];
      if (noneMatchHits(req.headers['if-none-match'], tags)) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      if (encoding) headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = body ? body.length : stat.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD' || stat.size === 0) {
        res.end();
      } else if (body) {
        res.end(body);
      } else {
        // The file's handle goes with the stream: closed when it ends, fails or the client
        // goes away.
        streaming = true;
        pipeline(handle.createReadStream({start: 0, end: Math.max(0, stat.size - 1)}), res, (error) => {
          if (error && error.code !== 'ERR_STREAM_PREMATURE_CLOSE') {
            console.error(`serve.js: ${file}: ${error.message}`);
          }
        });
      }
    } finally {
      if (!streaming) await handle.close();
    }
  }

  const server = http.createServer((req, res) => {
    answer(req, res).catch((error) => {
      const status = errorStatus(error);
      if (status !== 404) console.error(`serve.js: ${req.url}: ${error.message}`);
      if (res.headersSent) {
        res.destroy();
      } else {
        plain(res, status, status === 403 ? 'forbidden\n' : status === 404 ? 'not found\n' : 'server error\n');
      }
    });
  });
  server.on('clientError', (error, socket) => socket.destroy());
  server.listen(port, '127.0.0.1', () => onListening(server, server.address().port));
  return server;
}

module.exports = {serve, resolveInside, contentTag};

if (require.main === module) {
  const [rootDir, portText] = process.argv.slice(2);
  if (!rootDir || !fs.existsSync(rootDir) || !fs.statSync(rootDir).isDirectory()) {
    console.error('usage: serve.js ROOT [PORT]  (ROOT: the directory to serve)');
    process.exit(2);
  }
  const port = portText === undefined ? 0 : Number(portText);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve.js: bad port '${portText}'`);
    process.exit(2);
  }
  const server = serve(rootDir, port, (s, p) => console.log(`serving http://127.0.0.1:${p}/`));
  server.on('error', (error) => {
    console.error(`serve.js: cannot listen on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
}
