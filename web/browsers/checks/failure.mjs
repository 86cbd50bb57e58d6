// A page whose programs do not all arrive says so in its own language: a
// sentence that names the program missing and what to do, with the file
// that did not come as a detail, and no error object's English ("Error:").
// The page is served from a host of its own, whose folder lacks a file.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {Person} from '../person.mjs';
import {serve} from '../server.mjs';
import {desktop} from '../tables.mjs';

const require = createRequire(import.meta.url);
const {pageWords, pageLanguages, fillWords} = require('../../page/words.js');

const loading = pageLanguages.map((language) => pageWords[language].loading);

// [the file taken away, the program that it belongs to]: its script, which
// the page loads as an element, and its WebAssembly, which it fetches.
const missing = [
    ['circle_calc.js', 'circle_calc'],
    ['calculator.wasm', 'calculator'],
];

export function declare(check, state) {
    for (const [file, name] of missing) {
        check(
            `without ${file}, the page says in each language that ${name} did not load`,
            {on: ['served']},
            async () => {
                const folder = mkdtempSync(join(tmpdir(), 'without-'));
                cpSync(state.pageFolder, folder, {recursive: true});
                rmSync(join(folder, file));
                const host = await serve(folder);
                try {
                    // The file missing, which the engine reports: no fault of the page's.
                    await state.person.provoking(() =>
                        state.person.inFreshTab(state.engine, desktop, async (tab) => {
                            const person = new Person(tab);
                            for (const language of pageLanguages) {
                                const words = pageWords[language];
                                const told = fillWords(words.notLoaded, {
                                    name,
                                    detail: fillWords(words.fileNotLoaded, {file}),
                                });
                                await tab.goto(`${host.origin}/?lang=${language}`);
                                await person.waitFor(
                                    `!${JSON.stringify(loading)}.includes(document.getElementById('status').textContent)`,
                                    'the status after loading',
                                );
                                const status = await tab.evaluate('document.getElementById("status").textContent');
                                assert.equal(status, told);
                                assert.doesNotMatch(status, /Error/);
                                assert.equal(await tab.evaluate('document.documentElement.lang'), language);
                                if (language === 'hu' && file.endsWith('.js'))
                                    await tab.screenshot(
                                        join(state.screenshots, `${state.engine.name}-failed-load-hu.png`),
                                    );
                            }
                        }),
                    );
                } finally {
                    await host.stop();
                    rmSync(folder, {recursive: true, force: true});
                }
            },
        );
    }
}
