// The page's service worker: keeps one build of the site for playing offline.
// Installing copies the build's files into a cache named after its version (they come from
// the browser's own cache when the page has just loaded them, so nothing is fetched twice);
// the page itself is asked of the network first, so a new build shows at once when online,
// and the kept one answers when the network is gone. A new build's worker takes over at
// once and drops the older caches: the page in use holds its files in memory already.
'use strict';

const VERSION = @VERSION@;
const FILES = @FILES@;
const CACHE = `tumblegrot-${VERSION}`;
const PAGE = './';
// A network slower than this to send the page leaves the player on the kept one.
const PAGE_WAIT_MS = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page must be this build's, or the kept files would not match it.
    const page = await fetch(PAGE, { cache: 'no-cache' });
    const text = await page.clone().text();
    if (!page.ok || !text.includes(VERSION)) throw new Error(`the page served is not build ${VERSION}`);
    await cache.put(PAGE, page);
    await cache.addAll(FILES);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('tumblegrot-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

function keptPage() {
  return caches.open(CACHE).then((cache) => cache.match(PAGE));
}

async function page(request) {
  const kept = keptPage();
  try {
    const network = fetch(request);
    const late = new Promise((resolve) => setTimeout(() => resolve(null), PAGE_WAIT_MS));
    const answer = await Promise.race([network, late.then(() => kept)]);
    if (answer) return answer;
    return await network;
  } catch (e) {
    const had = await kept;
    if (had) return had;
    throw e;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const isPage = request.mode === 'navigate' || url.pathname === scope.pathname ||
    url.pathname === `${scope.pathname}index.html`;
  if (isPage) {
    event.respondWith(page(request));
    return;
  }
  // Everything else never changes under its name: the kept copy, else the network; a file
  // fetched only when wanted (the full font) is kept from then on too.
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })
    .then((kept) => kept || fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    }))));
});
