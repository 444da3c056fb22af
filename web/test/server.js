// A static server for the tests: the page from build/web, and the tests'
// own files under /fixtures/.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.zkj': 'text/plain',
};

export function serve(pageDir, fixturesDir) {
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
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}`,
      close: () => server.close(),
    }));
  });
}
