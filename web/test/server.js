// A static server for the tests: the page from build/web (or a copy of it),
// and the tests' own files under /fixtures/. Closing it ends its open
// connections too, so that nothing answers after it: the page is offline.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.zkj': 'text/plain', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// On `port`, or on one the system gives when 0.
export function serve(pageDir, fixturesDir, port = 0) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const [root, rest] = path.startsWith('/fixtures/')
      ? [fixturesDir, path.slice('/fixtures/'.length)]
      : [pageDir, path === '/' ? 'index.html' : path.slice(1)];
    try {
      const body = await readFile(join(root, rest));
      res.writeHead(200, { 'Content-Type': kTypes[extname(rest)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404, 'Not Found');
      res.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}`,
      port: server.address().port,
      close: () => new Promise((closed) => {
        server.close(closed);
        server.closeAllConnections();
      }),
    }));
  });
}
