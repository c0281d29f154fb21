// The offline app: every file of the page (the list and the version are written by the build)
// is cached when this worker installs, and served from the cache first. A new build brings a new
// worker that waits until the page asks it to take over (the page's update button).
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = 'zandor-idle-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key.startsWith('zandor-idle-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'update') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const url = new URL(request.url);
    // The page itself, whatever its query: the cached shell.
    const key = request.mode === 'navigate' ? new Request(new URL('./', self.location).href) : request;
    const hit = await cache.match(key, {ignoreSearch: request.mode === 'navigate'});
    if (hit) return hit;
    try {
      return await fetch(request);
    } catch (err) {
      if (request.mode === 'navigate') {
        const shell = await cache.match('index.html');
        if (shell) return shell;
      }
      return new Response('offline: ' + url.pathname + ' is not cached', {status: 503});
    }
  })());
});
