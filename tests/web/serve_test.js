// The static server serves its directory and nothing outside it, on the loopback address only.
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const test = require('node:test');
const {serve} = require('../../scripts/web/serve.js');

function get(port, rawPath, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({host: '127.0.0.1', port, path: rawPath, method}, (res) => {
      let body = '';
      res.on('data', (c) => (body += c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body}));
    });
    req.on('error', reject);
    req.end();
  });
}

test('the server gives its files with isolation headers and refuses every way out of its root', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'salon-serve-'));
  const root = path.join(dir, 'root');
  fs.mkdirSync(path.join(root, 'sub'), {recursive: true});
  fs.writeFileSync(path.join(root, 'index.html'), 'page');
  fs.writeFileSync(path.join(root, 'sub', 'a.wasm'), 'wasm');
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'secret');
  fs.symlinkSync(path.join(dir, 'secret.txt'), path.join(root, 'link.txt'));
  const server = await new Promise((resolve) => serve(root, 0, (s) => resolve(s)));
  try {
    assert.strictEqual(server.address().address, '127.0.0.1');
    const port = server.address().port;
    const page = await get(port, '/');
    assert.strictEqual(page.status, 200);
    assert.strictEqual(page.body, 'page');
    assert.strictEqual(page.headers['cross-origin-opener-policy'], 'same-origin');
    assert.strictEqual(page.headers['cross-origin-embedder-policy'], 'require-corp');
    const wasm = await get(port, '/sub/a.wasm?x=1');
    assert.strictEqual(wasm.headers['content-type'], 'application/wasm');
    for (const out of ['/../secret.txt', '/sub/../../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt',
                       '/sub%2f..%2f..%2fsecret.txt', '/..%5csecret.txt', '/link.txt', '/%00', '/%zz',
                       '/missing.js']) {
      const r = await get(port, out);
      assert.strictEqual(r.status, 404, out);
      assert.ok(!r.body.includes('secret'), out);
    }
    assert.strictEqual((await get(port, '/index.html', 'POST')).status, 405);
  } finally {
    server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
