// The page's service worker, where the page is served over http(s): after
// one visit, the page runs with no network at all. It caches this release
// whole, each file checked against the digest that the build wrote here,
// so that a file of another release (a server, a proxy or the browser's
// cache halfway through an update) fails the install and leaves the release
// that runs in place. It takes over once no page of the previous release is
// open, and then deletes that release's cache: a page is never a mix of two.
// The release's name, that of every release's cache, and each file's
// digest, as release.mjs fills them in.
const release = 'RELEASE';
const prefix = 'PREFIX';
const files = 'FILES';

async function digest(response) {
    const bytes = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
    return btoa(String.fromCharCode(...bytes));
}

async function cacheRelease() {
    const cache = await caches.open(release);
    try {
        await Promise.all(
            Object.entries(files).map(async ([name, expected]) => {
                const response = await fetch(name, {cache: 'no-cache'});
                if (!response.ok || (await digest(response.clone())) !== expected)
                    throw new Error(`${name} is not of this release`);
                await cache.put(name, response);
            }),
        );
    } catch (error) {
        await caches.delete(release);
        throw error;
    }
}

async function deleteOtherReleases() {
    for (const name of await caches.keys()) {
        if (name.startsWith(prefix) && name !== release) await caches.delete(name);
    }
}

// Only this release's cache answers, and the network only for what it has
// not (another page of the same site, say).
async function answer(request) {
    const cache = await caches.open(release);
    return (await cache.match(request, {ignoreSearch: true})) || fetch(request);
}

self.addEventListener('install', (event) => event.waitUntil(cacheRelease()));
self.addEventListener('activate', (event) => event.waitUntil(deleteOtherReleases()));
self.addEventListener('fetch', (event) => event.respondWith(answer(event.request)));
