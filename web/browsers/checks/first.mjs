// The first screen: a program's first prompt shows before the terminal is
// made, and what is typed meanwhile shows as typed, and reaches the program
// once it is. The terminal's script is held back by a host of the check's
// own, as a slow phone's network or processor would keep it.
import assert from 'node:assert/strict';
import {Person} from '../person.mjs';
import {prime_check} from '../programs.mjs';
import {serve} from '../server.mjs';
import {desktop} from '../tables.mjs';

export function declare(check, state) {
    check(
        'the first prompt shows before the terminal is made, and what is typed meanwhile reaches the program',
        {on: ['served']},
        async () => {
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
                    await person.type('1\b7\r');
                    await person.waitFor(
                        `${firstScreen} === ${JSON.stringify(`${prime_check.prompt}7\n `)}`,
                        'what was typed, on the first screen',
                    );
                    assert.equal(await tab.evaluate('pageUnderTest.rows'), null, 'the terminal, made already');
                    release();
                    await person.waitForScreen('is', `${prime_check.prompt}7\n${prime_check.prime}`);
                    await person.waitFor('document.getElementById("first-screen") === null', 'the first screen, gone');
                    assert.deepEqual(await person.sent(), ['7\n']);
                });
            } finally {
                release();
                await host.stop();
            }
        },
    );
}
