// The phone: a tap brings the soft keyboard, which gives text as typed;
// input methods compose; the screen turns in the middle of a line; the page
// fits every width from 320 CSS px, its keys in one row; the row being typed
// stays in sight with the soft keyboard open; and a program's end is in
// sight, with the button that runs it again. state as in run.mjs.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {calculator, prime_check} from '../programs.mjs';
import {calculatorPrompt, onScreen, phone, question, sizes} from '../tables.mjs';
import {clippedAway} from '../person.mjs';
import {reflow} from '../probes.mjs';
import {fillWords, pageWords} from '../../page/words.js';

// The phone with its soft keyboard open: as Android resizes a page under it
// (index.html's viewport), half the height.
const keyboardOpen = {width: phone.width, height: 380};

// Runs in the page: where the row being typed (the terminal's input, which
// sits on the cursor) lies, and the room that a person sees of the terminal:
// the visual viewport down to the top of the keys' bar.
const typedRow = () => {
    const row = pageUnderTest.input.getBoundingClientRect();
    const keys = document.getElementById('keys').getBoundingClientRect();
    const view = visualViewport;
    return {top: row.top, bottom: row.bottom, seen: [view.offsetTop, Math.min(view.offsetTop + view.height, keys.top)]};
};

// Runs in the page: whether an element is wholly in the viewport as it
// stands (but for a fraction of a pixel, which scrolling to it may leave),
// and the topmost element at its middle (nothing covers it).
const inSight = (selector) => {
    const element = document.querySelector(selector);
    const box = element.getBoundingClientRect();
    return (
        box.top >= -0.5 &&
        box.bottom <= innerHeight + 0.5 &&
        box.left >= 0 &&
        box.right <= innerWidth &&
        element.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2))
    );
};
// Runs in the page: whether the terminal's input has the focus.
const focused = () => document.activeElement === pageUnderTest.input;

