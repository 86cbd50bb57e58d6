// The names of the page's files, for the page, its assembly and its
// release: the scripts that it loads, each program's, the manifest in each
// language, and what each release's cache is called.

// The terminal's script (xterm.js), which the page runs when a program is
// first wanted; and the page's own scripts but its words, which it runs
// once it is first drawn (after-paint.js).
export const terminalScript = 'xterm.js';
export const pageScript = 'page.js';

// A program's module and manual page, as a classic script; its
// WebAssembly, as a file that a served page fetches, and as a classic
// script, in base64, for a page that a file: address opens.
export const programFiles = (name) => ({script: `${name}.js`, wasm: `${name}.wasm`, wasmScript: `${name}.wasm.js`});

// The web app's manifest in a language: the English one has the plain name.
export const manifestFile = (language) =>
    language === 'en' ? 'manifest.webmanifest' : `manifest.${language}.webmanifest`;

// Each release's cache is this, then a digest of the release.
export const cachePrefix = 'console-programs-';
