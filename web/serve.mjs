// Serves the browser build's page on 127.0.0.1 (gzip where the browser accepts it).
// Usage: node serve.mjs <site folder> [port] [--log]. Prints the address once it listens; with
// --log, also a line "served <path> <bytes>" for every file it sends (what the page cost).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const site = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8080);
const logServed = process.argv.includes('--log');
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.png': 'image/png', '.ttf': 'font/ttf', '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.txt': 'text/plain; charset=utf-8',
};
const gzipCache = new Map();  // path -> {mtime, bytes}

const server = http.createServer((req, res) => {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end('bad request');
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(site, path.normalize(rel));
  // Nothing outside the site folder is served.
  if (!file.startsWith(site + path.sep) || req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(404).end('not found');
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    const type = types[path.extname(file)] || 'application/octet-stream';
    const headers = {'Content-Type': type, 'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff'};
    let bytes = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && !/^(image|font)\//.test(type)) {
      const cached = gzipCache.get(file);
      if (cached && cached.mtime === st.mtimeMs) bytes = cached.bytes;
      else {
        bytes = zlib.gzipSync(bytes, {level: 9});
        gzipCache.set(file, {mtime: st.mtimeMs, bytes});
      }
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = bytes.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : bytes);
    if (logServed && req.method === 'GET') console.log(`served ${rel} ${bytes.length}`);
  });
});
server.on('error', (err) => {
  console.error(`serve: cannot listen on 127.0.0.1:${port}: ${err.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Serving ${site} at http://127.0.0.1:${server.address().port}/`);
});
