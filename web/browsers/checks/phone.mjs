// The phone: a tap brings the soft keyboard, which gives text as typed;
// input methods compose; the screen turns in the middle of a line; and the
// page fits every width from 320 CSS px. state as in table.mjs.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {Unsupported} from '../driver.mjs';
import {calculator} from '../programs.mjs';
import {calculatorPrompt, onScreen, phone, question, sizes} from '../tables.mjs';
import {reflowSource} from '../probes.mjs';

export function declare(check, state) {
    const person = () => state.person;
    const on = ['phone'];

    check('a tap on the terminal focuses its input', {on, needs: ['touch']}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        await p.tab.evaluate('document.activeElement.blur()');
        await p.tab.tap('pageUnderTest.surface');
        await p.waitFor('document.activeElement === pageUnderTest.input', "the terminal's focus");
    });

    check("the terminal's input is one that no keyboard corrects, and takes what is typed", {on}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        await p.tab.evaluate('document.activeElement.blur()');
        await p.tab.click('pageUnderTest.surface');
        await p.waitFor('document.activeElement === pageUnderTest.input', "the terminal's focus");
        // HTML gives autocapitalize's "none" and "off" one meaning, and
        // browsers give back either (Firefox ESR 140 "none", 153 "off").
        const hints = await p.tab.evaluate(`['autocapitalize', 'autocorrect', 'autocomplete', 'spellcheck'].map(
            (name) => pageUnderTest.input.getAttribute(name))`);
        assert.deepEqual(
            hints.map((value, i) => (i === 0 && value === 'none' ? 'off' : value)),
            ['off', 'off', 'off', 'false'],
        );
        await p.type('2 + 2\r');
        await p.waitForScreen('ends with', question);
        await p.type('y\r');
        await p.waitForScreen('ends with', onScreen(`y\n${calculator.prompt}`));
        assert.deepEqual(await p.sent(), ['2 + 2\n', 'y\n']);
    });

    check('text that a soft keyboard inserts reaches the program', {on, needs: ['softKeyboard']}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        for (const c of '6 * 7') await p.tab.insertText(c);
        await p.type('\r');
        await p.waitForScreen('has', `${calculatorPrompt}6 * 7\n${calculator.the_result}42.000000`);
        assert.deepEqual(await p.sent(), ['6 * 7\n']);
    });

    check('text that an input method composes reaches the program', {on, needs: ['compose']}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        await p.tab.compose('ő');
        await p.type('\r');
        await p.waitForScreen('has', `${calculatorPrompt}ő\n`);
        assert.deepEqual(await p.sent(), ['ő\n']);
    });

    // The phone turned while a line that wraps is being typed: the terminal
    // rewraps the line, and the editor follows it there and back.
    check('a line typed as the screen turns is erased exactly by Backspace and Ctrl-U', {on}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        const narrow = await p.columns();
        const line = '1'.repeat(narrow + 5);
        await p.type(`${line}中`);
        await state.engine.resize(p.tab, {width: 740, height: 360});
        await p.waitFor(`pageUnderTest.columns() > ${narrow}`, 'more columns, in landscape');
        await p.type('\b\b\b');
        await p.waitForScreen('is', `${calculator.prompt}${line.slice(0, -2)}`);
        await state.engine.resize(p.tab, phone);
        await p.waitFor(`pageUnderTest.columns() === ${narrow}`, 'the columns of portrait again');
        await p.type('\x152 + 2\r');
        await p.waitForScreen(
            'is',
            `${calculator.prompt}2 + 2\n${calculator.the_result}4.000000${calculator.question}`,
        );
        assert.deepEqual(await p.sent(), ['2 + 2\n']);
    });

    for (const [what, size] of sizes) {
        check(
            `${what}: the terminal fits the width, as many columns as fit, and the page never scrolls sideways`,
            {on},
            async () => {
                const p = person();
                const width = await state.engine.resize(p.tab, size);
                if (width !== size.width) throw new Unsupported(`the window is never narrower than ${width} px`);
                await p.waitFor(`innerWidth === ${size.width}`, `a width of ${size.width}`);
                await p.waitFor(`${reflowSource}.length === 0`, "the terminal's columns to follow the width");
                await p.compute('1234567890 + 1234567890');
                assert.deepEqual(await p.tab.evaluate(reflowSource), []);
                // At the top of the page, the keys that a soft keyboard lacks are in sight.
                const keys = await p.tab.evaluate(`(() => {
                scrollTo(0, 0);
                return Array.from(document.querySelectorAll('#keys button'), (button) => {
                    const box = button.getBoundingClientRect();
                    return box.top >= 0 && box.bottom <= innerHeight;
                });
            })()`);
                assert.deepEqual(keys, [true, true], 'the Ctrl-D and Ctrl-C buttons are out of sight');
                await p.tab.screenshot(
                    join(state.screenshots, `${state.engine.name}-phone-${what.replace(' ', '-')}.png`),
                );
            },
        );
    }
}
