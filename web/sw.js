// The offline app: every file of the page (the list, each file's digest and the version are
// written by the build) is cached when this worker installs, and served from the cache first.
// The first visit has just loaded those files, so the install takes them from the browser's
// HTTP cache; the digest proves each one is this version's, and only a file that is not (an
// older build's, or none) comes again from the network. A new build brings a new worker that
// waits until the page asks it to take over (the page's update button), so one version's files
// are never mixed with another's.
const VERSION = '__VERSION__';
const FILES = __FILES__;  // [path, 'sha256-...'] pairs
const CACHE = 'zandor-idle-' + VERSION;
const SHELL = './';

async function fetchVerified(path, integrity) {
  try {
    return await fetch(new Request(path, {cache: 'force-cache', integrity}));
  } catch (err) {
    return fetch(new Request(path, {cache: 'reload', integrity}));
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async ([path, integrity]) => {
      const response = await fetchVerified(path, integrity);
      if (!response.ok) throw new Error(path + ': ' + response.status);
      await cache.put(path, response);
    }));
  })());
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
    // The page itself, whatever its address's query or file name: the cached shell.
    const key = request.mode === 'navigate' ? new Request(new URL(SHELL, self.location).href) : request;
    const hit = await cache.match(key, {ignoreSearch: request.mode === 'navigate'});
    if (hit) return hit;
    try {
      return await fetch(request);
    } catch (err) {
      return new Response('offline: ' + url.pathname + ' is not cached', {status: 503});
    }
  })());
});
