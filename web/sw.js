// Ringfall's service worker: keeps one build of the game (the page and its content-hashed files)
// for starts without a network. A new build is fetched whole in the background when the browser
// finds this file changed, and takes over once no page of the old one is open (the next start); the
// old build is dropped only then, so a page always gets its files from the build it came from.
'use strict';
const VERSION = '%VERSION%';
const FILES = /*FILES*/[];
const CACHE = 'ringfall-' + VERSION;

self.addEventListener('install', (event) => {
  // The page fresh from the network (never an HTTP-cached page of another build), and only the page
  // of this build: a server part-way through a deploy may still hand out the old page, whose files
  // this build lacks. Then nothing is kept, the old build stays, and the browser tries this worker
  // again at a later start. A file whose name carries its content's hash is the same wherever it
  // comes from, so the copy the page has just downloaded is taken from the browser's cache rather
  // than downloaded again.
  event.waitUntil((async () => {
    const page = await fetch(new Request('./', { cache: 'reload' }));
    if (!page.ok || !(await page.clone().text()).includes(`version: '${VERSION}'`))
      throw new Error(`the server's page is not of build ${VERSION}`);
    const cache = await caches.open(CACHE);
    try {
      await cache.addAll(FILES.filter((f) => f !== './'));
      await cache.put('./', page);
    } catch (e) {
      await caches.delete(CACHE);  // no half copy left behind to wait for the next try
      throw e;
    }
  })());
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
