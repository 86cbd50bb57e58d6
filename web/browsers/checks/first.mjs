// The first screen: a program's first prompt shows before the terminal is
// made, and what is typed meanwhile (keys, and the keys' bar) shows as
// typed, and reaches the program in order once the terminal is made. The
// terminal's script is held back by a host of the check's own, as a slow
// phone's network or processor would keep it.
import assert from 'node:assert/strict';
import {Person} from '../person.mjs';
import {prime_check} from '../programs.mjs';
import {serve} from '../server.mjs';
import {desktop} from '../tables.mjs';

const ctrlC = 'document.querySelector(\'#keys button[data-key="c"]\').click()';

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
                        const firstScreen = 'document.getElementById("first-screen")?.textContent ?? ""';
                        await tab.goto(`${host.origin}/`);
                        await tab.evaluate('document.querySelector(\'nav a[data-program="prime_check"]\').click()');
                        await person.waitFor(
                            `${firstScreen}.startsWith(${JSON.stringify(prime_check.prompt)})`,
                            'the first prompt on the first screen',
                        );
                        await person.type(typing.keys);
                        if (typing.bar) await tab.evaluate(typing.bar);
                        // (Its cursor, a blank cell, last.)
                        await person.waitFor(
                            `${firstScreen} === ${JSON.stringify(`${prime_check.prompt}${typing.first} `)}`,
                            `${JSON.stringify(typing.first)} typed, on the first screen`,
                        );
                        assert.equal(await tab.evaluate('pageUnderTest.rows'), null, 'the terminal, made already');
                        release();
                        await person.waitForScreen('is', `${prime_check.prompt}${typing.screen}`);
                        await person.waitFor(
                            'document.getElementById("first-screen") === null',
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
}
