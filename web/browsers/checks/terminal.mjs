// What the terminal does once a program runs: the line editor, typing
// ahead, paste, Ctrl-C and Ctrl-D, the controls, copy and save, and a
// program that fails to start. None of it depends on how the page was
// opened (loading.mjs checks that in every way): it runs on the served page
// (or on the single file, where the run is given it alone), and on the
// phone where a soft keyboard's typing, a finger or the phone's columns can
// change it. state: the way's (run.mjs), whose person has the page open
// when a check begins. Each runs programs, and leaves nothing else of the
// page that a reset does not put back (the stand-ins that the save and the
// failed start plant are used up once they pass): each declares reset, and
// may begin on the page that the check before it ended on (check.mjs).
import assert from 'node:assert/strict';
import {setTimeout as sleep} from 'node:timers/promises';
import {calculator, circle_calc, prime_check} from '../programs.mjs';
import {calculatorPrompt, editorRows, onScreen, question} from '../tables.mjs';
import {pageWords} from '../../page/words.js';

export function declare(check, state) {
    const person = () => state.person;
    // The desktop's way; and the phone's too, for what is typed (a soft
    // keyboard inserts text, and the phone's columns are fewer) or pressed
    // on the keys' bar.
    const desktop = [state.pageFolder ? 'served' : 'single-file'];
    const typed = [...desktop, 'phone'];
    for (const row of editorRows) {
        check(`the line editor: ${row.what}`, {on: typed, reset: true}, async () => {
            const p = person();
            await p.choose('calculator', calculatorPrompt);
            const cols = await p.columns();
            const value = (v) => (typeof v === 'function' ? v(cols) : v);
            await p.type(value(row.keys));
            await p.waitForScreen('is', `\n${calculatorPrompt}${value(row.shows)}`.trimEnd());
            await p.type('\r');
            assert.deepEqual(await p.sent(), [value(row.sent)]);
        });
    }

    check(
        'the line editor: C1 controls, typed or pasted, are neither shown nor sent',
        {on: typed, reset: true},
        async () => {
            const p = person();
            await p.choose('calculator', calculatorPrompt);
            await p.type('6\u009b');
            await p.paste(' /\u0085 3\u009b2J\u0090');
            await p.waitForScreen('is', `${calculator.prompt}6 / 32J`);
            await p.type('\b\b\r');
            await p.waitForScreen('ends with', `${calculator.the_result}2.000000${calculator.question}`.trimStart());
            assert.deepEqual(await p.sent(), ['6 / 3\n']);
        },
    );

    check('Ctrl-C shows ^C, ends the waiting program, and the status says so', {on: desktop, reset: true}, async () => {
        const p = person();
        await p.choose('prime_check', prime_check.prompt);
        await p.type('12\x03');
        await p.waitForStatus('interrupted', {name: 'prime_check'});
        await p.waitForScreen('is', `${prime_check.prompt}12^C`);
        await p.type('3\r');
        await sleep(100);
        assert.equal(await p.screen(), `${prime_check.prompt}12^C`);
        assert.deepEqual(await p.sent(), []);
    });

    check('calculator: lines typed ahead wait for their reads', {on: desktop, reset: true}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        // All four lines arrive, and echo, before the program has read the first.
        await p.paste('2 * 3\ny\n4 - 5\nn\n');
        await p.waitForEnd('calculator');
        await p.waitForScreen(
            'is',
            onScreen(
                `${calculator.prompt}2 * 3\ny\n4 - 5\nn\n${calculator.the_result}6.000000${calculator.question}` +
                    `${calculator.prompt}${calculator.the_result}-1.000000${calculator.question}`,
            ),
        );
    });

    check(
        'calculator: a line being typed stays whole after what the program writes meanwhile',
        {on: typed, reset: true},
        async () => {
            const p = person();
            await p.choose('calculator', calculatorPrompt);
            await p.paste('2 * 3\ny\n4 -');
            await p.waitForScreen(
                'is',
                `${calculator.prompt}2 * 3\ny\n${calculator.the_result}6.000000${calculator.question}${calculator.prompt}4 -`,
            );
            await p.type(' 5\rn\r');
            await p.waitForEnd('calculator');
            assert.deepEqual(await p.sent(), ['2 * 3\n', 'y\n', '4 - 5\n', 'n\n']);
        },
    );

    check('calculator: Ctrl-D at the prompt ends the input', {on: desktop, reset: true}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        await p.type('\x04');
        await p.waitForEnd('calculator');
        await p.waitForScreen('is', onScreen(`${calculator.prompt}${calculator.bad_format}`));
    });

    check(
        'the controls, each named, in sight; Ctrl-D and Ctrl-C do as the keys do, and leave the focus in the terminal',
        {on: typed, reset: true},
        async () => {
            const p = person();
            // While a program runs: once it has ended, its end and the
            // button that runs it again stand in place of the keys.
            await p.choose('circle_calc', circle_calc.prompt);
            const names = await p.tab.evaluate(() =>
                Array.from(document.querySelectorAll('#keys button[data-key], #session button'), (b) => [
                    b.getAttribute('aria-label') ?? b.textContent,
                    b.getBoundingClientRect().width > 0,
                ]),
            );
            assert.deepEqual(names, [
                [pageWords.en.endOfInput, true],
                [pageWords.en.interrupt, true],
                [pageWords.en.copy, true],
                [pageWords.en.save, true],
            ]);
            await p.type('5');
            // As on a console: the first Ctrl-D hands over the 5, the second
            // ends the input, where the program looks for more of the number.
            await p.tab.click(() => document.querySelector('#keys button[data-key=d]'));
            await p.tab.click(() => document.querySelector('#keys button[data-key=d]'));
            await p.waitForEnd('circle_calc');
            await p.waitForScreen(
                'is',
                onScreen(
                    `${circle_calc.prompt}5${circle_calc.circumference}31.415930` +
                        `${circle_calc.area}78.539825${circle_calc.end}`,
                ),
            );
            assert.deepEqual(await p.sent(), ['5', '']);
            await p.choose('prime_check', prime_check.prompt);
            await p.tab.click(() => document.querySelector('#keys button[data-key=c]'));
            await p.waitForStatus('interrupted', {name: 'prime_check'});
            await p.waitForScreen('is', `${prime_check.prompt}^C`);
            assert.ok(
                await p.tab.evaluate(() => document.activeElement === pageUnderTest.input),
                'the focus left the terminal',
            );
        },
    );

    // A malformed number, a wide character and an erased line: the session
    // kept is what the screen shows, every line of it. The screen, when the
    // program has ended, with what it wrote last in sight.
    const session = async (p) => {
        await p.choose('calculator', calculatorPrompt);
        await p.waitForStatus('waiting', {name: 'calculator'});
        await p.type('中 + 1\x157 / 2\r');
        await p.waitForScreen('ends with', question);
        // The rest of the malformed line answers the question, and ends it.
        // (Typed once the prompt is on the screen: typed ahead, the line's
        // echo would come before the prompt.)
        await p.type('y\r');
        await p.waitForScreen('ends with', calculatorPrompt.trimEnd());
        await p.type('1,5 * 中\r');
        await p.waitForEnd('calculator');
        await p.waitForScreen('ends with', `${calculator.bad_operator}${calculator.question}`);
        return p.screen();
    };

    check(
        'the session saved is a file of the dialogue as the screen shows it, named after the program',
        {on: desktop, reset: true},
        async () => {
            const p = person();
            const screen = await session(p);
            assert.ok(screen.split('\n').includes(`${calculatorPrompt}1,5 * 中`), screen);
            // What the page hands the browser to save, as it hands it.
            await p.tab.evaluate(() => {
                window.savedFile = new Promise((done) => {
                    const createObjectURL = URL.createObjectURL;
                    URL.createObjectURL = (blob) => {
                        URL.createObjectURL = createObjectURL;
                        blob.text().then((text) => done({type: blob.type, text}));
                        return createObjectURL(blob);
                    };
                });
                window.savedName = new Promise((done) => {
                    const click = HTMLAnchorElement.prototype.click;
                    HTMLAnchorElement.prototype.click = function () {
                        HTMLAnchorElement.prototype.click = click;
                        done(this.download);
                    };
                });
            });
            await p.tab.click(() => document.getElementById('save'));
            // Bounded in the page: a click that missed fails this check
            // alone, where a promise never settled would hang the driver.
            const saved = (what) =>
                p.tab.evaluate(
                    (what) =>
                        Promise.race([
                            window[what],
                            new Promise((done) => setTimeout(() => done('nothing saved'), 10000)),
                        ]),
                    what,
                );
            assert.equal(await saved('savedName'), 'calculator.txt');
            assert.deepEqual(await saved('savedFile'), {
                type: 'text/plain;charset=utf-8',
                text: `${screen}\n`,
            });
            await p.waitForStatus('saved', {name: 'calculator', file: 'calculator.txt'});
        },
    );

    check(
        'the session copied is the dialogue as the screen shows it',
        {on: desktop, needs: ['clipboard'], reset: true},
        async () => {
            const p = person();
            const screen = await session(p);
            await p.tab.click(() => document.getElementById('copy'));
            await p.waitForStatus('copied', {name: 'calculator'});
            assert.equal(await p.tab.clipboard(), screen);
        },
    );

    check(
        'calculator: a paste of 10,000 lines runs through, and the page draws meanwhile',
        {on: desktop, timeout: 180_000, reset: true},
        async () => {
            const p = person();
            await p.choose('calculator', calculatorPrompt);
            let lines = '';
            for (let i = 0; i < 4999; i++) lines += `${i} + 1\ny\n`;
            lines += '1 + 1\nn\n';
            await p.tab.evaluate(() => {
                window.framesDrawn = [];
                const count = (time) => {
                    window.framesDrawn.push(time);
                    if (!document.getElementById('status').textContent.includes('ended')) requestAnimationFrame(count);
                };
                requestAnimationFrame(count);
            });
            await p.paste(lines);
            // Ten thousand rounds take a while on a busy machine: the check's
            // own limit bounds the wait, not the usual few seconds.
            await p.waitForEnd('calculator', 150_000);
            await p.waitForScreen('ends with', `${calculator.the_result}2.000000${calculator.question}`.trimStart());
            const frames = await p.tab.evaluate(() => window.framesDrawn);
            assert.ok(frames.length >= 2, `only ${frames.length} frames were drawn while the paste ran`);
            let longest = 0;
            for (let i = 1; i < frames.length; i++) longest = Math.max(longest, frames[i] - frames[i - 1]);
            state.figures.push(
                `the paste of 10,000 lines drew ${frames.length} frames, the longest gap ${Math.round(longest)} ms`,
            );
            assert.equal((await p.sent()).length, 10000);
        },
    );

    check('a program that fails to start says so, and the next one runs', {on: desktop, reset: true}, async () => {
        const p = person();
        // The next instance that the page makes fails, as where no memory is
        // left for it.
        await p.tab.evaluate(() => {
            const instantiate = WebAssembly.instantiate;
            WebAssembly.instantiate = () => {
                WebAssembly.instantiate = instantiate;
                return Promise.reject(new RangeError('out of memory'));
            };
            document.querySelector('nav a[data-program="circle_calc"]').click();
        });
        await p.waitForStatus('failedToStart', {name: 'circle_calc', error: 'RangeError: out of memory'});
        await p.choose('prime_check', prime_check.prompt);
        await p.type('7\r');
        await p.waitForEnd('prime_check');
    });
}
