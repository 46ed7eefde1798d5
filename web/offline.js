// The game offline: the whole build is kept in a cache named after the build's own hash.
// A visit is served from the cache of the build that installed; a new build is fetched in the
// background and waits until every page of the old one is closed, so it takes over at the
// next start, never in the middle of play.
'use strict';
const build = '@BUILD_HASH@';
const cacheName = 'brisktide-' + build;
const files = ['./', 'brisktide.html', 'brisktide.js', 'brisktide.wasm', 'brisktide.data',
  'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png', 'favicon.ico'];

self.addEventListener('install', (event) => {
  // (No reuse of the browser's HTTP cache: every file comes from this build.)
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('brisktide-') && name !== cacheName)
    .map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page's address carries flags (?scene=...): any of them is the cached page.
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(request)));
});
