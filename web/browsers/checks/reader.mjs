// The reader's own settings: the colour scheme, each text at 7:1 against
// what is drawn behind it, the terminal's too (probes.mjs's lowContrast);
// less motion; the browser's text size; and targets for a finger. state as
// in run.mjs.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {Person} from '../person.mjs';
import {clippedAway} from '../person.mjs';
import {lowContrast, reflow} from '../probes.mjs';
import {calculatorPrompt, schemes} from '../tables.mjs';

export function declare(check, state) {
    schemeChecks(check, state);
    forcedColoursCheck(check, state);
    motionCheck(check, state);
    textSizeCheck(check, state, {on: ['served'], what: 'desktop'});
    textSizeCheck(check, state, {on: ['phone'], what: 'phone'});
    zoomCheck(check, state);
    targetsCheck(check, state);
}

function schemeChecks(check, state) {
    const backgrounds = {};
    for (const scheme of schemes) {
        check(
            `in the ${scheme} colour scheme, every text, the terminal's too, is at 7:1 or more, and the terminal follows`,
            {on: ['served'], needs: scheme === 'dark' ? ['darkScheme'] : [], reset: true},
            async () => {
                await state.person.inScheme(state.engine, scheme, async (p) => {
                    await p.compute('1 + 1');
                    const {low, terminal} = await p.tab.evaluate(lowContrast, clippedAway);
                    assert.deepEqual(low, []);
                    backgrounds[scheme] = terminal;
                    await p.tab.screenshot(join(state.screenshots, `${state.engine.name}-${scheme}.png`));
                    const other = backgrounds[schemes.find((s) => s !== scheme)];
                    if (other !== undefined)
                        assert.notEqual(terminal, other, "the terminal's colours stayed as they were");
                });
            },
        );
    }
}

// Windows' contrast themes: the system's colours in place of the page's
// and the terminal's, every text still readable, every control still with
// its border.
function forcedColoursCheck(check, state) {
    check(
        'with forced colours, as a contrast theme sets them, the terminal is readable and the controls keep their borders',
        {on: ['served'], needs: ['forcedColours'], reset: true},
        async () => {
            await state.person.inSetting(state.engine, 'forcedColours', async (p) => {
                await p.compute('1 + 1');
                assert.equal(await p.tab.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
                assert.deepEqual((await p.tab.evaluate(lowContrast, clippedAway)).low, []);
                const borderless = await p.tab.evaluate(() =>
                    Array.from(document.querySelectorAll('button'), (b) =>
                        parseFloat(getComputedStyle(b).borderTopWidth) > 0 ? null : b.textContent,
                    ).filter((b) => b !== null),
                );
                assert.deepEqual(borderless, []);
            });
        },
    );
}

// The cursor blinks: in a second and a bit, its cell is seen both as the
// cursor and as the text that it stands on. With less motion asked for, it
// stays as it is, and nothing on the page is animated.
function motionCheck(check, state) {
    const declaration = {on: ['served'], needs: ['lessMotion'], reset: true};
    check('the cursor blinks, but not where the reader asks for less motion', declaration, async () => {
        const seen = async (p) => {
            await p.choose('calculator', calculatorPrompt);
            await p.waitFor(() => document.activeElement === pageUnderTest.input, "the terminal's focus");
            return p.tab.evaluate(
                () =>
                    new Promise((done) => {
                        const looks = new Set();
                        const start = performance.now();
                        const look = () => {
                            const cursor = pageUnderTest.rows.querySelector('.xterm-cursor');
                            const style = getComputedStyle(cursor);
                            looks.add(`${style.backgroundColor} ${style.color}`);
                            if (performance.now() - start < 1200) setTimeout(look, 50);
                            else done({looks: looks.size, animations: document.getAnimations().length});
                        };
                        look();
                    }),
            );
        };
        assert.equal((await seen(state.person)).looks, 2, 'the cursor does not blink');
        await state.person.inSetting(state.engine, 'lessMotion', async (p) =>
            assert.deepEqual(await seen(p), {looks: 1, animations: 0}, 'something moves'),
        );
    });
}

// The browser's text sizes doubled, as a reader sets them: the terminal's
// text is twice its size, as many of its columns as fit, and nothing cut
// off; looked at (a screenshot) in the browser's own scheme.
function textSizeCheck(check, state, {on, what}) {
    const declaration = {on, needs: ['textDoubled'], reset: true};
    check(
        `on the ${what}, the terminal's text follows the browser's text size, and its columns follow`,
        declaration,
        async () => {
            const fontSize = async (p) => {
                await p.compute('1234567890 + 1234567890');
                return p.tab.evaluate(() => parseFloat(getComputedStyle(pageUnderTest.rows).fontSize));
            };
            const normal = await fontSize(state.person);
            await state.person.inSetting(state.engine, 'textDoubled', async (p) => {
                const doubled = await fontSize(p);
                assert.equal(doubled, 2 * normal, `the terminal's text is ${doubled} px, not ${2 * normal}`);
                assert.deepEqual(await p.tab.evaluate(reflow, clippedAway), []);
                await p.tab.evaluate(() => document.getElementById('terminal').scrollIntoView());
                await p.tab.screenshot(join(state.screenshots, `${state.engine.name}-${what}-text-doubled.png`));
            });
        },
    );
}

// WCAG's reflow: a 1280 by 800 window zoomed to 400% is a page of 320 by
// 200 CSS px, which scrolls only up and down, and cuts nothing off.
function zoomCheck(check, state) {
    const declaration = {on: ['served'], needs: ['narrowWindow'], reset: true};
    check('zoomed to 400%, the page scrolls only up and down, and cuts nothing off', declaration, async () => {
        const zoomed = {width: 320, height: 200, zoom: 4};
        await state.person.inFreshTab(state.engine, zoomed, async (tab) => {
            const width = await state.engine.resize(tab, zoomed);
            assert.equal(width, zoomed.width, 'the window, no narrower');
            const p = new Person(tab);
            await p.open(state.person.url);
            await p.compute('1234567890 + 1234567890');
            assert.deepEqual(await tab.evaluate(reflow, clippedAway), []);
            await tab.screenshot(join(state.screenshots, `${state.engine.name}-zoom-400.png`));
        });
    });
}

// On a touch screen: every link and button at least 44 by 44 CSS px.
function targetsCheck(check, state) {
    check('every control is a target for a finger, 44 by 44 CSS px or more', {on: ['phone'], reset: true}, async () => {
        // Every control shown (a program's end and its button, or the keys, are hidden in turn).
        const small = await state.person.tab.evaluate(() =>
            Array.from(document.querySelectorAll('a[href], button'), (e) => {
                const box = e.getBoundingClientRect();
                return e.closest('[hidden]') || (box.width >= 44 && box.height >= 44)
                    ? null
                    : `${e.textContent}: ${Math.round(box.width)}x${Math.round(box.height)}`;
            }).filter((e) => e !== null),
        );
        assert.deepEqual(small, []);
    });
}
