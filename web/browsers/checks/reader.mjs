// The reader's own settings: the colour scheme, each text at 7:1 against
// what is drawn behind it, the terminal's too (lowContrastSource, which
// access.mjs's axe check uses too); less motion; the browser's
// text size; and targets for a finger. state as in table.mjs.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {Unsupported} from '../check.mjs';
import {settings} from '../driver.mjs';
import {Person, seeing} from '../person.mjs';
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

// Runs in the page: each text whose contrast against what is drawn behind
// it is below 7:1, by WCAG's formula; and the terminal's background. Behind
// a text in sight is the first background down the stack of elements at its
// middle (for the terminal's rows, the terminal's own, which is no ancestor
// of theirs); behind one scrolled out of sight (in the manual's own scroll),
// the first up its ancestors. What is clipped away, for screen readers
// alone, is not seen.
function lowContrast() {
    /* global document, getComputedStyle, innerWidth, innerHeight, pageUnderTest, clippedAway -- the page's, where this runs */
    const rgba = (css) => {
        const [r, g, b, a = 1] = css.match(/[\d.]+/g).map(Number);
        return {r, g, b, a};
    };
    const luminance = ({r, g, b}) => {
        const linear = (v) => (v / 255 <= 0.03928 ? v / 255 / 12.92 : ((v / 255 + 0.055) / 1.055) ** 2.4);
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const firstBackground = (elements) =>
        elements.map((e) => rgba(getComputedStyle(e).backgroundColor)).find((colour) => colour.a > 0) ??
        rgba(getComputedStyle(document.documentElement).backgroundColor);
    const ancestors = (element) => {
        const all = [];
        for (let e = element; e !== null; e = e.parentElement) all.push(e);
        return all;
    };
    const low = [];
    for (const element of document.querySelectorAll('body *')) {
        const text = Array.from(element.childNodes).some((n) => n.nodeType === 3 && n.textContent.trim() !== '');
        const box = element.getBoundingClientRect();
        if (!text || box.width === 0 || clippedAway(element)) continue;
        const x = box.left + box.width / 2;
        const y = box.top + box.height / 2;
        const stack = x >= 0 && y >= 0 && x < innerWidth && y < innerHeight ? document.elementsFromPoint(x, y) : [];
        const background = stack.includes(element)
            ? firstBackground(stack.slice(stack.indexOf(element)))
            : firstBackground(ancestors(element));
        const [lighter, darker] = [luminance(rgba(getComputedStyle(element).color)), luminance(background)].sort(
            (a, b) => b - a,
        );
        const ratio = (lighter + 0.05) / (darker + 0.05);
        if (ratio < 7)
            low.push(
                `${element.tagName}${element.id ? `#${element.id}` : ''} "${element.textContent.trim().slice(0, 30)}": ${ratio.toFixed(2)}:1`,
            );
    }
    const terminal = pageUnderTest.surface.getBoundingClientRect();
    return {
        low,
        terminal: getComputedStyle(
            document
                .elementsFromPoint(terminal.left + 2, terminal.top + 2)
                .find((e) => rgba(getComputedStyle(e).backgroundColor).a > 0),
        ).backgroundColor,
    };
}
export const lowContrastSource = seeing(lowContrast);

function schemeChecks(check, state) {
    const backgrounds = {};
    for (const scheme of schemes) {
        check(
            `in the ${scheme} colour scheme, every text, the terminal's too, is at 7:1 or more, and the terminal follows`,
            {on: ['served'], needs: scheme === 'dark' ? ['darkScheme'] : []},
            async () => {
                await state.person.inScheme(state.engine, scheme, async (p) => {
                    await p.compute('1 + 1');
                    const {low, terminal} = await p.tab.evaluate(lowContrastSource);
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
        {on: ['served'], needs: ['forcedColours']},
        async () => {
            await state.person.inSetting(state.engine, 'forcedColours', async (p) => {
                await p.compute('1 + 1');
                assert.equal(await p.tab.evaluate("matchMedia('(forced-colors: active)').matches"), true);
                assert.deepEqual((await p.tab.evaluate(lowContrastSource)).low, []);
                const borderless = await p.tab.evaluate(`Array.from(document.querySelectorAll('button'), (b) =>
                parseFloat(getComputedStyle(b).borderTopWidth) > 0 ? null : b.textContent).filter((b) => b !== null)`);
                assert.deepEqual(borderless, []);
            });
        },
    );
}

// A blinking cursor is a CSS animation on the screen: with less motion asked
// for, none runs.
function motionCheck(check, state) {
    const declaration = {on: ['served'], needs: ['lessMotion']};
    check('the cursor blinks, but not where the reader asks for less motion', declaration, async () => {
        const animations = async (p) => {
            await p.choose('calculator', calculatorPrompt);
            await p.waitFor('document.activeElement === pageUnderTest.input', "the terminal's focus");
            return p.tab.evaluate(
                'new Promise((done) => setTimeout(() => done(document.getAnimations().length), 100))',
            );
        };
        assert.ok((await animations(state.person)) > 0, 'the cursor does not blink at all');
        await state.person.inSetting(state.engine, 'lessMotion', async (p) =>
            assert.equal(await animations(p), 0, 'something moves'),
        );
    });
}

// The browser's text sizes doubled, as a reader sets them: the terminal's
// text is twice its size, as many of its columns as fit, and nothing cut
// off; looked at (screenshots) in both schemes where the driver sets them
// on a tab.
function textSizeCheck(check, state, {on, what}) {
    const declaration = {on, needs: ['textDoubled']};
    check(
        `on the ${what}, the terminal's text follows the browser's text size, and its columns follow`,
        declaration,
        async () => {
            const fontSize = async (p) => {
                await p.compute('1234567890 + 1234567890');
                return p.tab.evaluate('parseFloat(getComputedStyle(pageUnderTest.rows).fontSize)');
            };
            const normal = await fontSize(state.person);
            await state.person.inSetting(state.engine, 'textDoubled', async (p) => {
                const doubled = await fontSize(p);
                assert.equal(doubled, 2 * normal, `the terminal's text is ${doubled} px, not ${2 * normal}`);
                assert.deepEqual(await p.tab.evaluate(reflowSource), []);
                await p.tab.evaluate("document.getElementById('terminal').scrollIntoView()");
                const shown = state.engine.cannot.mediaFeatures === undefined ? schemes : ['light'];
                for (const scheme of shown) {
                    if (scheme === 'dark') await p.tab.emulate(settings.darkScheme.features);
                    const file = `${state.engine.name}-${what}-text-doubled-${scheme}.png`;
                    await p.tab.screenshot(join(state.screenshots, file));
                }
            });
        },
    );
}

// Runs in the page: what keeps it from reflowing into its width, as a
// person sees it: the page scrolling sideways, anything drawn past its
// right edge (but what is clipped away, for screen readers alone), the
// terminal's text under 14 px, its columns other than as many as fit (at
// most 80), or a row of it longer than its columns.
function reflow() {
    const problems = [];
    const cols = pageUnderTest.columns();
    const cell = pageUnderTest.surface.getBoundingClientRect().width / cols;
    const room = document.querySelector('main').clientWidth;
    if (cols * cell > room + 0.5 || (cols < 80 && (cols + 1) * cell <= room))
        problems.push(`${cols} columns of ${cell} px in ${room} px`);
    // The page's width, without a scrollbar's: innerWidth, on Chromium's
    // phone, grows with what reaches past the screen's edge.
    const width = document.documentElement.clientWidth;
    const scroll = document.documentElement.scrollWidth;
    if (scroll > width) problems.push(`the page is ${scroll} px wide in ${width}`);
    for (const e of document.querySelectorAll('body *')) {
        const right = e.getBoundingClientRect().right;
        if (!clippedAway(e) && right > width)
            problems.push(`${e.tagName}${e.id ? `#${e.id}` : ''}.${e.className} reaches ${right} px in ${width}`);
    }
    const font = parseFloat(getComputedStyle(pageUnderTest.rows).fontSize);
    if (font < 14) problems.push(`the terminal's text is ${font} px`);
    if (Array.from(pageUnderTest.rows.children).some((row) => row.textContent.length > cols))
        problems.push('a row is longer than the terminal');
    return problems;
}
export const reflowSource = seeing(reflow);

// WCAG's reflow: a 1280 by 800 window zoomed to 400% is a page of 320 by
// 200 CSS px, which scrolls only up and down, and cuts nothing off.
function zoomCheck(check, state) {
    check('zoomed to 400%, the page scrolls only up and down, and cuts nothing off', {on: ['served']}, async () => {
        const zoomed = {width: 320, height: 200, zoom: 4};
        await state.person.inFreshTab(state.engine, zoomed, async (tab) => {
            const width = await state.engine.resize(tab, zoomed);
            if (width !== zoomed.width) throw new Unsupported(`the window is never narrower than ${width} px`);
            const p = new Person(tab);
            await p.open(state.person.url);
            await p.compute('1234567890 + 1234567890');
            assert.deepEqual(await tab.evaluate(reflowSource), []);
            await tab.screenshot(join(state.screenshots, `${state.engine.name}-zoom-400.png`));
        });
    });
}

// On a touch screen: every link and button at least 44 by 44 CSS px.
function targetsCheck(check, state) {
    check('every control is a target for a finger, 44 by 44 CSS px or more', {on: ['phone']}, async () => {
        const small = await state.person.tab.evaluate(`Array.from(document.querySelectorAll('a[href], button'), (e) => {
            const box = e.getBoundingClientRect();
            return box.width >= 44 && box.height >= 44 ? null : e.textContent + ': ' + Math.round(box.width) + 'x' + Math.round(box.height);
        }).filter((e) => e !== null)`);
        assert.deepEqual(small, []);
    });
}
