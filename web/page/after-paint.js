// The page's scripts but its words, loaded once the page is first drawn:
// its text comes first, not sharing a slow network with the scripts, which
// follow (and app.js loads the terminal's, xterm.js, when it is wanted).
// They run in the order that this script's data-scripts names them, as
// deferred scripts would. (The assembled folder names one, page.js, which
// joins them in that order; the single file holds them all, in that order,
// and has no need of this.)
'use strict';
{
    const names = document.currentScript.dataset.scripts.split(' ');
    // A program that the address names is wanted at once, and the terminal
    // to run it in: their files are fetched beside the page's scripts, not
    // after app.js, which runs them. (Served only: a file: address fetches
    // nothing ahead.)
    const named = document.querySelector(`nav a[data-program="${CSS.escape(location.hash.slice(1))}"]`);
    const wanted =
        named === null || !/^https?:$/.test(location.protocol)
            ? []
            : [
                  ['xterm.js', 'script'],
                  [`${named.dataset.program}.js`, 'script'],
                  [`${named.dataset.program}.wasm`, 'fetch'],
              ];
    let loading = false;
    const load = () => {
        if (loading) return;
        loading = true;
        for (const [file, kind] of wanted) {
            const link = document.createElement('link');
            link.rel = 'preload';
            link.href = file;
            link.as = kind;
            // As app.js fetches it: same-origin credentials.
            if (kind === 'fetch') link.crossOrigin = 'anonymous';
            document.head.append(link);
        }
        for (const name of names) {
            const script = document.createElement('script');
            script.src = name;
            script.async = false;
            document.head.append(script);
        }
    };
    // After the frame that draws the page; and where no frame is drawn (a
    // page opened behind others), in a while all the same.
    requestAnimationFrame(() => setTimeout(load));
    setTimeout(load, 500);
}
