// The service worker: the whole site cached at the first visit, so that the
// page opens offline and installs as an app. The build writes in its version
// and its files; a new build is a new worker with a new cache, and the old
// cache goes once the new one is complete.
const version = '@VERSION@';
const files = '@FILES@'.split(' ');
const cacheName = `dipcalc-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// From the cache first (the address's query, as ?reader=1, does not matter);
// what the site does not hold goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const key = request.mode === 'navigate' ? './' : request;
    return (await cache.match(key, { ignoreSearch: true })) ?? fetch(request);
  })());
});
