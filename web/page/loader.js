// Loading: each program (its module, its manual page and its compiled
// WebAssembly) once, when first wanted; and the terminal's script. Each
// program's module is a classic script that adds itself to
// self.consolePrograms, and its WebAssembly a file, or a classic script
// that adds it to self.consoleWasm (as a file: address can load a script,
// but not fetch a file or import a module), already run where the page is
// a single file.
import {FileNotLoaded, loadScript, preload} from './fetch.js';
import {programFiles, terminalScript} from './files.js';
import {servedFolder} from './opened.js';

// A program that could not be loaded, or not run for want of the terminal:
// its name, and why (cause).
export class ProgramNotLoaded extends Error {
    constructor(program, cause) {
        super(`${program} could not be loaded`, {cause});
        this.program = program;
    }
}

// A program's WebAssembly: served, compiled while it downloads (or, from a
// host that does not call it application/wasm, once it has); opened from the
// disk, or as the single file, from its script's base64.
async function compiled(name) {
    const {wasm, wasmScript} = programFiles(name);
    if (servedFolder) {
        try {
            return await WebAssembly.compileStreaming(fetch(wasm));
        } catch {
            const response = await fetch(wasm);
            if (!response.ok) throw new FileNotLoaded(wasm);
            return WebAssembly.compile(await response.arrayBuffer());
        }
    }
    if (!self.consoleWasm?.has(name)) await loadScript(wasmScript);
    return WebAssembly.compile(Uint8Array.from(atob(self.consoleWasm.get(name)), (c) => c.charCodeAt(0)));
}

async function load(name) {
    try {
        const wasm = compiled(name);
        if (!self.consolePrograms?.has(name)) await loadScript(programFiles(name).script);
        const {create, manual} = self.consolePrograms.get(name);
        return {create, wasm: await wasm, manual};
    } catch (error) {
        throw new ProgramNotLoaded(name, error);
    }
}

// A program, loaded once: {create, wasm, manual}, by name.
const loading = new Map();
export function loaded(name) {
    if (!loading.has(name)) loading.set(name, load(name));
    return loading.get(name);
}

// The terminal's script, once: already run where the page is a single file.
let terminalLoading = null;
export function terminalLoaded() {
    if (terminalLoading === null) terminalLoading = self.Terminal ? Promise.resolve() : loadScript(terminalScript);
    return terminalLoading;
}

// The terminal's script ahead of need. Served, it is fetched, and run only
// when a program is first wanted: its running is the page's longest task,
// which a slow phone would spend in the middle of the reader's first taps.
// From the disk, where nothing is fetched ahead, loaded and run; and so
// where the fetch ahead did not come, as any script is asked for again.
export function terminalFetched() {
    if (self.Terminal || !servedFolder) return terminalLoaded();
    return new Promise((resolve, reject) => {
        const link = preload(terminalScript, 'script');
        link.onload = resolve;
        link.onerror = () => terminalLoaded().then(resolve, reject);
    });
}
