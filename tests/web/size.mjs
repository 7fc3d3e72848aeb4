// The web download: what the page fetches (the page, its script and its wasm) as the server
// sends it, the brotli copies the build wrote; fails over 400 KB, or when a copy is missing or
// is not of the file it stands for.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

const kLimit = 400 * 1024;
const kDownloaded = ['index.html', 'motorcade.js', 'motorcade.wasm'];
const root = resolve(process.argv[2] ?? 'build/web');
let failed = false;
const fail = (message) => {
  console.error(`FAIL: ${message}`);
  failed = true;
};

let raw = 0;
let packed = 0;
for (const name of kDownloaded) {
  const path = join(root, name);
  if (!existsSync(path)) {
    fail(`${name} is missing from ${root}`);
    continue;
  }
  const bytes = readFileSync(path);
  const sizes = {};
  for (const [ext, unpack] of [['.br', brotliDecompressSync], ['.gz', gunzipSync]]) {
    if (!existsSync(path + ext)) {
      fail(`the build wrote no ${name}${ext}`);
      continue;
    }
    const copy = readFileSync(path + ext);
    if (!unpack(copy).equals(bytes)) fail(`${name}${ext} is not a copy of ${name}`);
    sizes[ext] = copy.length;
  }
  raw += bytes.length;
  packed += sizes['.br'] ?? bytes.length;
  console.log(`${name.padEnd(16)} ${String(bytes.length).padStart(9)} raw ${String(sizes['.br']).padStart(9)} brotli ` +
              `${String(sizes['.gz']).padStart(9)} gzip`);
}
console.log(`${'total'.padEnd(16)} ${String(raw).padStart(9)} raw ${String(packed).padStart(9)} brotli`);
const others = readdirSync(root).filter((n) => !kDownloaded.some((d) => n === d || n.startsWith(`${d}.`)));
if (others.length) console.log(`not counted: ${others.join(', ')}`);
if (packed > kLimit) fail(`the page downloads ${packed} bytes of brotli, over the ${kLimit} bytes it may take`);
process.exit(failed ? 1 : 0);
