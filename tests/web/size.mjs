// The web download: every file of build/web, raw and gzip-compressed; fails over 2 MB raw.
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const kLimit = 2 * 1024 * 1024;
const root = resolve(process.argv[2] ?? 'build/web');
let raw = 0;
let packed = 0;
for (const name of readdirSync(root).sort()) {
  const bytes = readFileSync(join(root, name));
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`${name.padEnd(18)} ${String(bytes.length).padStart(9)} raw ${String(gz).padStart(9)} gzip`);
}
console.log(`${'total'.padEnd(18)} ${String(raw).padStart(9)} raw ${String(packed).padStart(9)} gzip`);
if (raw > kLimit) {
  console.error(`FAIL: the web download is ${raw} bytes, over the ${kLimit} bytes it may take`);
  process.exit(1);
}
