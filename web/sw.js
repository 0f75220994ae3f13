// The offline copy of the game. The build writes BUILD (a hash of every file of the page) and
// FILES below; a new build is a new cache, filled on install, and the old one goes when the new
// worker takes over, so the next start runs the new build (never a mix of two).
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'catcounter-' + BUILD;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(c => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('catcounter-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  // The services server's answers are never the offline copy's.
  if (url.pathname.startsWith('/v1/') || url.pathname === '/healthz') return;
  // The page itself whatever its query (?seed=, ?scene=), every other file by its path.
  const key = url.pathname.endsWith('/') || url.pathname.endsWith('/index.html') ? new Request('./') : event.request;
  event.respondWith(caches.open(CACHE).then(c => c.match(key, { ignoreSearch: true }).then(hit => hit || fetch(event.request))));
});
