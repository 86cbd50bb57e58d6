// The first screen: a program's first prompt shows before the terminal is
// made, and what is typed meanwhile (keys, and the keys' bar) shows as
// typed, and reaches the program in order once the terminal is made. The
// terminal's script is held back by a host of the check's own, as a slow
// phone's network or processor would keep it. A program that ends at once
// after the load shows its end at once, though the screen reader's log
// waits a while after the load to speak.
import assert from 'node:assert/strict';
import {Person, shown} from '../person.mjs';
import {prime_check} from '../programs.mjs';
import {serve} from '../server.mjs';
import {desktop} from '../tables.mjs';
import {fillWords, pageWords} from '../../page/words.js';

// Runs in the page: the keys' bar's Ctrl-C pressed; and the text of the
// first screen, where it is.
const ctrlC = () => document.querySelector('#keys button[data-key="c"]').click();
const firstScreen = () => document.getElementById('first-screen')?.textContent ?? '';

// What is typed before the terminal is made; the first screen then; the
// terminal's screen once made, and the lines that the program was sent.
const typings = [
    {keys: '1\b7\r', first: '7\n', screen: `7\n${prime_check.prime}`, sent: ['7\n']},
    {keys: '7', bar: ctrlC, first: '7', screen: '7^C', sent: []},
];

export function declare(check, state) {
    check(
        'the first prompt shows before the terminal is made, and what is typed meanwhile reaches the program',
        {on: ['served']},
        async () => {
            for (const typing of typings) {
                const host = await serve(state.pageFolder);
                const release = host.hold('xterm.js');
                try {
                    await state.person.inFreshTab(state.engine, desktop, async (tab) => {
                        const person = new Person(tab);
                        await tab.goto(`${host.origin}/`);
                        await tab.evaluate(() => document.querySelector('nav a[data-program="prime_check"]').click());
                        await person.waitFor(
                            (firstScreen, prompt) => firstScreen().startsWith(prompt),
                            'the first prompt on the first screen',
                            {args: [firstScreen, prime_check.prompt]},
                        );
                        await person.type(typing.keys);
                        if (typing.bar) await tab.evaluate(typing.bar);
                        // (Its cursor, a blank cell, last.)
                        await person.waitFor(
                            (firstScreen, shows) => firstScreen() === shows,
                            `${JSON.stringify(typing.first)} typed, on the first screen`,
                            {args: [firstScreen, `${prime_check.prompt}${typing.first} `]},
                        );
                        assert.equal(
                            await tab.evaluate(() => pageUnderTest.rows === null),
                            true,
                            'the terminal, made already',
                        );
                        release();
                        await person.waitForScreen('is', `${prime_check.prompt}${typing.screen}`);
                        await person.waitFor(
                            () => document.getElementById('first-screen') === null,
                            'the first screen, gone',
                        );
                        assert.deepEqual(await person.sent(), typing.sent);
                    });
                } finally {
                    release();
                    await host.stop();
                }
            }
        },
    );

    // How soon after the answer the end must show, as the page sees it: well
    // before the log's first row, which waits seconds after the load.
    const soon = 1000;
    check("a program that ends at once after the page's load shows its end at once", {on: ['served']}, async () => {
        await state.person.inFreshTab(state.engine, desktop, async (tab) => {
            const person = new Person(tab);
            await tab.goto(`${state.person.url}#prime_check`);
            await person.waitFor(() => self.pageUnderTest !== undefined, "the page's scripts");
            await person.waitForScreen('is', prime_check.prompt.trimEnd());
            const ended = fillWords(pageWords.en.ended, {name: 'prime_check', status: 0});
            const again = fillWords(pageWords.en.again, {name: 'prime_check'});
            // When the answer, the end (its words, the button that runs it
            // again, the status line) and the log's first row show.
            await tab.evaluate(
                (shown, answer, ended, again) => {
                    const seen = (self.seen = {});
                    const at = (what, shows) => {
                        if (seen[what] === undefined && shows) seen[what] = performance.now();
                    };
                    new MutationObserver(() => {
                        at('answer', shown().includes(answer));
                        at(
                            'end',
                            !document.getElementById('end').hidden &&
                                document.getElementById('end-said').textContent === ended &&
                                document.getElementById('again').textContent === again &&
                                document.getElementById('status').textContent === ended,
                        );
                        at('row', document.getElementById('transcript').childElementCount > 0);
                    }).observe(document.body, {subtree: true, childList: true, characterData: true, attributes: true});
                },
                shown,
                prime_check.prime,
                ended,
                again,
            );
            await person.type('7\r');
            await person.waitFor(
                () => self.seen.answer !== undefined && self.seen.end !== undefined,
                'the answer and the end',
            );
            const {answer, end, row, loaded} = await tab.evaluate(() => ({
                ...self.seen,
                loaded: performance.getEntriesByType('navigation')[0].loadEventEnd,
            }));
            const after = (at) => (at === undefined ? 'not yet' : `${Math.round(at - loaded)} ms`);
            // (Where the answer itself comes as late as the log's first row,
            // a page that held its end for the row would pass too: the
            // figure says when each came.)
            const shows = `typed at once, prime_check's answer came ${after(answer)} after the load, its end ${after(end)}, the log's first row ${after(row)}`;
            assert.ok(end - answer < soon, shows);
            state.figures.push(shows);
        });
    });
}
