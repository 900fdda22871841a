// The service worker: the whole site cached at the first visit, so that the
// page opens offline and installs as an app. The build writes in its version
// and its files; a new build is a new worker with a new cache, which waits
// until the page, having said a new version is ready, asks it to take over;
// the old cache goes then.
const version = '@VERSION@';
const files = '@FILES@'.split(' ');
const cacheName = `dipcalc-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// From the cache first (the address's query, as ?reader=1, does not matter;
// the site's folder and its index.html are the page); what the site does not
// hold goes to the network, and is not found when that fails.
const page = new URL('./', self.location).pathname;
const notFound = () => new Response('not found\n', { status: 404, headers: { 'content-type': 'text/plain; charset=utf-8' } });

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const isPage = url.pathname === page || url.pathname === `${page}index.html`;
    const cached = await cache.match(isPage ? './' : request, { ignoreSearch: true });
    if (cached) return cached;
    try {
      return await fetch(request);
    } catch {
      return notFound();
    }
  })());
});
