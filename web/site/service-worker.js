// Keeps the published page for use offline: the page, its modules, the core and the sample
// pictures, all taken at install into a cache named after this version. A new version (a
// new list of files, so new bytes here) installs beside the old one, takes over, and
// drops the old cache: the next visit is the new page.
// `make web-dist` fills in the version and the files (site/dist.mjs).
const VERSION = '';
const FILES = [];

const CACHE = `terrella-${VERSION}`;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: a file kept there could be of the old version.
  const requests = FILES.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(requests))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('terrella-') && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The page itself from the network while there is one, so a new version is seen at once;
// everything else (names that carry their content's hash) from the cache first.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const cached = () => caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }));
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => cached().then((hit) => hit || Response.error())));
  } else {
    event.respondWith(cached().then((hit) => hit || fetch(request)));
  }
});
