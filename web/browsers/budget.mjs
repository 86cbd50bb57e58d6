// The page's weight: what a browser downloads, gzipped, for each way of
// opening it: the folder served (every file but the WebAssembly's scripts),
// the folder from the disk (every file but the WebAssembly's own), and the
// single file on its own. The same bytes every build, so a check.
import {readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

export const budget = 250 * 1024;

const gzipped = (path) => gzipSync(readFileSync(path), {level: 9}).length;

export function weights(pageFolder, singleFile) {
    const all = [];
    if (pageFolder) {
        const names = readdirSync(pageFolder);
        const without = (left) =>
            names
                .filter((name) => !name.endsWith(left))
                .reduce((sum, name) => sum + gzipped(join(pageFolder, name)), 0);
        all.push(['the page served', without('.wasm.js')], ['the page from the disk', without('.wasm')]);
    }
    if (singleFile) all.push(['the single file', gzipped(singleFile)]);
    return all;
}
