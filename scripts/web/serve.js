#!/usr/bin/env node
// A static file server for the browser build: serves one directory on 127.0.0.1 only, with
// the cross-origin isolation headers (COOP/COEP) that threads in the page would need. Paths
// that leave the directory, by "..", by an encoded separator or by a symbolic link, are
// refused. Only GET and HEAD.
//
//   node scripts/web/serve.js ROOT [PORT]     (PORT 0 or absent: any free port)
// Prints "serving http://127.0.0.1:PORT/" once listening.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.css': 'text/css; charset=utf-8',
};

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

function serve(rootDir, port, onListening) {
  const root = fs.realpathSync(rootDir);
  const server = http.createServer((req, res) => {
    const headers = {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cross-Origin-Resource-Policy': 'same-origin',
      'X-Content-Type-Options': 'nosniff',
      'Cache-Control': 'no-cache',
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, {...headers, Allow: 'GET, HEAD'});
      res.end();
      return;
    }
    const urlPath = (req.url || '/').split('?')[0].split('#')[0];
    let file = resolveInside(root, urlPath);
    if (file && fs.statSync(file).isDirectory()) file = resolveInside(root, urlPath + '/index.html');
    if (!file || !fs.statSync(file).isFile()) {
      res.writeHead(404, {...headers, 'Content-Type': 'text/plain'});
      res.end('not found\n');
      return;
    }
    const type = TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
    res.writeHead(200, {...headers, 'Content-Type': type, 'Content-Length': fs.statSync(file).size});
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    fs.createReadStream(file).pipe(res);
  });
  server.listen(port, '127.0.0.1', () => onListening(server, server.address().port));
  return server;
}

module.exports = {serve, resolveInside};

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
  serve(rootDir, port, (server, p) => console.log(`serving http://127.0.0.1:${p}/`));
}
