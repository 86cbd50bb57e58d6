// The page for every person: axe-core with a program running, the keyboard
// alone, and the page where no script runs. state as in run.mjs.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {calculator, prime_check} from '../programs.mjs';
import {
    accessibleElements,
    axeTags,
    calculatorPrompt,
    desktop,
    hungarian,
    phone,
    question,
    schemes,
} from '../tables.mjs';
import {clippedAway} from '../person.mjs';
import {lowContrast} from '../probes.mjs';
import {pageWords} from '../../page/words.js';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// What axe-core finds on the page as it stands: its violations, and the
// checks that it leaves unsettled but for the contrast that it cannot see
// behind (the manual scrolled out of its box), which the test computes
// itself and settles.
async function axeFindings(p) {
    await p.tab.runLibrary(axeSource);
    const found = await p.tab.evaluate(async (tags) => {
        const named = (results) => results.map((r) => `${r.id}: ${r.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        const result = await window.axe.run(document, {runOnly: {type: 'tag', values: tags}});
        return {violations: named(result.violations), incomplete: named(result.incomplete)};
    }, axeTags);
    const unsettled = found.incomplete.filter((result) => !result.startsWith('color-contrast:'));
    if (unsettled.length < found.incomplete.length)
        assert.deepEqual((await p.tab.evaluate(lowContrast, clippedAway)).low, []);
    return {violations: found.violations, incomplete: unsettled};
}

export function declare(check, state) {
    axeCheck(check, state, {on: ['served'], size: desktop, what: 'desktop'});
    axeCheck(check, state, {on: ['phone'], size: phone, what: 'phone'});
    keyboardCheck(check, state);
    noScriptCheck(check, state);
    screenReaderChecks(check, state);
    languageCheck(check, state);
}

// In each colour scheme (the dark one where the driver can set it, the
// light one wherever it is the browser's own): no violation, and no check
// left incomplete.
function axeCheck(check, state, {on, size, what}) {
    for (const scheme of schemes) {
        check(
            `axe-core finds nothing, and leaves nothing unsettled, on the ${what} in the ${scheme} scheme, with a program running`,
            {on, needs: scheme === 'dark' ? ['darkScheme'] : [], reset: true},
            async () => {
                await state.person.inScheme(state.engine, scheme, async (p) => {
                    await state.engine.resize(p.tab, size);
                    await p.compute('1 + 1');
                    assert.deepEqual(await axeFindings(p), {violations: [], incomplete: []});
                });
            },
        );
    }
}

// Tab goes through the page, Esc then Tab leaves the terminal, Enter on a
// program's link starts it.
function keyboardCheck(check, state) {
    check('the keyboard alone reaches every control, and runs a program', {on: ['served']}, async () => {
        const p = state.person;
        // Runs in the page: what names a control in the reach.
        const name = (e) =>
            e === pageUnderTest.input ? 'the terminal' : e.id || e.dataset.program || e.dataset.key || e.tagName;
        // Every control shown: a program's end and its button are hidden
        // until a program ends.
        const all = await p.tab.evaluate(
            (name) =>
                Array.from(document.querySelectorAll('a[href], button, textarea, [tabindex="0"]'), (e) =>
                    e.closest('[hidden]') ? null : name(e),
                ).filter((n) => n !== null),
            name,
        );
        const reached = new Set();
        for (let i = 0; i < 3 * all.length && !all.every((n) => reached.has(n)); i++) {
            const focused = await p.tab.evaluate((name) => name(document.activeElement), name);
            reached.add(focused);
            if (focused === 'the terminal') await p.tab.key('Escape');
            await p.tab.key('Tab');
        }
        assert.deepEqual(
            all.filter((n) => !reached.has(n)),
            [],
            `reached: ${Array.from(reached).join(', ')}`,
        );
        await p.tab.evaluate(() => document.querySelector('nav a[data-program=prime_check]').focus());
        await p.tab.key('Enter');
        await p.waitForScreen('is', prime_check.prompt.trimEnd());
        await p.type('7\r');
        await p.waitForEnd('prime_check');
    });
}

// Where no script runs (a phone's preview of a file, say), the page says
// so, instead of loading for ever. A frame sandboxed without scripts stands
// for such a viewer.
function noScriptCheck(check, state) {
    check('without JavaScript, the page says that the programs need it', {on: ['served']}, async () => {
        // The page's scripts refused in the frame, which the engine may report.
        const text = await state.person.provoking(() =>
            state.person.tab.evaluate(
                () =>
                    new Promise((done) => {
                        const frame = document.createElement('iframe');
                        frame.sandbox = 'allow-same-origin';
                        frame.onload = () => {
                            done(frame.contentDocument.body.innerText);
                            frame.remove();
                        };
                        frame.src = 'index.html';
                        document.body.append(frame);
                    }),
            ),
        );
        for (const said of [pageWords.en.noScript, pageWords.hu.noScript]) assert.ok(text.includes(said), text);
    });
}

// A screen reader's share of the page: each region and control with its
// role and name, as the engine's accessibility computes them; the log that
// the dialogue is read from, as the page's DOM gives it (in every engine)
// and as the accessibility tree gives it to screen readers (Chromium's,
// which NVDA, JAWS, Orca and VoiceOver read alike). A row's text, its line
// breaks as line feeds.
const rowText = (row) =>
    Array.from(row.childNodes, (node) => (node.nodeName === 'BR' ? '\n' : node.textContent)).join('');
const logLines = (rowText) => {
    const log = document.querySelector('[role=log]');
    return {
        label: document.getElementById(log.getAttribute('aria-labelledby')).textContent,
        lines: Array.from(log.children, rowText).flatMap((row) => row.split('\n')),
    };
};

// Each region and control whose role or name is not what the table says
// for the language, as the engine tells assistive technology.
async function wronglyNamed(p, language) {
    const wrong = [];
    for (const [selector, role, name] of accessibleElements[language]) {
        const found = await p.tab.accessible(selector, role, name);
        if (found !== true) wrong.push(`${selector}, a ${role} named "${name}": ${found}`);
    }
    return wrong;
}

// What a screen reader is told, in order, from when this is run: each text
// that enters the log (a row with its lines, or a text that joins a row),
// and each thing that the status line says in its live half. The quiet
// half is no live region, nor inside one.
const watchTold = (rowText) => {
    const log = document.querySelector('[role=log]');
    const status = document.querySelector('[role=status]');
    const quiet = document.getElementById('status-quiet');
    if (quiet.closest('[role=status], [role=log], [role=alert], [aria-live]') !== null)
        throw new Error("the status line's quiet half is in a live region");
    window.told = [];
    const observer = new MutationObserver((records) => {
        for (const record of records) {
            if (record.target === status) {
                if (record.addedNodes.length > 0) window.told.push(`status: ${status.textContent}`);
                continue;
            }
            for (const node of record.addedNodes) {
                const text = node.nodeType === Node.ELEMENT_NODE ? rowText(node) : node.textContent;
                if (text !== '') window.told.push(text);
            }
        }
    });
    observer.observe(log, {childList: true, subtree: true});
    observer.observe(status, {childList: true});
};

function screenReaderChecks(check, state) {
    const dialogue = async (p) => {
        await p.choose('calculator', calculatorPrompt);
        await p.waitForStatus('waiting', {name: 'calculator'});
        // The first turn's row, which waits a while after the page's load
        // where the status line does not (transcript.js): a line sent before
        // it would join it, one row for two turns.
        await p.waitFor(() => document.querySelector('#transcript > div') !== null, "the log's first row");
        await p.type('3 + 5\r');
        await p.waitForScreen('ends with', question);
        await p.waitForStatus('waiting', {name: 'calculator'});
    };
    // One row a turn: the line sent, with the answer to it and the next
    // prompt, and last what the page says of the run then; the first row
    // opens with its start.
    const result = `${calculator.the_result.trimStart()}8.000000`;
    const running = pageWords.en.running.replace('{name}', 'calculator');
    const waiting = pageWords.en.waiting.replace('{name}', 'calculator');
    const heard = [running, '', calculatorPrompt, waiting, '3 + 5', '', result, question, waiting];
    const on = ['served'];

    check(
        'every region and control has its role and name, as the engine tells assistive technology',
        {on},
        async () => {
            const p = state.person;
            await p.choose('calculator', calculatorPrompt);
            assert.deepEqual(await wronglyNamed(p, 'en'), []);
        },
    );

    check(
        'a screen reader is told the dialogue in order: each turn once, whole, with the status, in a row of the log',
        {on},
        async () => {
            const p = state.person;
            await p.tab.evaluate(watchTold, rowText);
            await dialogue(p);
            // The status said waiting before: until the second row.
            await p.tab.evaluate(
                () =>
                    new Promise((done) => {
                        const ticks = setInterval(() => {
                            if (window.told.length < 2) return;
                            clearInterval(ticks);
                            done();
                        }, 50);
                    }),
            );
            // The status line, silent where it says what the log said, says
            // the rest: that the session is copied (or could not be, where
            // the engine keeps the clipboard).
            await p.tab.click(() => document.getElementById('copy'));
            await p.waitFor(
                (waiting) => document.getElementById('status').textContent !== waiting,
                'the status after a copy',
                {args: [waiting]},
            );
            assert.deepEqual(await p.tab.evaluate(() => window.told), [
                `${running}\n\n${calculatorPrompt}\n${waiting}`,
                `3 + 5\n\n${result}\n${question}\n${waiting}`,
                `status: ${await p.status()}`,
            ]);
            assert.deepEqual(await p.tab.evaluate(logLines, rowText), {label: pageWords.en.transcript, lines: heard});
        },
    );

    check(
        'the accessibility tree holds the dialogue in a polite live log, and every line of a long session',
        {on, needs: ['accessibilityTree']},
        async () => {
            const p = state.person;
            await dialogue(p);
            const {live, lines} = await p.tab.logInTree(pageWords.en.transcript);
            assert.equal(live, 'polite');
            // (The tree gives no blanks at the ends of lines.)
            assert.deepEqual(
                lines.filter((line) => line !== ''),
                heard.filter((line) => line !== '').map((line) => line.trimEnd()),
            );
            // A session of more than 100 lines, every one of them there.
            await p.choose('calculator', calculatorPrompt);
            let typed = '';
            for (let i = 0; i < 40; i++) typed += `${i} + 1\ny\n`;
            await p.paste(`${typed}0 + 0\nn\n`);
            await p.waitForEnd('calculator');
            const all = (await p.tab.evaluate(logLines, rowText)).lines.filter((line) => line !== '');
            assert.ok(all.length > 100, `only ${all.length} lines`);
            assert.deepEqual(
                (await p.tab.logInTree(pageWords.en.transcript)).lines.filter((line) => line !== ''),
                all.map((line) => line.trimEnd()),
            );
        },
    );
}

// The page in Hungarian, as the address asks for it (a way that every
// driver can take): every word of the page in Hungarian, and every name
// that assistive technology is told, with <html lang> hu; each program's
// terminal, log and rows in the program's own language, its manual page in
// the page's; axe-core finds nothing; the switch changes the language at
// once, the program running on, and the choice is remembered across a
// reload.
const pageInWords = () => ({
    lang: document.documentElement.lang,
    texts: Array.from(document.querySelectorAll('[data-word]:not([lang])'), (e) => [e.dataset.word, e.textContent]),
    labels: Array.from(document.querySelectorAll('[data-word-aria-label]'), (e) => [
        e.dataset.wordAriaLabel,
        e.getAttribute('aria-label'),
    ]),
});
// The manual's texts, each a string or a pattern, as the page is given them.
const manualShows = hungarian.manualShows.map((shown) =>
    typeof shown === 'string' ? {text: shown} : {pattern: shown.source, flags: shown.flags},
);
const languagesOf = (manualShows, manualNotEnglish) => {
    const manual = document.getElementById('manual');
    const shows = ({text, pattern, flags}) =>
        text !== undefined ? manual.textContent.includes(text) : new RegExp(pattern, flags).test(manual.textContent);
    return {
        terminal: document.getElementById('terminal').lang,
        input: pageUnderTest.input.lang,
        log: document.getElementById('transcript').lang,
        rows: Array.from(new Set(Array.from(document.querySelectorAll('#transcript > div'), (row) => row.lang))),
        manual: manual.lang,
        manualMissing: manualShows
            .filter((shown) => !shows(shown))
            .map(({text, pattern, flags}) => text ?? `/${pattern}/${flags}`),
        manualEnglish: manualNotEnglish.filter((english) => manual.textContent.includes(english)),
    };
};

// Each language's button: whether it is pressed, and underlined.
const marked = () =>
    Array.from(document.querySelectorAll('#languages button'), (button) => [
        button.dataset.language,
        button.getAttribute('aria-pressed'),
        getComputedStyle(button).textDecorationLine.includes('underline'),
    ]);

function languageCheck(check, state) {
    const on = ['served'];
    check(
        'in Hungarian, every word and name is Hungarian, and each program speaks its own language',
        {on},
        async () => {
            const p = state.person;
            const english = p.url;
            await p.open(`${english}?lang=hu`);
            const shown = await p.tab.evaluate(pageInWords);
            assert.equal(shown.lang, 'hu');
            for (const [key, text] of [...shown.texts, ...shown.labels])
                assert.equal(text, key === 'loading' ? pageWords.hu.choose : pageWords.hu[key], key);
            assert.equal(await p.tab.evaluate(() => document.title), pageWords.hu.title);
            await p.waitForStatus('choose', {}, 'hu');
            // The manifest, an app's name, in the page's language.
            assert.equal(
                await p.tab.evaluate(() =>
                    fetch(document.querySelector('link[rel=manifest]').href)
                        .then((r) => r.json())
                        .then((m) => m.name),
                ),
                pageWords.hu.title,
            );

            // Each program in its own language, its manual page in the page's.
            for (const [name, prompt, speaks] of [
                ['prime_check', prime_check.prompt, 'hu'],
                ['calculator', calculatorPrompt, 'en'],
            ]) {
                await p.choose(name, prompt);
                await p.waitForStatus('waiting', {name}, 'hu');
                // Every name, the terminal's input's too, once it is made.
                assert.deepEqual(await wronglyNamed(p, 'hu'), []);
                await p.waitFor(
                    () => document.getElementById('manual').lang !== '',
                    'the manual page, after the prompt',
                );
                // The log's first row waits a while after the page's load
                // (transcript.js), where the status line does not.
                await p.waitFor(() => document.querySelector('#transcript > div') !== null, "the log's first row");
                assert.deepEqual(await p.tab.evaluate(languagesOf, manualShows, hungarian.manualNotEnglish), {
                    terminal: speaks,
                    input: 'hu',
                    log: speaks,
                    rows: [speaks],
                    manual: 'hu',
                    manualMissing: [],
                    manualEnglish: [],
                });
            }
            assert.deepEqual(await axeFindings(p), {violations: [], incomplete: []});

            // The switch, at once, the calculator running on.
            await p.tab.click(() => document.querySelector('[data-language=en]'));
            assert.equal(await p.tab.evaluate(() => document.documentElement.lang), 'en');
            // The language in use marked for the eye too, as for a screen reader.
            assert.deepEqual(await p.tab.evaluate(marked), [
                ['en', 'true', true],
                ['hu', 'false', false],
            ]);
            await p.waitForStatus('waiting', {name: 'calculator'});
            assert.deepEqual(
                await p.tab.evaluate(() => {
                    const manual = document.getElementById('manual');
                    return [manual.lang, manual.textContent.includes('DESCRIPTION')];
                }),
                ['en', true],
            );
            await p.tab.evaluate(() => pageUnderTest.input.focus());
            await p.type('3 + 5\r');
            await p.waitForScreen('ends with', question);
            // Remembered: English, though the address asks for Hungarian.
            await p.open(`${english}?lang=hu`);
            assert.equal(await p.tab.evaluate(() => document.documentElement.lang), 'en');
            await p.tab.click(() => document.querySelector('[data-language=hu]'));
            await p.open(english);
            assert.equal(await p.tab.evaluate(() => document.documentElement.lang), 'hu');
            await p.waitForStatus('choose', {}, 'hu');
        },
    );
}
