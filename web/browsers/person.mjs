// What a person does with the page, through a tab of any engine, and what
// they see. The page is reached through the one seam that it declares for
// its test, self.pageUnderTest: the terminal's columns, input, surface and
// rows as drawn, whether a row continues the one above, and what the run
// sent to its program.
import {setTimeout as sleep} from 'node:timers/promises';
import {calculator} from './programs.mjs';
import {fillWords, pageWords} from '../page/words.js';

// Runs in the page: what the terminal shows, row by row, each row that the
// terminal wrapped joined to the one before, without the blanks at the end
// of each line and the empty lines below the last one written; nothing
// before the terminal is made.
export function shown() {
    const page = globalThis.pageUnderTest;
    if (page.rows === null) return '';
    const lines = [];
    Array.from(page.rows.children).forEach((row, i) => {
        const text = row.textContent.replace(/\u00a0/g, ' ');
        if (page.wrapped(i) && lines.length > 0) lines[lines.length - 1] += text;
        else lines.push(text);
    });
    const trimmed = lines.map((line) => line.replace(/\s+$/, ''));
    while (trimmed.length > 0 && trimmed[trimmed.length - 1] === '') trimmed.pop();
    return trimmed.join('\n');
}

// Runs in the page: whether a person sees nothing of an element, clipped
// away (for screen readers alone) by itself or an ancestor.
export function clippedAway(element) {
    for (let e = element; e !== null; e = e.parentElement) if (getComputedStyle(e).clipPath !== 'none') return true;
    return false;
}

export class Person {
    // soft: types printable text as a soft keyboard gives it; size: the
    // tab's. firstPrompt: each program's time to its first prompt, the
    // first time it was chosen, kept where it is given for more than one.
    constructor(tab, {soft = false, size, firstPrompt = {}} = {}) {
        this.tab = tab;
        this.soft = soft;
        this.size = size;
        this.firstPrompt = firstPrompt;
    }

    screen() {
        return this.tab.evaluate(shown);
    }

    columns() {
        return this.tab.evaluate(() => pageUnderTest.columns());
    }

    // Waits until fn, run in the page with args, returns what is true.
    // timeout: how long, in ms.
    async waitFor(fn, what, {args = [], timeout = 20000} = {}) {
        const end = Date.now() + timeout;
        while (!(await this.tab.evaluate(fn, ...args))) {
            if (Date.now() > end) {
                // What the page shows, where it can be read (no page, or
                // one whose script failed, has no terminal).
                const read = (promise) => promise.catch((error) => `nothing readable (${error.message})`);
                const failed = this.tab.failedRequests;
                throw new Error(
                    `${what} never came; the terminal shows\n${await read(this.screen())}\n` +
                        `and the status line: ${await read(this.status())}` +
                        (failed.length > 0 ? `\nand the requests that failed:\n${failed.join('\n')}` : ''),
                );
            }
            await sleep(25);
        }
    }

    // Waits until the screen holds what = 'is', 'ends with' or 'has' text.
    async waitForScreen(what, text) {
        const holds = (shown, what, text) => {
            const s = shown();
            return what === 'is' ? s === text : what === 'ends with' ? s.endsWith(text) : s.includes(text);
        };
        await this.waitFor(holds, `a screen that ${what} ${JSON.stringify(text)}`, {args: [shown, what, text]});
    }

    status() {
        return this.tab.evaluate(() => document.getElementById('status').textContent);
    }

    // Waits until the status line says what the page's words (words.js)
    // say for the key, with those values, in that language.
    // timeout: how long to wait, where not waitFor's.
    async waitForStatus(key, values = {}, language = 'en', timeout = undefined) {
        const text = fillWords(pageWords[language][key], values);
        await this.waitFor(
            (text) => document.getElementById('status').textContent === text,
            `the status ${JSON.stringify(text)}`,
            {args: [text], timeout},
        );
    }

    async waitForEnd(name, timeout = undefined) {
        await this.waitForStatus('ended', {name, status: 0}, 'en', timeout);
    }

    // Opens the page, and waits until its programs are loaded.
    async open(url) {
        this.url = url;
        await this.tab.goto(url);
        await this.waitFor(() => document.body.dataset.ready === 'true', 'the page, loaded');
        await this.tab.evaluate(() => {
            window.loadedAt = performance.now();
        });
    }

    // What the program chosen last was sent, each text in order.
    sent() {
        return this.tab.evaluate(() => pageUnderTest.sent());
    }

