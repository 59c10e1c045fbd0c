// Ringfall's service worker: keeps one build of the game (the page and its content-hashed files)
// for starts without a network. A new build is fetched whole in the background when the browser
// finds this file changed, and takes over once no page of the old one is open (the next start); the
// old build is dropped only then, so a page always gets its files from the build it came from.
'use strict';
const VERSION = '%VERSION%';
const FILES = /*FILES*/[];
const CACHE = 'ringfall-' + VERSION;

self.addEventListener('install', (event) => {
  // The page fresh from the network (never an HTTP-cached page of another build); a file whose name
  // carries its content's hash is the same wherever it comes from, so the copy the page has just
  // downloaded is taken from the browser's cache rather than downloaded again.
  const request = (f) => (f === './' ? new Request(f, { cache: 'reload' }) : f);
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map(request))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((k) => k.startsWith('ringfall-') && k !== CACHE).map((k) => caches.delete(k)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries options (?lang=de, ?bot): every one of them is the same page.
  const navigation = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(navigation ? './' : request, { ignoreSearch: navigation });
    return hit || fetch(request);
  }));
});
