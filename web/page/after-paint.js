// The page's scripts but its words, loaded once the page is first drawn:
// its text comes first, not sharing a slow network with the scripts, which
// follow (page.js, whose loading of programs fetches the terminal's,
// xterm.js, when it is wanted). The single file holds its scripts and has
// no need of this.
import {pageScript, programFiles} from './files.js';
import {afterFrame} from './frames.js';
import {addressedProgram, servedFolder} from './opened.js';
import {preload} from './fetch.js';

// A program that the address names is wanted at once: its files are
// fetched beside the page's scripts, not after them. The terminal to run
// it in is not: its script, fetched beside them, held the first prompt
// back on a slow phone; it comes once that prompt shows, as the terminal
// is made. (Served only: a file: address fetches nothing ahead.)
const named = addressedProgram();
const wanted =
    named === null || !servedFolder
        ? []
        : [
              [programFiles(named).script, 'script'],
              [programFiles(named).wasm, 'fetch'],
          ];
afterFrame(() => {
    for (const [file, as] of wanted) preload(file, as);
    const script = document.createElement('script');
    script.src = pageScript;
    script.async = false;
    document.head.append(script);
});