    // Chooses a program as a person does, and returns the milliseconds from
    // the click to its first prompt on the screen, as the page measures them.
    async choose(name, prompt) {
        const ms = await this.tab.evaluate(
            (shown, name, prompt) =>
                new Promise((resolve) => {
                    const start = performance.now();
                    const observer = new MutationObserver(() => {
                        if (shown().includes(prompt)) {
                            observer.disconnect();
                            resolve(performance.now() - start);
                        }
                    });
                    // The terminal's room: the terminal is made in it when a
                    // program is first chosen.
                    const room = document.getElementById('terminal');
                    observer.observe(room, {childList: true, subtree: true, characterData: true});
                    document.querySelector(`nav a[data-program="${name}"]`).click();
                }),
            shown,
            name,
            prompt.trimEnd(),
        );
        await this.waitForScreen('has', prompt.trimEnd());
        this.firstPrompt[name] ??= Math.round(ms);
        return Math.round(ms);
    }

    // Computes with the calculator, a line, and waits for its question.
    async compute(line) {
        await this.choose('calculator', calculator.prompt);
        await this.type(`${line}\r`);
        await this.waitForScreen('ends with', calculator.question.trimStart());
    }

    // Does what body does, given a person with this one's page, in a tab of
    // the reader's setting (driver.mjs's settings), which the engine opens,
    // launching a browser in the setting where it takes it only so.
    async inSetting(engine, setting, body) {
        const tab = await engine.openIn(setting, this.size, this.tab.touch);
        try {
            const p = new Person(tab, {soft: this.soft, size: this.size});
            await p.open(this.url);
            return await body(p);
        } finally {
            await tab.close();
        }
    }

    // Does what body does, given a person with this one's page, in the
    // colour scheme: the dark one in its setting; the light one where it is
    // the browser's own, as it is in each of the test's engines.
    async inScheme(engine, scheme, body) {
        if (scheme === 'dark') return this.inSetting(engine, 'darkScheme', body);
        if (!(await this.tab.evaluate((scheme) => matchMedia(`(prefers-color-scheme: ${scheme})`).matches, scheme)))
            throw new Error(`the browser's own colour scheme is not ${scheme}`);
        return body(this);
    }

    // Does what body does, which provokes on purpose what the engine may
    // report as an error (a script refused, say): no fault of the page's,
    // and left out of the problems that the check answers for (check.mjs).
    async provoking(body) {
        const {problems} = this.tab;
        const reported = problems.length;
        try {
            return await body();
        } finally {
            problems.splice(reported);
        }
    }

    // Does what body does with a fresh tab of that size: a tab of its own
    // where the engine holds more than one; else the one window, which this
    // person's page then leaves for good (the check's tab, which its end
    // closes).
    async inFreshTab(engine, size, body) {
        const touch = this.tab?.touch ?? false;
        if (engine.windows === 1 && this.tab !== null) {
            await this.tab.close();
            this.tab = null;
        }
        const tab = await engine.open(size, touch);
        try {
            return await body(tab);
        } finally {
            await tab.close();
        }
    }

    // Types keys one by one (tables.mjs says which are which).
    async type(keys) {
        const named = {'\r': 'Enter', '\b': 'Backspace', '\t': 'Tab', '\x1b': 'Escape'};
        const ctrl = {'\x15': 'u', '\x04': 'd', '\x03': 'c'};
        for (const c of keys) {
            if (named[c]) await this.tab.key(named[c]);
            else if (ctrl[c]) await this.tab.key(ctrl[c], true);
            else if (this.soft) await this.tab.insertText(c);
            else await this.tab.typeText(c);
        }
    }

    // As the browser hands a paste to the terminal.
    async paste(text) {
        await this.tab.evaluate((text) => {
            const event = new Event('paste', {bubbles: true, cancelable: true});
            Object.defineProperty(event, 'clipboardData', {value: {getData: () => text}});
            pageUnderTest.input.dispatchEvent(event);
        }, text);
    }

    // What the page fetched that is not its own, or began to fetch after it
    // had loaded (but for its icon, which the browser fetches when it will).
    // By the time that a fetch began, not the order of the entries: a
    // browser may list a fetch made before the load after it (Firefox did,
    // on a busy machine).
    strayFetches() {
        const base = this.url.slice(0, this.url.lastIndexOf('/') + 1);
        return this.tab.evaluate((base) => {
            const all = performance.getEntriesByType('resource');
            const icon = document.querySelector('link[rel="icon"]').href;
            return all
                .filter(
                    (entry) =>
                        (entry.startTime >= window.loadedAt && entry.name !== icon) ||
                        !(entry.name.startsWith(base) || entry.name.startsWith('data:')),
                )
                .map((entry) => entry.name);
        }, base);
    }
}
