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

function scriptRun(file) {
    return new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = file;
        script.onload = resolve;
        script.onerror = () => {
            script.remove();
            reject(new FileNotLoaded(file));
        };
        document.head.append(script);
    });
}

// A classic script, run: fetched once more where it did not come, before
// the page says so, as a network that drops a request now and then, or a
// host busy for a moment, would have it fail the whole page for one file.
// (The script that did not come has not run: it runs once.)
export function loadScript(file) {
    return scriptRun(file).catch(() => scriptRun(file));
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
