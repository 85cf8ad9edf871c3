// The page's service worker: keeps the page, its script, wasm, data, manifest and icons of one
// build in a cache of that build's name, stored when the worker installs, so the game plays
// with no connection. The page itself is asked of the network first (a new build is seen at
// the next visit; its own worker then replaces this one and the old cache is dropped) and
// taken from the cache when the network fails. The stamped file names carry their content
// tag, so they are taken from the cache first. Written by the web build from a template.
'use strict';
const BUILD = 'salon-@SALON_BUILD@';
const FILES = @SALON_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(BUILD).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('salon-') && n !== BUILD).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() => caches.open(BUILD).then((cache) => cache.match('./', {ignoreVary: true}))
      .then((page) => page || Response.error())));
    return;
  }
  event.respondWith(caches.open(BUILD).then((cache) => cache.match(request, {ignoreVary: true}))
    .then((kept) => kept || fetch(request)));
});
