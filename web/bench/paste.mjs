// How long one long line, pasted at the calculator's prompt, takes from the
// paste to its last character on the screen, in Chromium: a figure, not a
// check.
//   node bench/paste.mjs PAGE_FOLDER [CHARACTERS...]
// (10,000, 100,000 and 1,000,000 characters by default). The line is digits
// and then an x, which the screen shows once all before it is drawn; one
// that never shows it within a minute fails the run.
import {resolve} from 'node:path';
import {Person} from '../browsers/person.mjs';
import {PuppeteerEngine} from '../browsers/puppeteer.mjs';
import {serve} from '../browsers/server.mjs';
import {calculatorPrompt, desktop} from '../browsers/tables.mjs';

const [folder, ...counts] = process.argv.slice(2);
if (!folder) {
    console.error('usage: node bench/paste.mjs PAGE_FOLDER [CHARACTERS...]');
    process.exit(2);
}
const lengths = counts.length > 0 ? counts.map(Number) : [10_000, 100_000, 1_000_000];

const host = await serve(resolve(folder));
const engine = new PuppeteerEngine('chromium');
try {
    await engine.launch();
    const person = new Person(await engine.open(desktop));
    await person.open(`${host.origin}/`);
    for (const length of lengths) {
        await person.choose('calculator', calculatorPrompt);
        const ms = await person.tab.evaluate(
            (length) =>
                new Promise((done) => {
                    const line = `${'1'.repeat(length - 1)}x`;
                    const rows = pageUnderTest.rows;
                    const start = performance.now();
                    const drawn = () => {
                        const text = Array.from(rows.children, (row) => row.textContent.trimEnd()).filter(
                            (row) => row !== '',
                        );
                        if (text.length > 0 && text[text.length - 1].endsWith('x')) done(performance.now() - start);
                        else if (performance.now() - start > 60_000) done(null);
                        else requestAnimationFrame(drawn);
                    };
                    const event = new Event('paste', {bubbles: true, cancelable: true});
                    Object.defineProperty(event, 'clipboardData', {value: {getData: () => line}});
                    pageUnderTest.input.dispatchEvent(event);
                    requestAnimationFrame(drawn);
                }),
            length,
        );
        if (ms === null) throw new Error(`${length} characters pasted: not on the screen within 60 s`);
        console.log(`${length.toLocaleString('en')} characters pasted: on the screen in ${Math.round(ms)} ms`);
    }
} finally {
    await engine.close();
    await host.stop();
}
