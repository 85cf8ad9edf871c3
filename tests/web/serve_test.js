// The static server serves its directory and nothing outside it, on the loopback address only,
// with validators, fitting cache lifetimes and compressed bodies; it outlives aborted
// downloads under a low descriptor limit and answers an unreadable file.
'use strict';
const assert = require('assert');
const {spawn} = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const test = require('node:test');
const zlib = require('zlib');
const {serve, contentTag} = require('../../scripts/web/serve.js');

function get(port, rawPath, {method = 'GET', headers = {}} = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({host: '127.0.0.1', port, path: rawPath, method, headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const raw = Buffer.concat(chunks);
        resolve({status: res.statusCode, headers: res.headers, raw, body: raw.toString()});
      });
    });
    req.on('error', reject);
    req.end();
  });
}

async function withServer(root, body) {
  const server = await new Promise((resolve) => serve(root, 0, (s) => resolve(s)));
  try {
    await body(server.address().port, server);
  } finally {
    server.closeAllConnections();
    server.close();
  }
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'salon-serve-'));
}

test('the server gives its files with isolation headers and refuses every way out of its root', async () => {
  const dir = tempDir();
  const root = path.join(dir, 'root');
  fs.mkdirSync(path.join(root, 'sub'), {recursive: true});
  fs.writeFileSync(path.join(root, 'index.html'), 'page');
  fs.writeFileSync(path.join(root, 'sub', 'a.wasm'), 'wasm');
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'secret');
  fs.symlinkSync(path.join(dir, 'secret.txt'), path.join(root, 'link.txt'));
  try {
    await withServer(root, async (port, server) => {
      assert.strictEqual(server.address().address, '127.0.0.1');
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
      assert.strictEqual((await get(port, '/index.html', {method: 'POST'})).status, 405);
    });
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

test('validators, cache lifetimes and compressed bodies', async () => {
  const root = tempDir();
  // Compressible, but not trivially: text with some noise.
  const wasm = Buffer.from(Array.from({length: 20000}, (_, i) => `word${i % 97} `).join(''));
  const png = crypto.randomBytes(5000);
  fs.writeFileSync(path.join(root, 'salon.wasm'), wasm);
  fs.writeFileSync(path.join(root, 'index.html'), '<!doctype html><title>page</title>');
  fs.writeFileSync(path.join(root, 'icon.png'), png);
  fs.writeFileSync(path.join(root, 'empty.js'), '');
  const tag = contentTag(wasm);
  try {
    await withServer(root, async (port) => {
      const plain = await get(port, '/salon.wasm');
      assert.ok(plain.raw.equals(wasm));
      assert.strictEqual(plain.headers.etag, `"${tag}"`);
      assert.strictEqual(plain.headers['cache-control'], 'no-cache');
      assert.strictEqual(plain.headers.vary, 'Accept-Encoding');
      // Only the version that names the content may be kept long.
      assert.match((await get(port, `/salon.wasm?v=${tag}`)).headers['cache-control'], /max-age=31536000/);
      assert.strictEqual((await get(port, '/salon.wasm?v=0123')).headers['cache-control'], 'no-cache');
      assert.strictEqual((await get(port, `/index.html?v=${tag}`)).headers['cache-control'], 'no-cache');

      const decoders = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync};
      const cases = [
        {accept: 'gzip, deflate, br', encoding: 'br'},
        {accept: 'gzip', encoding: 'gzip'},
        {accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip'},
        {accept: 'identity', encoding: undefined},
      ];
      for (const {accept, encoding} of cases) {
        const r = await get(port, '/salon.wasm', {headers: {'accept-encoding': accept}});
        assert.strictEqual(r.headers['content-encoding'], encoding, accept);
        assert.strictEqual(Number(r.headers['content-length']), r.raw.length, accept);
        const body = encoding ? decoders[encoding](r.raw) : r.raw;
        assert.ok(body.equals(wasm), `${accept}: the body is not the file`);
        if (encoding) assert.ok(r.raw.length < wasm.length / 2, `${accept}: not compressed`);
        // A matching validator of any of the file's encodings: 304 with no body.
        const again = await get(port, '/salon.wasm', {headers: {'accept-encoding': accept, 'if-none-match': r.headers.etag}});
        assert.strictEqual(again.status, 304, accept);
        assert.strictEqual(again.raw.length, 0);
        assert.strictEqual(again.headers['cross-origin-embedder-policy'], 'require-corp');
      }
      const stale = await get(port, '/salon.wasm', {headers: {'if-none-match': '"0123", W/"4567"'}});
      assert.strictEqual(stale.status, 200);
      const head = await get(port, '/salon.wasm', {method: 'HEAD', headers: {'accept-encoding': 'br'}});
      assert.strictEqual(head.raw.length, 0);
      assert.strictEqual(head.headers['content-encoding'], 'br');
      // A picture is sent as it is: already compressed.
      const icon = await get(port, '/icon.png', {headers: {'accept-encoding': 'br, gzip'}});
      assert.strictEqual(icon.headers['content-encoding'], undefined);
      assert.ok(icon.raw.equals(png));
      const empty = await get(port, '/empty.js', {headers: {'accept-encoding': 'br'}});
      assert.strictEqual(empty.status, 200);
      assert.strictEqual(empty.raw.length, 0);
      // A changed file has a new validator: the old one no longer matches.
      fs.writeFileSync(path.join(root, 'salon.wasm'), Buffer.concat([wasm, Buffer.from('more')]));
      const changed = await get(port, '/salon.wasm', {headers: {'if-none-match': `"${tag}"`, 'accept-encoding': 'gzip'}});
      assert.strictEqual(changed.status, 200);
      assert.strictEqual(zlib.gunzipSync(changed.raw).toString().slice(-4), 'more');
    });
  } finally {
    fs.rmSync(root, {recursive: true, force: true});
  }
});

// Starts the server as its own process with at most `limit` descriptors (as an unprivileged
// user when the test runs as root, since root reads any file whatever its mode).
function startLimited(dir, root, limit) {
  const script = path.join(dir, 'serve.js');
  fs.copyFileSync(path.resolve(__dirname, '../../scripts/web/serve.js'), script);
  const asRoot = process.getuid() === 0;
  const child = spawn('sh', ['-c', `ulimit -n ${limit} && exec "$0" "$1" "$2" 0`, process.execPath, script, root],
                      {stdio: ['ignore', 'pipe', 'pipe'], ...(asRoot ? {uid: 65534, gid: 65534} : {})});
  let errors = '';
  child.stderr.on('data', (c) => (errors += c));
  const port = new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (c) => {
      out += c;
      const m = /serving http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve(Number(m[1]));
    });
    child.on('exit', (code) => reject(new Error(`serve.js exited (${code}): ${errors}`)));
  });
  return {child, port, errors: () => errors};
}

