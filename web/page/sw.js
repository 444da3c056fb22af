// The page's offline copy. Online, every file comes from the server, so a
// new build is what the next visit gets; the files of the build this worker
// was written for (kFiles, kVersion: see web/offline.mjs) are kept in a
// cache of that version, and given when the server cannot be reached. A new
// build is a new worker: it keeps its own files, then takes over and drops
// the older caches.

const kCache = `zkp-${kVersion}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    await cache.addAll(kFiles.map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('zkp-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

const kPage = new URL('./', self.location.href).pathname;  // the page's folder

// The server's answer, or the kept file when there is none: the page itself
// for any address of it (?clock=, ?replay=, the folder's own address).
async function fromServerOrKept(request) {
  try {
    return await fetch(request, { cache: 'no-cache' });
  } catch (failure) {
    const cache = await caches.open(kCache);
    const kept = new URL(request.url).pathname === kPage
      ? await cache.match('index.html')
      : await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw failure;
  }
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fromServerOrKept(request));
});
