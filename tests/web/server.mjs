// The web build's server: each file as the brotli or gzip copy beside it when the browser takes
// that encoding (and the copy is not older than the file), the file itself otherwise; nothing
// outside its folder, nothing but loopback. No browser needed.
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { networkInterfaces, tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { serve } from '../../tools/web_server.mjs';

let failed = false;
const fail = (message) => {
  console.error(`FAIL: ${message}`);
  failed = true;
};
const expect = (what, got, wanted) => {
  if (got !== wanted) fail(`${what}: got ${JSON.stringify(got)}, expected ${JSON.stringify(wanted)}`);
};

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = request(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

const top = mkdtempSync(join(tmpdir(), 'motorcade-server-'));
const root = join(top, 'web');
mkdirSync(root);
const wasm = Buffer.from('wasm bytes '.repeat(100));
writeFileSync(join(root, 'motorcade.wasm'), wasm);
writeFileSync(join(root, 'motorcade.wasm.br'), brotliCompressSync(wasm));
writeFileSync(join(root, 'motorcade.wasm.gz'), gzipSync(wasm));
writeFileSync(join(root, 'index.html'), '<p>page</p>');
writeFileSync(join(root, 'stale.js'), 'new');
writeFileSync(join(root, 'stale.js.br'), brotliCompressSync('old'));
utimesSync(join(root, 'stale.js.br'), new Date(0), new Date(0));
writeFileSync(join(top, 'secret.txt'), 'not to be served');
symlinkSync(join(top, 'secret.txt'), join(root, 'link.txt'));

const server = await serve(root);
try {
  const cases = [
    { what: 'brotli when taken', path: 'motorcade.wasm', accept: 'gzip, deflate, br', encoding: 'br' },
    { what: 'gzip when brotli is not taken', path: 'motorcade.wasm', accept: 'gzip', encoding: 'gzip' },
    { what: 'brotli refused with q=0', path: 'motorcade.wasm', accept: 'br;q=0, gzip', encoding: 'gzip' },
    { what: 'the file itself to a browser that takes neither', path: 'motorcade.wasm', accept: '', encoding: undefined },
    { what: 'the file itself where no copy was written', path: 'index.html', accept: 'br', encoding: undefined },
    { what: 'the file itself where the copy is stale', path: 'stale.js', accept: 'br', encoding: undefined },
  ];
  for (const c of cases) {
    const r = await get(server.url + c.path, { 'Accept-Encoding': c.accept });
    expect(`${c.what}: status`, r.status, 200);
    expect(`${c.what}: Content-Encoding`, r.headers['content-encoding'], c.encoding);
    expect(`${c.what}: Vary`, r.headers.vary, 'Accept-Encoding');
    expect(`${c.what}: Content-Length`, Number(r.headers['content-length']), r.body.length);
  }
  const wasmReply = await get(server.url + 'motorcade.wasm', { 'Accept-Encoding': 'br' });
  expect('wasm type', wasmReply.headers['content-type'], 'application/wasm');
  expect('wasm uncompressed length', Number(wasmReply.headers['x-uncompressed-length']), wasm.length);
  expect('page at /', (await get(server.url)).body.toString(), '<p>page</p>');
  for (const path of ['..%2Fsecret.txt', '%2E%2E/secret.txt', 'a/../../secret.txt']) {
    const r = await get(server.url + path);
    if (r.status === 200 || r.body.toString().includes('not to be served')) fail(`${path} reached a file out of the folder`);
  }
  expect('a link out of the folder', (await get(server.url + 'link.txt')).status, 404);
  expect('a missing file', (await get(server.url + 'nothing.js')).status, 404);
  if (!server.url.startsWith('http://127.0.0.1:')) fail(`served at ${server.url}, not on loopback`);
  // Not reachable from the machine's other addresses.
  const outside = Object.values(networkInterfaces()).flat().find((a) => a && a.family === 'IPv4' && !a.internal);
  if (outside) {
    const port = new URL(server.url).port;
    const reached = await get(`http://${outside.address}:${port}/`).then(() => true, () => false);
    if (reached) fail(`the server answered on ${outside.address}`);
  }
} finally {
  await server.close();
  rmSync(top, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
