// The page's weight: what a browser downloads, gzipped, for the folder and
// for the single file on its own. The same bytes every build, so a check.
import {readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

export const budget = 250 * 1024;

const gzipped = (path) => gzipSync(readFileSync(path), {level: 9}).length;

export function weights(pageFolder, singleFile) {
    const all = [];
    if (pageFolder)
        all.push(['the page', readdirSync(pageFolder).reduce((sum, name) => sum + gzipped(join(pageFolder, name)), 0)]);
    if (singleFile) all.push(['the single file', gzipped(singleFile)]);
    return all;
}
