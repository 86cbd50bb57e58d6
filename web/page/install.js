// Installing: served over http(s) from its folder (not as the single file,
// whose scripts are its own), the page is a web app to install, that works
// with no network after one visit. (A file: address can fetch neither.)
import {manifestFile} from './files.js';
import {servedFolder} from './opened.js';

// Its manifest, in the page's language, which follows a switch.
export function offerManifest(words) {
    if (!servedFolder) return;
    const link = document.createElement('link');
    link.rel = 'manifest';
    link.href = manifestFile(words.language);
    document.head.append(link);
    words.onSwitch((language) => {
        link.href = manifestFile(language);
    });
}

// Its service worker fetches the whole release again, digests it and
// caches it (and the browser compiles each script it caches): once the
// page is ready, not beside its start, where on a slow phone it made every
// task of the start longer, and this visit needs none of it.
export function cacheForOffline() {
    if (servedFolder && 'serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}
