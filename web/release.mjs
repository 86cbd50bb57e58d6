// A release of the page, as its service worker knows it: each file's
// SHA-256 digest, the release's name made from them all, and sw.js filled in
// with both. The assembly writes the release with it, and the page's test
// makes another with it.
import {createHash} from 'node:crypto';
import {cachePrefix} from './page/files.js';

export const sha256 = (bytes) => createHash('sha256').update(bytes).digest('base64');

// Replaces the one placeholder in text, or fails, naming the file: a
// placeholder lost or doubled would ship a page that never says so.
export function fillOnce(file, text, placeholder, value) {
    const count = text.split(placeholder).length - 1;
    if (count !== 1) throw new Error(`${file}: ${placeholder} is there ${count} times, not once`);
    return text.replace(placeholder, () => value);
}

// files: name to contents, every file of the release but sw.js. The page's
// address (./) is its index.html. The worker caches what a served page
// loads: not the WebAssembly's scripts, which only a page from the disk
// does, and which the browser would compile as it cached them, on a phone's
// first visit.
export function digests(files) {
    const all = {};
    for (const [name, contents] of files) if (!name.endsWith('.wasm.js')) all[name] = sha256(contents);
    all['./'] = all['index.html'];
    return all;
}

export const releaseName = (files) =>
    `${cachePrefix}${createHash('sha256')
        .update(JSON.stringify(digests(files)))
        .digest('hex')
        .slice(0, 16)}`;

// The service worker of the release, from its source (page/sw.js).
export function serviceWorker(source, files) {
    let filled = fillOnce('sw.js', source, "'RELEASE'", `'${releaseName(files)}'`);
    filled = fillOnce('sw.js', filled, "'PREFIX'", `'${cachePrefix}'`);
    return fillOnce('sw.js', filled, "'FILES'", JSON.stringify(digests(files), null, 4));
}
