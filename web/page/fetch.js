// Fetching the page's files as a file: address allows: a classic script
// run, a file fetched ahead of its use; and the error of a file that did
// not come.

// A file of the page that did not come. The status says it in the page's
// language (status.js), as a detail of the sentence that says which
// program is missing; the browser's own errors, where it gives one, are in
// its words.
export class FileNotLoaded extends Error {
    constructor(file) {
        super(`${file} did not load`);
        this.file = file;
    }
}

// A classic script run, from the file's address or another of its (src);
// else the error that the file did not come.
function scriptRun(file, src = file) {
    return new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = src;
        script.onload = resolve;
        script.onerror = () => {
            script.remove();
            reject(new FileNotLoaded(file));
        };
        document.head.append(script);
    });
}

// A classic script, run: asked for once more, a moment later, where it did
// not come, before the page says so, as a network that drops a request now
// and then, or a host busy for a moment, would have one file fail the whole
// page. (The script that did not come has not run: it runs once.) Asked for
// at another address of the file, a query that hosts and the service worker
// pass over: WebKit answers a script at the first address with the failure
// of its fetch ahead (preload), where there was one.
export function loadScript(file) {
    return scriptRun(file).catch(() =>
        new Promise((resolve) => setTimeout(resolve, 300)).then(() => scriptRun(file, `${file}?again`)),
    );
}

// A file fetched ahead, as the page will use it (as: 'script' or 'fetch',
// the latter with same-origin credentials, as fetch() asks for it): its
// link, whose load and error events tell when it came.
export function preload(file, as) {
    const link = document.createElement('link');
    link.rel = 'preload';
    link.as = as;
    link.href = file;
    if (as === 'fetch') link.crossOrigin = 'anonymous';
    document.head.append(link);
    return link;
}
