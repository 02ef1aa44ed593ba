// Keeps a copy of the build so the game starts without a network after one visit. The cache's name carries
// a hash of the files, so a new build replaces the old copy.
const CACHE = 'cadence-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('cadence-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself is "./" or "index.html" (with or without a query); the rest by their own address.
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(
    caches.open(CACHE).then((c) => c.match(key, {ignoreSearch: request.mode === 'navigate'})).then((hit) => hit || fetch(request)));
});
