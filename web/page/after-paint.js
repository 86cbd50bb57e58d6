// The page's scripts but its words, loaded once the page is first drawn:
// its text comes first, not sharing a slow network with the terminal's
// 66 KiB, and the terminal follows. They run in the order that this
// script's data-scripts names them, as deferred scripts would. (The single
// file holds them all, in that order, and has no need of this.)
'use strict';
{
    const names = document.currentScript.dataset.scripts.split(' ');
    let loading = false;
    const load = () => {
        if (loading) return;
        loading = true;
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
