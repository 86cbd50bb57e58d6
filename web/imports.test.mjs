// The imports of web/'s scripts run one way: no cycle, and the page test's
// runner (browsers/run.mjs, browsers/check.mjs) imported by nothing but
// itself and its tests, so that the drivers, person.mjs and the checks load
// on their own; and the page's entries (the modules that the assembly makes
// the page's scripts of) imported by nothing, so that each module below them
// is handed what it needs rather than reach back for it.
// What a script imports is read from its text: every import, export ...
// from, import() and require() (createRequire's too) of a literal path.
import assert from 'node:assert/strict';
import {readFileSync, readdirSync} from 'node:fs';
import {dirname, join, relative, resolve} from 'node:path';
import {describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';

const web = dirname(fileURLToPath(import.meta.url));

function scripts(folder) {
    return readdirSync(folder, {withFileTypes: true}).flatMap((entry) => {
        const path = join(folder, entry.name);
        if (entry.isDirectory()) return entry.name === 'node_modules' ? [] : scripts(path);
        return /\.m?js$/.test(entry.name) ? [path] : [];
    });
}

const specifier =
    /(?:^|\s)(?:import|export)\s[^;]*?from\s*['"]([^'"]+)['"]|import\s*\(\s*['"]([^'"]+)['"]|require\s*\(\s*['"]([^'"]+)['"]|^import\s*['"]([^'"]+)['"]|createRequire\([^)]*\)\s*\(\s*['"]([^'"]+)['"]/gm;

// Each script of web/, by its path from web/: the scripts of web/ that it imports.
function importsOf() {
    const graph = new Map();
    for (const path of scripts(web)) {
        const text = readFileSync(path, 'utf8');
        const imported = Array.from(text.matchAll(specifier), (m) => m.slice(1).find((name) => name !== undefined))
            .filter((name) => name.startsWith('.'))
            .map((name) => relative(web, resolve(dirname(path), name)));
        graph.set(relative(web, path), imported);
    }
    return graph;
}

// A cycle of the graph (name: the names it imports), as the names around
// it, the first again at the end; or null.
export function cycleIn(graph) {
    const state = new Map(); // a name: 'open' while its imports are followed, then 'done'
    const path = [];
    const visit = (name) => {
        if (state.get(name) === 'done') return null;
        if (state.get(name) === 'open') return [...path.slice(path.indexOf(name)), name];
        state.set(name, 'open');
        path.push(name);
        for (const next of graph.get(name) ?? []) {
            const found = visit(next);
            if (found) return found;
        }
        path.pop();
        state.set(name, 'done');
        return null;
    };
    for (const name of graph.keys()) {
        const found = visit(name);
        if (found) return found;
    }
    return null;
}

describe("web/'s imports", () => {
    const graph = importsOf();

    it('are read from every kind of import', () => {
        assert.ok(graph.get('browsers/run.mjs').includes('browsers/check.mjs'));
        assert.ok(graph.get('browsers/person.mjs').includes('page/words.js'));
        assert.ok(graph.get('browsers/checks/offline.mjs').includes('release.mjs'));
    });

    it('make no cycle', () => {
        assert.deepEqual(
            cycleIn(
                new Map([
                    ['a', ['b']],
                    ['b', ['c']],
                    ['c', ['b']],
                ]),
            ),
            ['b', 'c', 'b'],
        );
        assert.equal(
            cycleIn(
                new Map([
                    ['a', ['b', 'c']],
                    ['b', ['c']],
                    ['c', []],
                ]),
            ),
            null,
        );
        assert.equal(cycleIn(graph), null);
    });

    it("leave the page test's runner to itself", () => {
        const runner = ['browsers/run.mjs', 'browsers/check.mjs'];
        const back = [];
        for (const [name, imported] of graph)
            for (const target of imported)
                if (runner.includes(target) && !runner.includes(name) && !name.endsWith('.test.mjs'))
                    back.push(`${name} imports ${target}`);
        assert.deepEqual(back, []);
        assert.ok(!graph.get('browsers/check.mjs').includes('browsers/run.mjs'));
    });

    it("leave the page's entries to themselves", () => {
        const entries = ['page/app.js', 'page/language.js', 'page/after-paint.js'];
        assert.ok(graph.get('page/app.js').includes('page/screen.js'));
        const back = [];
        for (const [name, imported] of graph)
            for (const target of imported) if (entries.includes(target)) back.push(`${name} imports ${target}`);
        assert.deepEqual(back, []);
    });
});
