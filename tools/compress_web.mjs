// Writes a brotli (.br) and a gzip (.gz) copy next to every file the page downloads, so a server
// can send them as they are to a browser that takes them (see tools/web_server.mjs).
// usage: node tools/compress_web.mjs DIR
import { readdirSync, readFileSync, statSync, writeFileSync, renameSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kCompressed = ['.br', '.gz'];
const dir = process.argv[2];
if (!dir) {
  console.error('usage: compress_web.mjs DIR');
  process.exit(2);
}

// Through a new file renamed into place: a server never sends half of one.
function writeWhole(path, bytes) {
  writeFileSync(`${path}.part`, bytes);
  renameSync(`${path}.part`, path);
}

for (const name of readdirSync(dir).sort()) {
  const path = join(dir, name);
  if (kCompressed.some((ext) => name.endsWith(ext)) || name.endsWith('.part') || !statSync(path).isFile()) continue;
  const bytes = readFileSync(path);
  writeWhole(`${path}.br`, brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }));
  writeWhole(`${path}.gz`, gzipSync(bytes, { level: 9 }));
}
