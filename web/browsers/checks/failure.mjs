// A page whose programs do not all arrive says so in its own language: a
// sentence that names the program missing and what to do, with the file
// that did not come as a detail, and no error object's English ("Error:").
// The page is served from a host of its own, whose folder lacks a file. A
// file that does not come once, from a host busy for a moment, is asked
// for again, and the page runs.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {Person} from '../person.mjs';
import {triangle_check} from '../programs.mjs';
import {serve} from '../server.mjs';
import {desktop} from '../tables.mjs';
import {fillWords, pageLanguages, pageWords} from '../../page/words.js';

const loading = pageLanguages.map((language) => pageWords[language].loading);

// [the file taken away, the program that it belongs to]: its script, which
// the page loads as an element, and its WebAssembly, which it fetches.
const missing = [
    ['circle_calc.js', 'circle_calc'],
    ['calculator.wasm', 'calculator'],
];

// What the page says, in a language, of a program whose file did not come.
const toldIn = (language, file, name) =>
    fillWords(pageWords[language].notLoaded, {name, detail: fillWords(pageWords[language].fileNotLoaded, {file})});

// The page served from a folder of its own that lacks file: body(host).
async function servedWithout(state, file, body) {
    const folder = mkdtempSync(join(tmpdir(), 'without-'));
    cpSync(state.pageFolder, folder, {recursive: true});
    rmSync(join(folder, file));
    const host = await serve(folder);
    try {
        // The file missing, which the engine reports: no fault of the page's.
        await state.person.provoking(() => body(host));
    } finally {
        await host.stop();
        rmSync(folder, {recursive: true, force: true});
    }
}

// What a host refuses once: a program's script and its WebAssembly, and
// the terminal's script, which the page fetches ahead of its need.
const refusedOnce = ['triangle_check.js', 'triangle_check.wasm', 'xterm.js'];

export function declare(check, state) {
    check(
        "a program's files and the terminal's, each refused once by a busy host, are fetched again, and it runs",
        {on: ['served']},
        async () => {
            // The page, and the page that names the program, whose files
            // it fetches ahead (preloads).
            for (const address of ['', '#triangle_check']) {
                const host = await serve(state.pageFolder);
                try {
                    for (const file of refusedOnce) host.refuseOnce(file);
                    await state.person.inFreshTab(state.engine, desktop, async (tab) => {
                        const person = new Person(tab);
                        // Each refusal, which the engine reports as the page
                        // loads: no fault of the page's.
                        await person.provoking(() => person.open(`${host.origin}/${address}`));
                        assert.deepEqual([...host.refusing], [], `${address}: files never asked for`);
                        if (address === '') await person.choose('triangle_check', triangle_check.prompt);
                        else await person.waitForScreen('has', triangle_check.prompt);
                        await person.type('3 4 5\r');
                        await person.waitForEnd('triangle_check');
                    });
                } finally {
                    await host.stop();
                }
            }
        },
    );
    for (const [file, name] of missing) {
        check(`without ${file}, the page says in each language that ${name} did not load`, {on: ['served']}, () =>
            servedWithout(state, file, (host) =>
                state.person.inFreshTab(state.engine, desktop, async (tab) => {
                    const person = new Person(tab);
                    for (const language of pageLanguages) {
                        const told = toldIn(language, file, name);
                        await tab.goto(`${host.origin}/?lang=${language}`);
                        await person.waitFor(
                            (loading) => !loading.includes(document.getElementById('status').textContent),
                            'the status after loading',
                            {args: [loading]},
                        );
                        const status = await person.status();
                        assert.equal(status, told);
                        assert.doesNotMatch(status, /Error/);
                        assert.equal(await tab.evaluate(() => document.documentElement.lang), language);
                        if (language === 'hu' && file.endsWith('.js'))
                            await tab.screenshot(join(state.screenshots, `${state.engine.name}-failed-load-hu.png`));
                    }
                }),
            ),
        );
        check(
            `without ${file}, the page that names ${name} in its address says once that it did not load`,
            {on: ['served']},
            () =>
                servedWithout(state, file, async (host) => {
                    // Held until the status line is watched; then the host says it has none.
                    const release = host.hold(file);
                    try {
                        await state.person.inFreshTab(state.engine, desktop, async (tab) => {
                            const person = new Person(tab);
                            const told = toldIn('en', file, name);
                            await tab.goto(`${host.origin}/?lang=en#${name}`);
                            await person.waitFor(() => self.pageUnderTest !== undefined, 'the page');
                            // Each time the status line is given the sentence, as a
                            // screen reader hears it: a text put in.
                            await tab.evaluate((told) => {
                                self.toldTimes = 0;
                                new MutationObserver((records) => {
                                    for (const record of records)
                                        for (const node of record.addedNodes)
                                            if (node.textContent === told) self.toldTimes++;
                                }).observe(document.getElementById('status'), {childList: true, subtree: true});
                            }, told);
                            release();
                            await person.waitFor(
                                (told) => document.getElementById('status').textContent === told,
                                'the failure told',
                                {args: [told]},
                            );
                            // The page's start, which meets the same failure, has had its turn.
                            await new Promise((done) => setTimeout(done, 500));
                            assert.equal(await tab.evaluate(() => self.toldTimes), 1);
                        });
                    } finally {
                        release();
                    }
                }),
        );
    }
}
