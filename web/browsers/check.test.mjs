// The page test's names, checked before any browser runs: what a check
// declares (check.mjs's declaring), and ENGINES and WAYS (run.mjs, listing
// its plan without launching anything).
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';
import {Misnamed, declaring, whyNot} from './check.mjs';

const known = {ways: ['served', 'disk', 'single-file', 'phone', 'served, offline'], engines: ['chromium', 'firefox']};
const engine = {name: 'firefox', cannot: {clipboard: 'its driver reads no clipboard'}};
const way = {name: 'served', timeout: 1000};

// A checks file's declare, given check, for the way and engine above.
function declared(declare) {
    const file = {name: 'zz.mjs', declared: 0};
    const planned = [];
    declare(declaring(file, engine, way, known, planned));
    return {file, planned};
}

describe("a check's declaration", () => {
    const body = async () => {};
    for (const [declaration, wrong] of [
        [{engines: ['Firefox']}, 'no engine named "Firefox"'],
        [{on: ['offline']}, 'no way of opening named "offline"'],
        [{needs: ['clipbaord']}, 'no ability named "clipbaord"'],
        [{engine: ['firefox']}, 'no declaration named engine'],
        [{on: 'served'}, 'on is not a list'],
        [{timeout: '90 s'}, 'timeout is not a time in ms'],
        [{reset: 'yes'}, 'reset is true or false'],
    ]) {
        it(`names only what exists: ${JSON.stringify(declaration)}`, () => {
            // Misnamed whether or not the check would run in this way and engine.
            for (const on of [undefined, ['phone']])
                assert.throws(
                    () => declared((check) => check('a check', {on, ...declaration}, body)),
                    (error) =>
                        error instanceof Misnamed &&
                        error.message.startsWith('checks/zz.mjs: "a check": ') &&
                        error.message.includes(wrong),
                );
        });
    }

    it('is counted for its file, and planned only for its ways and engines', () => {
        const {file, planned} = declared((check) => {
            check('everywhere', {}, body);
            check('on the phone', {on: ['phone']}, body);
            check('in Chromium', {engines: ['chromium']}, body);
            check('served, in Firefox, in its time', {on: ['served'], engines: ['firefox'], timeout: 5}, body);
        });
        assert.equal(file.declared, 4);
        assert.deepEqual(
            planned.map(({what, timeout}) => [what, timeout]),
            [
                ['everywhere', 1000],
                ['served, in Firefox, in its time', 5],
            ],
        );
    });

    it('gives no two checks of one way the same name', () => {
        assert.throws(
            () =>
                declared((check) => {
                    check('twice', {}, body);
                    check('twice', {}, body);
                }),
            (error) => error instanceof Misnamed && error.message.includes('a second check of that name'),
        );
    });

    it('is not run, with the reason, where the engine or the way lacks what it needs', () => {
        const {planned} = declared((check) => check('copies', {needs: ['touch', 'clipboard']}, body));
        assert.deepEqual(planned[0].needs, ['touch', 'clipboard']);
        assert.equal(whyNot(planned[0].needs, engine, way), engine.cannot.clipboard);
        const fileWay = {...way, cannot: {touch: 'no finger on a file'}};
        assert.equal(whyNot(planned[0].needs, engine, fileWay), 'no finger on a file');
        assert.equal(whyNot(['touch'], engine, way), undefined);
    });
});

describe("the run's ENGINES and WAYS", () => {
    const folder = mkdtempSync(join(tmpdir(), 'page-'));
    writeFileSync(join(folder, 'index.html'), '<!doctype html>\n');
    after(() => rmSync(folder, {recursive: true, force: true}));
    const list = (environment) =>
        spawnSync(process.execPath, [fileURLToPath(new URL('./run.mjs', import.meta.url)), '--list', folder], {
            env: {...process.env, ENGINES: '', WAYS: '', ...environment},
            encoding: 'utf8',
        });

    for (const [variable, name] of [
        ['ENGINES', 'chrome'],
        ['WAYS', 'dsk'],
        ['ENGINES', 'chromium,'],
    ]) {
        it(`${variable}=${name} stops the run, naming it`, () => {
            const run = list({[variable]: name});
            assert.equal(run.status, 2, run.stderr);
            assert.match(run.stderr, new RegExp(`^run.mjs: ${variable}: no [a-z ]+ named "${name.split(',').pop()}"`));
            assert.equal(run.stdout, '');
        });
    }

    it('that exist pick the checks listed', () => {
        const run = list({ENGINES: 'webkit', WAYS: 'disk'});
        assert.equal(run.status, 0, run.stderr);
        const names = run.stdout.trim().split('\n');
        assert.ok(names.some((name) => name.startsWith('webkit, disk: ')));
        assert.deepEqual(
            names.filter((name) => !name.startsWith('webkit, disk: ') && !name.startsWith('the weight: ')),
            [],
        );
    });
});
