// The floor's service worker: keeps the floor's files as the game's worker keeps the site's
// (packaging/web/service_worker.js.in), so that the work a browser does right after the start,
// copying files into its cache and running the worker, is the same on both sides.
'use strict';
const name = 'tank-bench-floor';
const files = ['bare.html', 'bare.js'];

self.addEventListener('install', (event) => {
  if (event.addRoutes) {
    event.waitUntil(event.addRoutes({condition: {requestMethod: 'POST'}, source: 'network'})
      .catch(() => {}));
  }
  event.waitUntil((async () => {
    const cache = await caches.open(name);
    await cache.addAll(files.map((file) => new Request(file, {cache: 'reload'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request, {cache: 'no-cache'}).catch(async () => {
      const cache = await caches.open(name);
      return (await cache.match('bare.html')) || Response.error();
    }));
    return;
  }
  event.respondWith((async () => (await caches.match(request)) || fetch(request))());
});
