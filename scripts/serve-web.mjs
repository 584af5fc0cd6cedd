// Serves the browser build's folder (and nothing outside it) on 127.0.0.1 only, for playing
// and for the browser test. Usage: node scripts/serve-web.mjs DIR [PORT]; PORT 0 (the
// default) takes any free port. Prints the page's address on stdout once it listens.
// Files go out compressed (brotli, else gzip) to a browser that takes it, as a web host
// would send them; each file is compressed once for as long as it stays unchanged.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const root = resolve(process.argv[2] ?? 'build-web');
const port = Number(process.argv[3] ?? 0);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',  // the browser compiles it while it downloads only with this type
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};
// Already compressed: sent as they are.
const stored = new Set(['.png']);

const compressed = new Map();  // path -> { mtimeMs, size, br, gzip }
function compressedBody(file, info, body, encoding) {
  let entry = compressed.get(file);
  if (!entry || entry.mtimeMs !== info.mtimeMs || entry.size !== info.size) {
    entry = { mtimeMs: info.mtimeMs, size: info.size };
    compressed.set(file, entry);
  }
  if (!entry[encoding]) {
    entry[encoding] = encoding === 'br'
      ? brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 9, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } })
      : gzipSync(body, { level: 9 });
  }
  return entry[encoding];
}

function pickEncoding(header) {
  const accepted = new Set(String(header ?? '').split(',').map((part) => part.split(';')[0].trim().toLowerCase()));
  if (accepted.has('br')) return 'br';
  if (accepted.has('gzip')) return 'gzip';
  return null;
}

export function startServer(dir, listenPort = 0) {
  const base = resolve(dir);
  const server = createServer(async (request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
      const relative = normalize(path === '/' ? '/roadmerge.html' : path);
      const file = join(base, relative);
      // Nothing outside the folder, however the path is spelt.
      if (file !== base && !file.startsWith(base + sep)) {
        response.writeHead(404).end();
        return;
      }
      const info = await stat(file);
      if (!info.isFile()) {
        response.writeHead(404).end();
        return;
      }
      let body = await readFile(file);
      const headers = {
        'Content-Type': types[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      const encoding = stored.has(extname(file)) ? null : pickEncoding(request.headers['accept-encoding']);
      if (encoding && body.length > 512) {
        body = compressedBody(file, info, body, encoding);
        headers['Content-Encoding'] = encoding;
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      if (!response.headersSent) response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(listenPort, '127.0.0.1', () => resolvePromise(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await startServer(root, port);
  console.log(`http://127.0.0.1:${server.address().port}/roadmerge.html`);
}