// Asks for `file` and hangs up after the first bytes arrive.
function abortedDownload(port, file) {
  return new Promise((resolve, reject) => {
    const req = http.get({host: '127.0.0.1', port, path: file, agent: false}, (res) => {
      res.once('data', () => req.destroy());
    });
    req.on('close', resolve);
    req.on('error', (e) => (e.code === 'ECONNRESET' || e.message === 'socket hang up' ? resolve() : reject(e)));
  });
}

test('aborted downloads under a low descriptor limit and an unreadable file do not take the server down', async () => {
  const dir = tempDir();
  const root = path.join(dir, 'root');
  fs.mkdirSync(root);
  fs.chmodSync(dir, 0o755);
  const big = crypto.randomBytes(4 << 20);  // far more than the socket's buffers hold
  fs.writeFileSync(path.join(root, 'salon.data'), big);
  fs.writeFileSync(path.join(root, 'locked.js'), 'locked');
  fs.chmodSync(path.join(root, 'locked.js'), 0o000);
  const server = startLimited(dir, root, 64);
  try {
    const port = await server.port;
    for (let i = 0; i < 150; i++) await abortedDownload(port, '/salon.data');
    const locked = await get(port, '/locked.js');
    assert.strictEqual(locked.status, 403);
    assert.strictEqual(locked.body, 'forbidden\n');
    for (let i = 0; i < 20; i++) await abortedDownload(port, '/locked.js');
    const whole = await get(port, '/salon.data');
    assert.strictEqual(whole.status, 200);
    assert.ok(whole.raw.equals(big), 'the file after the aborts differs');
    assert.strictEqual(server.child.exitCode, null, `the server died: ${server.errors()}`);
    // Descriptors in use now: about what a fresh server holds, not one per abort.
    const open = fs.readdirSync(`/proc/${server.child.pid}/fd`).length;
    assert.ok(open < 40, `${open} descriptors open after the aborts`);
  } finally {
    server.child.kill();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
