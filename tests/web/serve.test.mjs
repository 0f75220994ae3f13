// web/serve.py's answers: the coding each browser asked for (brotli from the build's .br
// files, gzip made on the spot, or none), always the same bytes once decoded, the program as
// application/wasm (so it compiles as it streams), an ETag per coding, and nothing outside the
// page's files.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { get } from 'node:http';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { serve, webDir } from './harness.mjs';

let server;
before(async () => { server = await serve(); });
after(() => { if (server) server.close(); });

function fetchRaw(path, headers = {}) {
  return new Promise((ok, fail) => {
    get(server.url + path.replace(/^\//, ''), { headers }, res => {
      const parts = [];
      res.on('data', d => parts.push(d));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', fail);
  });
}

const decode = { br: brotliDecompressSync, gzip: gunzipSync, none: b => b };
const CASES = [
  { accept: 'gzip, deflate, br, zstd', coding: 'br' },
  { accept: 'gzip, deflate', coding: 'gzip' },
  { accept: 'br;q=0, gzip', coding: 'gzip' },
  { accept: '', coding: 'none' },
];

for (const file of ['catcounter.wasm', 'catcounter.data', 'app.js']) {
  test(file + ': the coding asked for, the same bytes once decoded', async () => {
    const want = readFileSync(join(webDir, file));
    const tags = new Set();
    for (const c of CASES) {
      const r = await fetchRaw('/' + file, { 'Accept-Encoding': c.accept });
      assert.equal(r.status, 200);
      assert.equal(r.headers['content-encoding'] || 'none', c.coding, c.accept);
      assert.ok(decode[c.coding](r.body).equals(want), c.accept + ': decoded bytes are the file');
      if (file.endsWith('.wasm')) assert.equal(r.headers['content-type'], 'application/wasm');
      tags.add(r.headers.etag);
      const again = await fetchRaw('/' + file, { 'Accept-Encoding': c.accept, 'If-None-Match': r.headers.etag });
      assert.equal(again.status, 304, c.accept + ': unchanged, not sent again');
    }
    assert.equal(tags.size, 3, 'one ETag per coding');
  });
}

test('nothing but the page\'s files is served: not the .br files, the build\'s own files, nor paths outside', async () => {
  for (const path of ['/catcounter.wasm.br', '/CMakeCache.txt', '/../CMakeLists.txt', '/%2e%2e/CMakeLists.txt', '/fonts.chars'])
    assert.equal((await fetchRaw(path)).status, 404, path);
});
