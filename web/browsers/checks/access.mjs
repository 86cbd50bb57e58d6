// The page for every person: axe-core with a program running, the keyboard
// alone, and the page where no script runs. state as in table.mjs.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {axeTags, calculatorPrompt} from '../tables.mjs';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

export function axeCheck(check, state, size, what) {
    check(`axe-core finds nothing on the ${what}, with a program running`, async () => {
        const p = state.person;
        await state.engine.resize(p.tab, size);
        await p.choose('calculator', calculatorPrompt);
        await p.type('1 + 1\r');
        await p.waitForScreen('ends with', 'Would you like to continue? (y/n)');
        const violations = await p.tab.evaluate(`(() => {
            ${axeSource};
            return axe.run(document, {runOnly: {type: 'tag', values: ${JSON.stringify(axeTags)}}})
                .then((result) => result.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')));
        })()`);
        assert.deepEqual(violations, []);
    });
}

// Tab goes through the page, Esc then Tab leaves the terminal, Enter on a
// program's link starts it.
export function keyboardCheck(check, state) {
    check('the keyboard alone reaches every control, and runs a program', async () => {
        const p = state.person;
        const url = p.url;
        await p.tab.goto('about:blank');
        await p.open(url);
        const name =
            '(e) => e === pageUnderTest.input ? "the terminal" : e.id || e.dataset.program || e.dataset.key || e.tagName';
        const all = await p.tab.evaluate(
            `Array.from(document.querySelectorAll('a[href], button, textarea, [tabindex="0"]'), ${name})`,
        );
        const reached = new Set();
        for (let i = 0; i < 3 * all.length && !all.every((n) => reached.has(n)); i++) {
            const focused = await p.tab.evaluate(`(${name})(document.activeElement)`);
            reached.add(focused);
            if (focused === 'the terminal') await p.tab.key('Escape');
            await p.tab.key('Tab');
        }
        assert.deepEqual(
            all.filter((n) => !reached.has(n)),
            [],
            `reached: ${Array.from(reached).join(', ')}`,
        );
        await p.tab.evaluate('document.querySelector("nav a[data-program=prime_check]").focus()');
        await p.tab.key('Enter');
        await p.waitForScreen('is', 'Adja meg a szamot:');
        await p.type('7\r');
        await p.waitForEnd('prime_check');
    });
}

// Where no script runs (a phone's preview of a file, say), the page says
// so, instead of loading for ever. A frame sandboxed without scripts stands
// for such a viewer.
export function noScriptCheck(check, state) {
    check('without JavaScript, the page says that the programs need it', async () => {
        const text = await state.person.tab.evaluate(`new Promise((done) => {
            const frame = document.createElement('iframe');
            frame.sandbox = 'allow-same-origin';
            frame.onload = () => {
                done(frame.contentDocument.body.innerText);
                frame.remove();
            };
            frame.src = 'index.html';
            document.body.append(frame);
        })`);
        assert.ok(
            text.includes('The programs need JavaScript, which is off here: open this page in a web browser.'),
            text,
        );
    });
}
