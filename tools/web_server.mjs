// The web build's file server: loopback only, files of one folder only, each sent as the
// brotli or gzip copy the build wrote beside it when the browser takes that encoding.
// usage: node tools/web_server.mjs DIR PORT
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Resolves a request path inside root, or null when it would leave it.
function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const relative = normalize(decoded === '/' ? '/index.html' : decoded);
  const full = join(root, relative);
  return full === root || full.startsWith(root + sep) ? full : null;
}

// The encodings an Accept-Encoding header takes (those with q=0 refused).
function accepted(header) {
  const taken = new Set();
  for (const part of (header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

// A regular file under root, symbolic links followed, or null.
async function fileInside(root, path) {
  try {
    const real = await realpath(path);
    if (!real.startsWith(root + sep) || !(await stat(real)).isFile()) return null;
    return real;
  } catch {
    return null;
  }
}

/// `compressed: false` sends every file as it is, whatever the browser takes.
export async function serve(rootDir, port = 0, { compressed = true } = {}) {
  const root = await realpath(rootDir);
  const server = createServer(async (request, response) => {
    const path = resolveInside(root, request.url ?? '/');
    const file = path && (await fileInside(root, path));
    if (!path) {
      response.writeHead(403).end();
      return;
    }
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    const headers = {
      'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
      'Vary': 'Accept-Encoding',
    };
    let body = null;
    const takes = compressed ? accepted(request.headers['accept-encoding']) : new Set();
    for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (!takes.has(encoding)) continue;
      const packed = await fileInside(root, file + ext);
      if (!packed || (await stat(packed)).mtimeMs < (await stat(file)).mtimeMs) continue;  // stale copy
      body = await readFile(packed);
      headers['Content-Encoding'] = encoding;
      // Content-Length counts the compressed bytes; the page's download bar wants the others.
      headers['X-Uncompressed-Length'] = (await stat(file)).size;
      break;
    }
    try {
      body ??= await readFile(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const { port: bound } = server.address();
  return { url: `http://127.0.0.1:${bound}/`, close: () => new Promise((r) => server.close(r)) };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, port] = process.argv.slice(2);
  if (!dir || !/^\d+$/.test(port ?? '')) {
    console.error('usage: web_server.mjs DIR PORT');
    process.exit(2);
  }
  const { url } = await serve(dir, Number(port));
  console.log(`Serving ${dir} at ${url}`);
}
