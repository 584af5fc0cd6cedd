// The page's offline copy: the service worker keeps every file of one build in a cache named
// after that build, and serves the page from it, so a second visit plays without a network.
// A new build (this file changes with every build: the version below) downloads beside the
// running one and waits; the page switches to it before the game starts, never in the middle
// of a game, so the page, the program and its data always come from one build.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `roadmerge-${VERSION}`;
const scope = new URL('./', self.location).pathname;

self.addEventListener('install', (event) => {
  // Straight from the network (past the browser's HTTP cache): one build's files together.
  // Those already in this build's cache stay: a first visit's page put the large files it
  // downloaded there before it asked for this worker.
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const kept = new Set((await cache.keys()).map((request) => new URL(request.url).pathname.slice(scope.length)));
    await cache.addAll(FILES.filter((f) => !kept.has(f)).map((f) => new Request(f, { cache: 'reload' })));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key.startsWith('roadmerge-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

// The page asks for the waiting build when no game is running in it.
self.addEventListener('message', (event) => {
  if (event.data === 'roadmerge-activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(scope)) return;
  const name = url.pathname.slice(scope.length) || 'roadmerge.html';
  if (!FILES.includes(name)) return;  // this file itself and anything else: the network
  event.respondWith((async () => {
    const hit = await (await caches.open(CACHE)).match(name);
    return hit ?? fetch(request);
  })());
});
