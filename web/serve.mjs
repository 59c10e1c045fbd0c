// A small static file server for the web build: the right MIME types (application/wasm lets the
// browser compile the module while it downloads), gzip or brotli as the browser asks (the build's
// own brotli copy of a file where there is one), a year of caching for the files whose names carry
// their content's hash, and a check with the server (an ETag) for the page, the service worker and
// anything else. Used by `scripts/play --web` and the browser test.
//
//   node web/serve.mjs [--root DIR] [--host ADDRESS] [--port N]
//
// It binds 127.0.0.1 unless told otherwise; --host 0.0.0.0 lets a phone on the same network in.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { brotliCompressSync, gzipSync, constants as zlib } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

// Compressed bodies by path, kept while the file is unchanged.
const cache = new Map();

// ringfall.3f2a9c1d0b.wasm: the name changes whenever the content does (web/package.mjs).
export const HASHED = /\.[0-9a-f]{10}\.[a-z]+$/;

function compressed(path, mtimeMs, body, encoding) {
  const key = `${path}\0${encoding}`;
  const hit = cache.get(key);
  if (hit && hit.mtimeMs === mtimeMs) return hit.body;
  const out = encoding === 'br'
    ? brotliCompressSync(body, { params: { [zlib.BROTLI_PARAM_QUALITY]: 9, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length } })
    : gzipSync(body, { level: 9 });
  cache.set(key, { mtimeMs, body: out });
  return out;
}

// requests, when given, collects the path of every request (the browser test counts downloads).
export function serve({ root, host = '127.0.0.1', port = 8080, quiet = false, requests = null }) {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    try {
      requests?.push(new URL(req.url, 'http://localhost').pathname);
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) {
        res.writeHead(403).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      let body = await readFile(file);
      const etag = `"${createHash('sha1').update(body).digest('base64url')}"`;
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        'ETag': etag,
        'Vary': 'Accept-Encoding',
      };
      if (String(req.headers['if-none-match'] || '').split(/\s*,\s*/).includes(etag)) {
        res.writeHead(304, headers).end();
        return;
      }
      const accepts = String(req.headers['accept-encoding'] || '');
      const encoding = /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : null;
      if (encoding && body.length > 1024) {
        // The build's own brotli copy (web/package.mjs) where there is one made since the file.
        const copy = encoding === 'br' ? await stat(`${file}.br`).catch(() => null) : null;
        const ready = copy && copy.mtimeMs >= info.mtimeMs ? await readFile(`${file}.br`).catch(() => null) : null;
        body = ready || compressed(file, info.mtimeMs, body, encoding);
        headers['Content-Encoding'] = encoding;
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(500, { 'Content-Type': 'text/plain' }).end(String(e));
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: bound } = server.address();
      if (!quiet) console.log(`serving ${base} on http://${host}:${bound}/`);
      ok({ server, port: bound });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const opt = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const here = fileURLToPath(new URL('.', import.meta.url));
  const root = opt('--root', join(here, 'dist'));
  const host = opt('--host', '127.0.0.1');
  const port = Number(opt('--port', '8080'));
  serve({ root, host, port }).catch((e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