export function declare(check, state) {
    const person = () => state.person;
    const on = ['phone'];

    check('a tap on the terminal focuses its input', {on, needs: ['touch'], reset: true}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        await p.tab.evaluate(() => document.activeElement.blur());
        await p.tab.tap(() => pageUnderTest.surface);
        await p.waitFor(focused, "the terminal's focus");
    });

    check(
        "the terminal's input is one that no keyboard corrects, and takes what is typed",
        {on, reset: true},
        async () => {
            const p = person();
            await p.choose('calculator', calculatorPrompt);
            await p.tab.evaluate(() => document.activeElement.blur());
            await p.tab.click(() => pageUnderTest.surface);
            await p.waitFor(focused, "the terminal's focus");
            // HTML gives autocapitalize's "none" and "off" one meaning, and
            // browsers give back either (Firefox ESR 140 "none", 153 "off").
            const hints = await p.tab.evaluate(() =>
                ['autocapitalize', 'autocorrect', 'autocomplete', 'spellcheck'].map((name) =>
                    pageUnderTest.input.getAttribute(name),
                ),
            );
            assert.deepEqual(
                hints.map((value, i) => (i === 0 && value === 'none' ? 'off' : value)),
                ['off', 'off', 'off', 'false'],
            );
            await p.type('2 + 2\r');
            await p.waitForScreen('ends with', question);
            await p.type('y\r');
            await p.waitForScreen('ends with', onScreen(`y\n${calculator.prompt}`));
            assert.deepEqual(await p.sent(), ['2 + 2\n', 'y\n']);
        },
    );

    // A soft keyboard and an input method give their text to the field that
    // has the focus: the terminal's, once it is made, as a person sees by
    // its cursor. (Before, the program's link has it, which an Enter
    // chooses again.)
    check(
        'text that a soft keyboard inserts reaches the program',
        {on, needs: ['softKeyboard'], reset: true},
        async () => {
            const p = person();
            await p.choose('calculator', calculatorPrompt);
            await p.waitFor(focused, "the terminal's focus");
            for (const c of '6 * 7') await p.tab.insertText(c);
            await p.type('\r');
            await p.waitForScreen('has', `${calculatorPrompt}6 * 7\n${calculator.the_result}42.000000`);
            assert.deepEqual(await p.sent(), ['6 * 7\n']);
        },
    );

    check('text that an input method composes reaches the program', {on, needs: ['compose'], reset: true}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        await p.waitFor(focused, "the terminal's focus");
        await p.tab.compose('ő');
        await p.type('\r');
        await p.waitForScreen('has', `${calculatorPrompt}ő\n`);
        assert.deepEqual(await p.sent(), ['ő\n']);
    });

    // The phone turned while a line that wraps is being typed: the terminal
    // rewraps the line, and the editor follows it there and back.
    check('a line typed as the screen turns is erased exactly by Backspace and Ctrl-U', {on, reset: true}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        const narrow = await p.columns();
        const line = '1'.repeat(narrow + 5);
        await p.type(`${line}中`);
        await state.engine.resize(p.tab, {width: 740, height: 360});
        await p.waitFor((narrow) => pageUnderTest.columns() > narrow, 'more columns, in landscape', {args: [narrow]});
        await p.type('\b\b\b');
        await p.waitForScreen('is', `${calculator.prompt}${line.slice(0, -2)}`);
        await state.engine.resize(p.tab, phone);
        await p.waitFor((narrow) => pageUnderTest.columns() === narrow, 'the columns of portrait again', {
            args: [narrow],
        });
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
            // A phone's width, which a driver may not give.
            {on, needs: size.width <= phone.width ? ['narrowWindow'] : []},
            async () => {
                const p = person();
                const width = await state.engine.resize(p.tab, size);
                assert.equal(width, size.width, 'the window, no narrower');
                await p.waitFor((width) => innerWidth === width, `a width of ${size.width}`, {args: [size.width]});
                // The terminal, made at this width by the program's start.
                await p.compute('1234567890 + 1234567890');
                await p.waitFor(
                    (reflow, clippedAway) => reflow(clippedAway).length === 0,
                    "the terminal's columns to follow the width",
                    {args: [reflow, clippedAway]},
                );
                assert.deepEqual(await p.tab.evaluate(reflow, clippedAway), []);
                // At the top of the page, the keys that a soft keyboard lacks are in sight.
                const keys = await p.tab.evaluate(() => {
                    scrollTo(0, 0);
                    return Array.from(document.querySelectorAll('#keys button[data-key]'), (button) => {
                        const box = button.getBoundingClientRect();
                        return box.top >= 0 && box.bottom <= innerHeight;
                    });
                });
                assert.deepEqual(keys, [true, true], 'the Ctrl-D and Ctrl-C buttons are out of sight');
                await p.tab.screenshot(
                    join(state.screenshots, `${state.engine.name}-phone-${what.replace(' ', '-')}.png`),
                );
            },
        );
    }

    check(
        'with the soft keyboard open, the row being typed stays in sight, above the keys',
        {on, reset: true},
        async () => {
            const p = person();
            await p.choose('calculator', calculatorPrompt);
            // Enough answers that the terminal fills, typed ahead in one paste.
            await p.paste('3 + 5\ny\n'.repeat(14));
            await p.waitFor(() => pageUnderTest.sent().length === 28, 'the 28 lines sent');
            await p.waitForScreen('ends with', calculatorPrompt.trimEnd());
            await state.engine.resize(p.tab, keyboardOpen);
            await p.waitFor((height) => innerHeight === height, 'the keyboard open', {args: [keyboardOpen.height]});
            for (const [i, key] of Array.from('1 +').entries()) {
                await p.type(key);
                await p.waitForScreen('ends with', `${calculatorPrompt}${'1 +'.slice(0, i + 1)}`.trimEnd());
                const ok = (typedRow) => ((r) => r.top >= r.seen[0] - 0.5 && r.bottom <= r.seen[1] + 0.5)(typedRow());
                await p
                    .waitFor(ok, 'the row being typed in sight', {args: [typedRow], timeout: 3000})
                    .catch(async () => {
                        const r = await p.tab.evaluate(typedRow);
                        assert.fail(
                            `after "${key}", the typed row at ${r.top}-${r.bottom} px, the room seen ${r.seen}`,
                        );
                    });
            }
            if (state.engine.name === 'chromium')
                await p.tab.screenshot(join(state.screenshots, `${state.engine.name}-phone-keyboard-open.png`));
        },
    );

    // The row being typed is brought into sight when the keyboard opens and
    // at each key, never against the person's own scrolling: one who
    // scrolls down, the terminal's input focused, to the session's buttons
    // or to read the manual, stays there. (A page that scrolled back moved
    // the buttons away under the finger, and a tap on "Save" ran the
    // program again instead.) Within a pixel: the browser may round a
    // scroll to its own pixels.
    check('the page stays where the person scrolls it, the terminal focused', {on, reset: true}, async () => {
        const p = person();
        await p.choose('calculator', calculatorPrompt);
        await p.waitForStatus('waiting', {name: 'calculator'});
        for (const [what, target, block] of [
            ["the session's buttons", '#save', 'end'],
            ['the manual', '#manual', 'start'],
        ]) {
            const scrolled = await p.tab.evaluate(
                (target, block) => {
                    document.querySelector(target).scrollIntoView({block});
                    return scrollY;
                },
                target,
                block,
            );
            assert.ok(scrolled > 0, `${what}: the page did not scroll`);
            // A few frames, in which a page that scrolls back would have.
            await p.tab.evaluate(
                () =>
                    new Promise((done) =>
                        setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(done)), 300),
                    ),
            );
            assert.equal(await p.tab.evaluate(focused), true);
            const now = await p.tab.evaluate(() => scrollY);
            assert.ok(
                Math.abs(now - scrolled) <= 1,
                `${what}: scrolled to ${scrolled} px, the page went back to ${now}`,
            );
        }
    });

    // The page switched to a language, by the switch's button clicked by
    // the page's own means, which leave the focus where it was, as choose()
    // does: what is typed next goes to the program.
    const switchTo = (p, language) =>
        p.tab.evaluate((language) => document.querySelector(`[data-language=${language}]`).click(), language);

    for (const language of ['en', 'hu']) {
        check(
            `320 px wide, in ${language}: the keys in one row, each a finger's target, named in full`,
            {on, needs: ['narrowWindow'], reset: true},
            async () => {
                const p = person();
                const width = await state.engine.resize(p.tab, {width: 320, height: 568});
                assert.equal(width, 320, 'the window, no narrower');
                await p.waitFor(() => innerWidth === 320, 'a width of 320 px');
                await switchTo(p, language);
                await p.choose('calculator', calculatorPrompt);
                const keys = await p.tab.evaluate(() =>
                    Array.from(document.querySelectorAll('#keys button[data-key]'), (b) => {
                        const box = b.getBoundingClientRect();
                        const {top, left, right, width, height} = box;
                        return {
                            top,
                            left,
                            right,
                            width,
                            height,
                            label: b.textContent,
                            name: b.getAttribute('aria-label'),
                        };
                    }),
                );
                assert.deepEqual(
                    keys.map((key) => key.name),
                    [pageWords[language].endOfInput, pageWords[language].interrupt],
                );
                for (const key of keys) {
                    assert.equal(key.top, keys[0].top, `${key.label} is on a row of its own`);
                    assert.ok(key.width >= 44 && key.height >= 44, `${key.label}: ${key.width}×${key.height} px`);
                    assert.ok(key.left >= 0 && key.right <= 320, `${key.label} is out of the page`);
                    // The name that a voice control hears holds the label seen.
                    assert.ok(key.name.includes(key.label), `"${key.name}" does not hold "${key.label}"`);
                }
            },
        );
    }

    // A program that ends: said beside the terminal, in sight, with a button
    // in place of the keys that runs it again, in the page's language.
    const ended = async (p, language) => {
        await p.choose('prime_check', prime_check.prompt);
        await p.type('7\r');
        await p.waitForStatus('ended', {name: 'prime_check', status: 0}, language);
        assert.equal(
            await p.tab.evaluate(() => document.getElementById('end-said').textContent),
            fillWords(pageWords[language].ended, {name: 'prime_check', status: 0}),
        );
        assert.equal(await p.tab.evaluate(inSight, '#end-said'), true, "the end's words are out of sight");
        assert.equal(await p.tab.evaluate(inSight, '#again'), true, 'the button that runs it again is out of sight');
        assert.equal(
            await p.tab.evaluate(() => document.getElementById('again').textContent),
            fillWords(pageWords[language].again, {name: 'prime_check'}),
        );
    };

    check(
        "a program's end is in sight, and a tap on its button runs it again",
        {on, needs: ['touch'], reset: true},
        async () => {
            const p = person();
            await ended(p, 'en');
            await p.tab.tap(() => document.getElementById('again'));
            await p.waitForScreen('is', prime_check.prompt.trimEnd());
            await p.waitForStatus('waiting', {name: 'prime_check'});
            assert.equal(await p.tab.evaluate(focused), true);
            assert.equal(await p.tab.evaluate(() => document.getElementById('end').hidden), true);
        },
    );

    for (const language of ['en', 'hu']) {
        check(
            `in ${language}, a program's end is in sight, and Esc, Tab and Enter from the terminal run it again`,
            {on, reset: true},
            async () => {
                const p = person();
                await switchTo(p, language);
                await ended(p, language);
                if (state.engine.name === 'chromium')
                    await p.tab.screenshot(
                        join(state.screenshots, `${state.engine.name}-phone-program-ended-${language}.png`),
                    );
                await p.type('\x1b\t');
                assert.equal(await p.tab.evaluate(() => document.activeElement.id), 'again');
                await p.tab.key('Enter');
                await p.waitForScreen('is', prime_check.prompt.trimEnd());
                await p.waitForStatus('waiting', {name: 'prime_check'}, language);
                await p.type('7\r');
                await p.waitForStatus('ended', {name: 'prime_check', status: 0}, language);
            },
        );
    }
}
