// The programs named once: programs.txt lists them, CMake builds what it
// lists, and every other file that names them all names the same programs,
// in its order. A fifth program is its folder and a line of programs.txt;
// this then names each file that still lacks it.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, it} from 'node:test';

const read = (path) => readFileSync(new URL(`../${path}`, import.meta.url), 'utf8');
const listed = read('programs.txt')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'));
const all = (text, pattern) => Array.from(text.matchAll(pattern), (match) => match[1]);
const within = (text, start, end) => {
    const from = text.indexOf(start);
    return from < 0 ? '' : text.slice(from, text.indexOf(end, from + start.length));
};
// [file, the programs that it names, in its order]
const files = [
    ['scripts/packages.sh', (text) => /^program_names="([^"]*)"/m.exec(text)?.[1].split(' ') ?? []],
    ['web/page/index.html', (text) => all(within(text, '<nav', '</nav>'), /data-program="(\w+)"/g)],
    ['web/browsers/programs.mjs', (text) => all(text, /^export const (\w+) = texts\('\1'\);$/gm)],
    [
        'web/browsers/tables.mjs',
        (text) => all(within(text, 'export const dialogues', '\n];'), /^ {8}name: '(\w+)',$/gm),
    ],
    ['web/orca/heard.mjs', (text) => all(within(text, 'export const dialogues', '\n];'), /^ {4}\{name: '(\w+)',/gm)],
    ['po/po4a.cfg', (text) => all(text, /^\[type: man\] (\w+)\/\1\.1 /gm)],
    ['tests/programs.hpp', (text) => all(within(text, 'inline const Program programs[]', ';'), /(\w+)::program/g)],
];

describe('the programs, as programs.txt names them', () => {
    it('are a list of names, each a folder with its manual page', () => {
        assert.ok(listed.length > 0);
        for (const name of listed) {
            assert.match(name, /^[a-z_]+$/);
            assert.ok(read(`${name}/${name}.1`).length > 0, `${name}/${name}.1`);
        }
    });

    it('are what CMake builds', () => {
        assert.match(read('CMakeLists.txt'), /^file\(STRINGS programs\.txt programs /m);
    });

    for (const [file, named] of files) {
        it(`are those that ${file} names`, () => {
            const names = named(read(file));
            assert.deepEqual(names, listed, `${file} names ${names.join(', ')}`);
        });
    }
});
