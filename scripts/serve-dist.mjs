// Serves a built page on 127.0.0.1 for the browser tests and benchmarks: dist/, or any folder (the test-only
// pages). Only files inside the folder are served.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, normalize, sep, extname } from 'node:path';
import { fileURLToPath } from 'node:url';

const distDir = fileURLToPath(new URL('../dist/', import.meta.url));
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.json': 'application/json',
};

/**
 * Serves the files of a folder; `routes` maps a path to a fixed HTML text (e.g. an empty page of the same
 * origin). Resolves with the server's base address and a close function.
 */
export function serveFolder(folder, { port = 0, routes = {} } = {}) {
  const root = folder.endsWith(sep) ? folder : folder + sep;
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? '/', 'http://127.0.0.1').pathname);
    if (Object.hasOwn(routes, path)) {
      res.writeHead(200, { 'Content-Type': types['.html'] }).end(routes[path]);
      return;
    }
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      const { port: actual } = server.address();
      resolve({ url: `http://127.0.0.1:${actual}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

export function serveDist(port = 0) {
  return serveFolder(distDir, { port });
}
