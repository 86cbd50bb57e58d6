// The page, driven in the three browser engines as people use it, and
// checked against what each should see:
//   node test.mjs SCREENSHOT_FOLDER PAGE...
// where each PAGE is the page's folder, or the single file (a .html file).
// ENGINES picks some of chromium, firefox and webkit, and PAGES some of
// served, disk, single-file and phone (all, by default).
// Chromium (CHROMIUM, or /usr/bin/chromium) and Firefox (FIREFOX, or
// /usr/bin/firefox-esr) are driven by puppeteer-core, WebKit by
// selenium-webdriver through WebKitWebDriver and its MiniBrowser
// (MINIBROWSER), which needs a display: run the test under xvfb-run.
//
// In each engine, every check of the table below runs on each page: a
// folder served on 127.0.0.1 by this test, its index.html opened from the
// disk, and served on a phone's viewport, typed on as a soft keyboard does;
// the single file opened from the disk. Then, in each engine: axe-core on a
// desktop and a phone with a program running, the keyboard alone, the page
// where no script runs, the widths from 320 CSS px up, and the service
// worker (offline after one visit; a new release replaces the old one
// whole).
//
// The terminal's text is read from the page's DOM, the rows that the
// terminal wrapped joined again, and compared exactly (less the blanks at
// the ends of lines, which a screen does not show). Prints the page's
// weight, which must stay within its budget, and the time from the choice
// of each program to its first prompt (a figure, not a check).
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {createHash} from 'node:crypto';
import {createServer} from 'node:http';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {extname, join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import {gzipSync} from 'node:zlib';
import puppeteer from 'puppeteer-core';

const require = createRequire(import.meta.url);
const {Builder, Key} = require('selenium-webdriver');
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const [screenshots, ...given] = process.argv.slice(2).map((path) => resolve(path));
const pageFolder = given.find((path) => !path.endsWith('.html'));
const singleFile = given.find((path) => path.endsWith('.html'));
if (given.length === 0 || given.length > 2 || given.length === 2 && !(pageFolder && singleFile)) {
    console.error('usage: node test.mjs SCREENSHOT_FOLDER PAGE...\n(the page\'s folder, the single file, or both)');
    process.exit(2);
}
mkdirSync(screenshots, {recursive: true});
const engines = (process.env.ENGINES || 'chromium,firefox,webkit').split(',');
const budget = 250 * 1024;
const phone = {width: 360, height: 740};

// The budget: what a browser downloads, gzipped, for the folder and for the
// single file on its own. The same bytes every build, so a check.
const results = [];
function record(what, error) {
    results.push([error ? 'FAILED' : 'passed', what]);
    if (error)
        console.error(`FAILED ${what}\n${error.stack || error.message}\n`);
}
const gzipped = (path) => gzipSync(readFileSync(path), {level: 9}).length;
const weights = [];
if (pageFolder)
    weights.push(['the page', readdirSync(pageFolder).reduce((sum, name) => sum + gzipped(join(pageFolder, name)), 0)]);
if (singleFile)
    weights.push(['the single file', gzipped(singleFile)]);
for (const [what, bytes] of weights) {
    console.log(`${what}, gzipped: ${(bytes / 1024).toFixed(1)} KiB`);
    let error = null;
    if (bytes > budget)
        error = new Error(`${what} weighs ${bytes} bytes gzipped, over the budget of ${budget}`);
    record(`${what} stays within ${budget / 1024} KiB gzipped`, error);
}

// A static server for a folder, as any host: the folder can be swapped to
// stand for a new release, and the server stopped to stand for no network.
const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
};
async function serve(folder) {
    const served = {folder};
    const server = createServer((request, response) => {
        if (served.offline) {
            request.socket.destroy();
            return;
        }
        const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
        if (!/^[\w.-]+$/.test(name) || !readdirSync(served.folder).includes(name)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[extname(name)] ?? 'application/octet-stream'});
        response.end(readFileSync(join(served.folder, name)));
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    served.origin = `http://127.0.0.1:${server.address().port}`;
    served.stop = () => {
        server.closeAllConnections();
        return new Promise((done) => server.close(done));
    };
    return served;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Runs in the page: what the terminal shows, row by row, each row that the
// terminal wrapped joined to the one before, without the blanks at the end
// of each line and the empty lines below the last one written.
function shown() {
    const buffer = terminal.buffer.active;
    const lines = [];
    Array.from(document.querySelector('.xterm-rows').children).forEach((row, i) => {
        const text = row.textContent.replace(/\u00a0/g, ' ');
        const line = buffer.getLine(buffer.viewportY + i);
        if (line !== undefined && line.isWrapped && lines.length > 0)
            lines[lines.length - 1] += text;
        else
            lines.push(text);
    });
    const trimmed = lines.map((line) => line.replace(/\s+$/, ''));
    while (trimmed.length > 0 && trimmed[trimmed.length - 1] === '')
        trimmed.pop();
    return trimmed.join('\n');
}
const shownSource = `(${shown.toString()})()`;

// One tab of one engine. Both kinds of driver do the same through these:
//   goto(url), evaluate(expression), key(name, ctrl), typeText(text),
//   insertText(text), compose(text), tap(selector), screenshot(path),
//   close(), and problems (what the engine reports of errors and requests).
// What a driver cannot do, it says by throwing Unsupported.
class Unsupported extends Error {}

class PuppeteerTab {
    constructor(browser, page, engine) {
        this.browser = browser;
        this.page = page;
        this.engine = engine;
        this.problems = [];
        this.origin = null;
        page.on('console', (message) => {
            if (message.type() === 'error')
                this.problems.push(`console error: ${message.text()}`);
        });
        page.on('pageerror', (error) => this.problems.push(`page error: ${error.message}`));
        page.on('request', (request) => {
            const url = request.url();
            if (this.origin !== null && !url.startsWith(this.origin) && !url.startsWith('data:'))
                this.problems.push(`fetched from elsewhere: ${url}`);
        });
    }

    async goto(url) {
        this.origin = url.startsWith('file:') ? url.slice(0, url.lastIndexOf('/') + 1) : new URL(url).origin;
        await this.page.goto(url);
    }

    evaluate(expression) {
        return this.page.evaluate(expression);
    }

    async key(name, ctrl = false) {
        if (ctrl)
            await this.page.keyboard.down('Control');
        await this.page.keyboard.press(name.length === 1 ? `Key${name.toUpperCase()}` : name);
        if (ctrl)
            await this.page.keyboard.up('Control');
    }

    async typeText(text) {
        await this.page.keyboard.type(text);
    }

    // As a soft keyboard gives text: an insertion, with no key pressed.
    async insertText(text) {
        await this.page.keyboard.sendCharacter(text);
    }

    // As an input method composes text, then commits it.
    async compose(text) {
        if (this.engine !== 'chromium')
            throw new Unsupported('its driver has no input method to compose with');
        const session = await this.page.createCDPSession();
        for (let i = 1; i <= text.length; i++)
            await session.send('Input.imeSetComposition', {text: text.slice(0, i), selectionStart: i, selectionEnd: i});
        await session.send('Input.insertText', {text});
        await session.detach();
    }

    // What keeps the page from being installed as an app, by Chromium's
    // own judgement.
    async installabilityErrors() {
        if (this.engine !== 'chromium')
            throw new Unsupported('only Chromium\'s driver tells whether a page can be installed');
        const session = await this.page.createCDPSession();
        const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
        await session.detach();
        return installabilityErrors.map((error) => error.errorId);
    }

    async tap(selector) {
        const box = await (await this.page.$(selector)).boundingBox();
        try {
            await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
        } catch (error) {
            if (this.engine !== 'firefox')
                throw error;
            throw new Unsupported(`Firefox's driver cannot touch a desktop build's page (${error.message.split(' [')[0]})`);
        }
    }

    async click(selector) {
        await this.page.click(selector);
    }

    async screenshot(path) {
        await this.page.screenshot({path});
    }

    async close() {
        await this.page.close();
    }
}

class PuppeteerEngine {
    constructor(engine) {
        this.engine = engine;
    }

    async launch() {
        this.browser = await puppeteer.launch(this.engine === 'chromium'
            ? {
                executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                headless: true,
                // Root, as in CI, runs Chromium only without its sandbox;
                // and this machine's closed network refuses its own calls home.
                args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
                    '--disable-component-update', '--no-first-run'],
            }
            : {
                browser: 'firefox',
                executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
                headless: true,
                // A page left is gone, as a closed one, not kept to come back to.
                extraPrefsFirefox: {'browser.sessionhistory.max_total_viewers': 0},
            });
    }

    // A tab of the desktop's size, or of a phone's, touched where the
    // engine's driver can emulate a touch screen (Chromium's).
    async open(size = {width: 1280, height: 800}, touch = false) {
        const page = await this.browser.newPage();
        await page.setViewport({...size, isMobile: touch, hasTouch: touch, deviceScaleFactor: touch ? 2 : 1});
        const tab = new PuppeteerTab(this.browser, page, this.engine);
        tab.touch = touch;
        return tab;
    }

    async resize(tab, size) {
        await tab.page.setViewport({...size, isMobile: tab.touch, hasTouch: tab.touch, deviceScaleFactor: tab.touch ? 2 : 1});
        return size.width;
    }

    async close() {
        await this.browser.close();
    }
}

// WebKit's driver has one window, whose size is the outer window's: the
// page's size is set by the difference. MiniBrowser's window is never
// narrower than its toolbar (447 px here): a phone's page is as narrow as
// it goes, and the widths below are Chromium's and Firefox's to check. The
// driver reports neither the console nor requests: the checks of those
// read the page's own resource timing here.
class WebKitTab {
    constructor(driver) {
        this.engine = 'webkit';
        this.driver = driver;
        this.problems = [];
    }

    async goto(url) {
        await this.driver.get(url);
    }

    evaluate(expression) {
        return this.driver.executeScript(`return (${expression});`);
    }

    async key(name, ctrl = false) {
        const keys = {Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Tab: Key.TAB, Escape: Key.ESCAPE};
        const actions = this.driver.actions();
        if (ctrl)
            await actions.keyDown(Key.CONTROL).sendKeys(name).keyUp(Key.CONTROL).perform();
        else
            await actions.sendKeys(keys[name] ?? name).perform();
    }

    async typeText(text) {
        for (const c of text)
            await this.driver.actions().sendKeys(c).perform();
    }

    async insertText() {
        throw new Unsupported('WebKitWebDriver has no soft keyboard: it types keys');
    }

    async compose() {
        throw new Unsupported('WebKitWebDriver has no input method to compose with');
    }

    async tap() {
        throw new Unsupported('WebKitWebDriver has no touch screen');
    }

    async installabilityErrors() {
        throw new Unsupported('only Chromium\'s driver tells whether a page can be installed');
    }

    async click(selector) {
        await (await this.driver.findElement({css: selector})).click();
    }

    async screenshot(path) {
        writeFileSync(path, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
    }

    // Its one window leaves the page.
    async close() {
        await this.driver.get('about:blank');
    }
}

class WebKitEngine {
    engine = 'webkit';

    async launch() {
        if (!process.env.DISPLAY)
            throw new Error('WebKit needs a display: run the test under xvfb-run -a');
        const port = 4444 + Math.floor(Math.random() * 1000);
        this.process = spawn('WebKitWebDriver', [`--port=${port}`], {stdio: 'ignore'});
        // Debian's is in /usr/lib/ARCH/webkit2gtk-4.1 (or 4.0, or webkitgtk-6.0).
        const binary = process.env.MINIBROWSER ||
            readdirSync('/usr/lib').flatMap((arch) => ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']
                .map((folder) => join('/usr/lib', arch, folder, 'MiniBrowser')))
                .find((path) => existsSync(path));
        for (let attempt = 0; ; attempt++) {
            try {
                this.driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
                    'browserName': 'MiniBrowser',
                    'webkitgtk:browserOptions': {binary, args: ['--automation']},
                }).build();
                break;
            } catch (error) {
                if (attempt === 20)
                    throw error;
                await sleep(250);
            }
        }
        const outer = await this.driver.manage().window().getRect();
        const inner = await this.driver.executeScript('return [innerWidth, innerHeight]');
        this.frame = {width: outer.width - inner[0], height: outer.height - inner[1]};
        await this.driver.manage().window().setRect({width: 100, height: outer.height});
        this.narrowest = (await this.driver.executeScript('return innerWidth'));
    }

    async open(size = {width: 1280, height: 800}) {
        await this.setWindow({width: Math.max(size.width, this.narrowest), height: size.height});
        return new WebKitTab(this.driver);
    }

    // Returns the width that the page has, which may be more than asked.
    async resize(tab, size) {
        const width = Math.max(size.width, this.narrowest);
        await this.setWindow({width, height: size.height});
        return width;
    }

    async setWindow(size) {
        await this.driver.manage().window().setRect({width: size.width + this.frame.width, height: size.height + this.frame.height});
    }

    async close() {
        await this.driver.quit();
        this.process.kill();
    }
}

// What a person does, through a tab.
class Person {
    constructor(tab, {soft = false} = {}) {
        this.tab = tab;
        this.soft = soft; // types printable text as a soft keyboard gives it
    }

    screen() {
        return this.tab.evaluate(shownSource);
    }

    async waitFor(expression, what, timeout = 20000) {
        const end = Date.now() + timeout;
        while (!(await this.tab.evaluate(expression))) {
            if (Date.now() > end)
                throw new Error(`${what} never came; the terminal shows\n${await this.screen()}\n` +
                    `and the status line: ${await this.status()}`);
            await sleep(25);
        }
    }

    // Waits until the screen holds what = 'is', 'ends with' or 'has' text.
    async waitForScreen(what, text) {
        const t = JSON.stringify(text);
        const test = what === 'is' ? `s === ${t}` : what === 'ends with' ? `s.endsWith(${t})` : `s.includes(${t})`;
        await this.waitFor(`(() => { const s = ${shownSource}; return ${test}; })()`,
            `a screen that ${what} ${JSON.stringify(text)}`);
    }

    status() {
        return this.tab.evaluate('document.getElementById("status").textContent');
    }

    async waitForStatus(text) {
        await this.waitFor(`document.getElementById("status").textContent === ${JSON.stringify(text)}`,
            `the status ${JSON.stringify(text)}`);
    }

    async waitForEnd(name) {
        await this.waitForStatus(`${name} ended with exit status 0`);
    }

    // Opens the page, and records what it sends to its programs.
    async open(url) {
        await this.tab.goto(url);
        await this.waitFor('document.body.dataset.ready === "true"', 'the page, loaded');
        await this.tab.evaluate(`(() => {
            window.sent = [];
            const send = Run.prototype.send;
            Run.prototype.send = function (text) { window.sent.push(text); return send.call(this, text); };
            window.loadedResources = performance.getEntriesByType('resource').length;
        })()`);
    }

    sent() {
        return this.tab.evaluate('window.sent');
    }

    // Chooses a program as a person does, and returns the milliseconds from
    // the click to its first prompt on the screen, as the page measures them.
    async choose(name, prompt) {
        const ms = await this.tab.evaluate(`new Promise((resolve) => {
            const start = performance.now();
            const observer = new MutationObserver(() => {
                if ((${shownSource}).includes(${JSON.stringify(prompt.trimEnd())})) {
                    observer.disconnect();
                    resolve(performance.now() - start);
                }
            });
            observer.observe(document.querySelector('.xterm-rows'), {childList: true, subtree: true, characterData: true});
            document.querySelector('nav a[data-program="${name}"]').click();
            window.sent.length = 0;
        })`);
        await this.waitForScreen('has', prompt.trimEnd());
        return Math.round(ms);
    }

    // Types keys one by one: \r is Enter, \b Backspace, \t Tab, \x1b Esc,
    // \x15 Ctrl-U, \x04 Ctrl-D, \x03 Ctrl-C; the rest is text, given as a
    // soft keyboard gives it on a phone.
    async type(keys) {
        const named = {'\r': 'Enter', '\b': 'Backspace', '\t': 'Tab', '\x1b': 'Escape'};
        const ctrl = {'\x15': 'u', '\x04': 'd', '\x03': 'c'};
        for (const c of keys) {
            if (named[c])
                await this.tab.key(named[c]);
            else if (ctrl[c])
                await this.tab.key(ctrl[c], true);
            else if (this.soft)
                await this.tab.insertText(c);
            else
                await this.tab.typeText(c);
        }
    }

    // As the browser hands a paste to the terminal.
    async paste(text) {
        await this.tab.evaluate(`(() => {
            const event = new Event('paste', {bubbles: true, cancelable: true});
            const text = ${JSON.stringify(text)};
            Object.defineProperty(event, 'clipboardData', {value: {getData: () => text}});
            document.querySelector('.xterm-helper-textarea').dispatchEvent(event);
        })()`);
    }

    // What the page fetched that is not its own, or after it had loaded
    // (but for its icon, which the browser fetches when it will).
    async strayFetches(base) {
        return this.tab.evaluate(`(() => {
            const all = performance.getEntriesByType('resource');
            return all.filter((entry, i) => (i >= window.loadedResources && !entry.name.endsWith('/favicon.svg')) ||
                !(entry.name.startsWith(${JSON.stringify(base)}) || entry.name.startsWith('data:')))
                .map((entry) => entry.name);
        })()`);
    }
}

// The checks that run on every page of every engine.
const calculatorPrompt = 'Enter the operation! (e.g.: 3 + 5): ';
const dialogues = [
    {
        name: 'prime_check',
        steps: [['Adja meg a szamot:', 'abc\x1512\b\b98\b7\r']],
        screen: 'Adja meg a szamot: 97\nAz adott szam prim.',
    },
    {
        name: 'circle_calc',
        steps: [['Kerem az inputot (r):', '7\r']],
        screen: 'Kerem az inputot (r): 7\nkerulet = 43.982300\nterulet = 153.938049',
    },
    {
        name: 'triangle_check',
        steps: [['kérem az A, B, C, értékét:', '3 4 5\r']],
        screen: 'kérem az A, B, C, értékét:3 4 5\nlehet háromszög',
    },
    {
        name: 'calculator',
        steps: [
            [calculatorPrompt.trimEnd(), '3 + 5\r'],
            ['Would you like to continue? (y/n)', 'y\r'],
            [calculatorPrompt.trimEnd(), '1 / 0\r'],
            ['Would you like to continue? (y/n)', 'n\r'],
        ],
        screen: `\n${calculatorPrompt}3 + 5\n\nThe result: 8.000000\n` +
            `Would you like to continue? (y/n)y\n\n${calculatorPrompt}1 / 0\n` +
            'Cannot be divide by 0!\nWould you like to continue? (y/n)n',
    },
];

// The line editor, at the calculator's prompt: what is typed, what the
// screen then shows after the prompt, and what the program is sent on
// Enter. wrap(cols) gives text that runs past the end of the prompt's row by
// three columns; and fill(cols), text that ends in the row's last column.
// promptEnd(cols), where the prompt ends in its last row, and tabStop(cols),
// where a Tab typed there takes the cursor (never past the last column).
const promptEnd = (cols) => (calculatorPrompt.length - 1) % cols + 1;
const tabStop = (cols) => (promptEnd(cols) === cols ? cols : Math.min(cols - 1, (Math.floor(promptEnd(cols) / 8) + 1) * 8));
const wrap = (cols) => '1'.repeat(cols - promptEnd(cols) + 3);
const fill = (cols) => '1'.repeat(cols - promptEnd(cols));
const editorRows = [
    {what: 'Backspace after a Tab', keys: () => '7\t\b+ 1', shows: '7+ 1', sent: '7+ 1\n'},
    {
        what: 'Backspace after two Tabs and text',
        keys: () => '\t7\t+\b\b+ 1',
        shows: (cols) => `${' '.repeat(tabStop(cols) - promptEnd(cols))}7+ 1`,
        sent: '\t7+ 1\n',
    },
    {what: 'Backspace after a wide character', keys: () => '3中\b + 4', shows: '3 + 4', sent: '3 + 4\n'},
    {what: 'Backspace after an emoji', keys: () => '3😀\b + 4', shows: '3 + 4', sent: '3 + 4\n'},
    {what: 'Backspace after a combining mark', keys: () => '5e\u0301\b - 1', shows: '5 - 1', sent: '5 - 1\n'},
    {what: 'a combining mark kept, with its letter', keys: () => '9 e\u0301', shows: '9 e\u0301', sent: '9 e\u0301\n'},
    {what: 'a combining mark alone marks nothing', keys: () => '\u03012', shows: '2', sent: '\u03012\n'},
    {what: 'multi-byte text, Hungarian and CJK', keys: () => 'ő 中', shows: 'ő 中', sent: 'ő 中\n'},
    {what: 'Ctrl-U after a Tab, a wide character and a combining mark', keys: () => '8\t中e\u0301\x152 * 2', shows: '2 * 2', sent: '2 * 2\n'},
    {
        what: 'Backspace back across the end of a wrapped row',
        keys: (cols) => `${wrap(cols)}\b\b\b\b`,
        shows: (cols) => wrap(cols).slice(0, -4),
        sent: (cols) => `${wrap(cols).slice(0, -4)}\n`,
    },
    {
        what: 'Backspace to a line that ends in the row\'s last column',
        keys: (cols) => `${fill(cols)}2\b3`,
        shows: (cols) => `${fill(cols)}3`,
        sent: (cols) => `${fill(cols)}3\n`,
    },
    {
        what: 'Ctrl-U on a wrapped line',
        keys: (cols) => `${wrap(cols)}中\x156 * 7`,
        shows: '6 * 7',
        sent: '6 * 7\n',
    },
];

async function tableChecks(person, check, page) {
    const {tab} = person;
    const shot = (name) => tab.screenshot(join(screenshots, `${tab.engine}-${page.name}-${name}.png`));
    const cols = () => tab.evaluate('terminal.cols');
    const firstPrompt = {};
    await person.open(page.url);

    for (const dialogue of dialogues) {
        await check(`${dialogue.name}: its dialogue, typed key by key`, async () => {
            firstPrompt[dialogue.name] = await person.choose(dialogue.name, dialogue.steps[0][0]);
            assert.match(await tab.evaluate('document.getElementById("manual").textContent'),
                new RegExp(dialogue.name.toUpperCase()));
            for (const [prompt, keys] of dialogue.steps) {
                await person.waitForScreen('ends with', prompt);
                await person.type(keys);
            }
            await person.waitForEnd(dialogue.name);
            await person.waitForScreen('is', dialogue.screen);
            await shot(dialogue.name);
        });
    }

    for (const row of editorRows) {
        await check(`the line editor: ${row.what}`, async () => {
            await person.choose('calculator', calculatorPrompt);
            const width = await cols();
            const value = (v) => (typeof v === 'function' ? v(width) : v);
            await person.type(value(row.keys));
            await person.waitForScreen('is', `\n${calculatorPrompt}${value(row.shows)}`.trimEnd());
            await person.type('\r');
            assert.deepEqual(await person.sent(), [value(row.sent)]);
        });
    }

    await check('the line editor: C1 controls, typed or pasted, are neither shown nor sent', async () => {
        await person.choose('calculator', calculatorPrompt);
        await person.type('6\u009b');
        await person.paste(' /\u0085 3\u009b2J\u0090');
        await person.waitForScreen('is', `\n${calculatorPrompt}6 / 32J`);
        await person.type('\b\b\r');
        await person.waitForScreen('ends with', 'The result: 2.000000\nWould you like to continue? (y/n)');
        assert.deepEqual(await person.sent(), ['6 / 3\n']);
    });

    await check('Ctrl-C shows ^C, ends the waiting program, and the status says so', async () => {
        await person.choose('prime_check', 'Adja meg a szamot:');
        await person.type('12\x03');
        await person.waitForStatus('prime_check was interrupted');
        await person.waitForScreen('is', 'Adja meg a szamot: 12^C');
        await person.type('3\r');
        await sleep(100);
        assert.equal(await person.screen(), 'Adja meg a szamot: 12^C');
        assert.deepEqual(await person.sent(), []);
    });

    await check('calculator: lines typed ahead wait for their reads', async () => {
        await person.choose('calculator', 'Enter the operation!');
        // All four lines arrive, and echo, before the program has read the first.
        await person.paste('2 * 3\ny\n4 - 5\nn\n');
        await person.waitForEnd('calculator');
        await person.waitForScreen('is', `\n${calculatorPrompt}2 * 3\ny\n4 - 5\nn\n\nThe result: 6.000000\n` +
            `Would you like to continue? (y/n)\n${calculatorPrompt.trimEnd()}\n` +
            'The result: -1.000000\nWould you like to continue? (y/n)');
    });

    await check('calculator: a line being typed stays whole after what the program writes meanwhile', async () => {
        await person.choose('calculator', 'Enter the operation!');
        await person.paste('2 * 3\ny\n4 -');
        await person.waitForScreen('is', `\n${calculatorPrompt}2 * 3\ny\n\nThe result: 6.000000\n` +
            `Would you like to continue? (y/n)\n${calculatorPrompt}4 -`);
        await person.type(' 5\rn\r');
        await person.waitForEnd('calculator');
        assert.deepEqual(await person.sent(), ['2 * 3\n', 'y\n', '4 - 5\n', 'n\n']);
    });

    await check('calculator: Ctrl-D at the prompt ends the input', async () => {
        await person.choose('calculator', 'Enter the operation!');
        await person.type('\x04');
        await person.waitForEnd('calculator');
        await person.waitForScreen('is', `\n${calculatorPrompt.trimEnd()}\nIncorrect format!`);
    });

    await check('the Ctrl-D and Ctrl-C controls, each named, do as the keys do, and leave the focus in the terminal', async () => {
        const names = await tab.evaluate(`Array.from(document.querySelectorAll('#keys button'), (b) =>
            [b.textContent, b.getBoundingClientRect().width > 0])`);
        assert.deepEqual(names, [['Ctrl-D: end of input', true], ['Ctrl-C: interrupt', true]]);
        await person.choose('circle_calc', 'Kerem az inputot (r):');
        await person.type('5');
        // As on a console: the first Ctrl-D hands over the 5, the second
        // ends the input, where the program looks for more of the number.
        await tab.click('#keys button[data-key=d]');
        await tab.click('#keys button[data-key=d]');
        await person.waitForEnd('circle_calc');
        await person.waitForScreen('is', 'Kerem az inputot (r): 5kerulet = 31.415930\nterulet = 78.539825');
        assert.deepEqual(await person.sent(), ['5', '']);
        await person.choose('prime_check', 'Adja meg a szamot:');
        await tab.click('#keys button[data-key=c]');
        await person.waitForStatus('prime_check was interrupted');
        await person.waitForScreen('is', 'Adja meg a szamot: ^C');
        assert.ok(await tab.evaluate('document.activeElement === terminal.textarea'), 'the focus left the terminal');
    });

    await check('switching programs in the middle of a read leaves nothing stuck', async () => {
        await person.choose('calculator', 'Enter the operation!');
        await person.type('3 + ');
        await person.choose('prime_check', 'Adja meg a szamot:');
        // The same program again, while it waits.
        await person.type('4');
        await person.choose('prime_check', 'Adja meg a szamot:');
        await person.waitForScreen('is', 'Adja meg a szamot:');
        await person.type('7\r');
        await person.waitForEnd('prime_check');
        await person.waitForScreen('is', 'Adja meg a szamot: 7\nAz adott szam prim.');
        // Through its address too, as a link opens it.
        await tab.goto('about:blank');
        await person.open(`${page.url}#triangle_check`);
        await person.waitForScreen('is', 'kérem az A, B, C, értékét:');
        await person.type('1 1 100\r');
        await person.waitForEnd('triangle_check');
        await person.waitForScreen('is', 'kérem az A, B, C, értékét:1 1 100\nnem lehet háromszög');
    });

    await check('calculator: a paste of 10,000 lines runs through, and the page draws meanwhile', async () => {
        await person.choose('calculator', 'Enter the operation!');
        let lines = '';
        for (let i = 0; i < 4999; i++)
            lines += `${i} + 1\ny\n`;
        lines += '1 + 1\nn\n';
        await tab.evaluate(`(() => {
            window.framesDrawn = [];
            const count = (time) => {
                window.framesDrawn.push(time);
                if (!document.getElementById('status').textContent.includes('ended'))
                    requestAnimationFrame(count);
            };
            requestAnimationFrame(count);
        })()`);
        await person.paste(lines);
        await person.waitForEnd('calculator');
        await person.waitForScreen('ends with', 'The result: 2.000000\nWould you like to continue? (y/n)');
        const frames = await tab.evaluate('window.framesDrawn');
        assert.ok(frames.length >= 2, `only ${frames.length} frames were drawn while the paste ran`);
        let longest = 0;
        for (let i = 1; i < frames.length; i++)
            longest = Math.max(longest, frames[i] - frames[i - 1]);
        console.log(`${tab.engine}, ${page.name}: the paste drew ${frames.length} frames, the longest gap ${Math.round(longest)} ms`);
        assert.equal((await person.sent()).length, 10000);
    });

    await check('a program that fails to start says so, and the next one runs', async () => {
        // The next instance that the page makes fails, as where no memory is
        // left for it.
        await tab.evaluate(`(() => {
            const instantiate = WebAssembly.instantiate;
            WebAssembly.instantiate = () => {
                WebAssembly.instantiate = instantiate;
                return Promise.reject(new RangeError('out of memory'));
            };
            document.querySelector('nav a[data-program="circle_calc"]').click();
        })()`);
        await person.waitForStatus('circle_calc failed to start: RangeError: out of memory');
        await person.choose('prime_check', 'Adja meg a szamot:');
        await person.type('7\r');
        await person.waitForEnd('prime_check');
    });

    await check('nothing fetched after loading or from elsewhere, and no error', async () => {
        const base = page.url.slice(0, page.url.lastIndexOf('/') + 1);
        assert.deepEqual(await person.strayFetches(base), []);
        assert.deepEqual(tab.problems, []);
    });

    // (Last of the table: the browser may report the script that it refused.)
    await check('the Content-Security-Policy allows no inline script but the page\'s own, and no eval', async () => {
        const policy = await tab.evaluate('document.querySelector(\'meta[http-equiv="Content-Security-Policy"]\').content');
        const scripts = policy.split(';').find((directive) => directive.trim().startsWith('script-src'));
        assert.doesNotMatch(scripts, /'unsafe-inline'|'unsafe-eval'/);
        const ran = await tab.evaluate(`new Promise((done) => {
            window.injected = 'no';
            const script = document.createElement('script');
            script.textContent = 'window.injected = "yes"';
            document.body.append(script);
            setTimeout(() => done(window.injected), 100);
        })`);
        assert.equal(ran, 'no', 'an inline script ran');
    });
    return firstPrompt;
}

// The phone: the terminal fits, the soft keyboard comes, and gives text
// as typed; input methods compose. Then the same at every width.
async function phoneChecks(person, check, engine) {
    const {tab} = person;
    await check('a tap on the terminal focuses its input, which no keyboard corrects', async () => {
        await person.choose('calculator', calculatorPrompt);
        await tab.evaluate('document.activeElement.blur()');
        await tab.tap('.xterm-screen').catch(async (error) => {
            if (!(error instanceof Unsupported))
                throw error;
            console.log(`${tab.engine}: no tap (${error.message}): a click instead`);
            await tab.click('.xterm-screen');
        });
        await person.waitFor('document.activeElement === terminal.textarea', 'the terminal\'s focus');
        // HTML gives autocapitalize's "none" and "off" one meaning, and
        // browsers give back either (Firefox ESR 140 "none", 153 "off").
        const hints = await tab.evaluate(`['autocapitalize', 'autocorrect', 'autocomplete', 'spellcheck'].map(
            (name) => terminal.textarea.getAttribute(name))`);
        assert.deepEqual(hints.map((value, i) => (i === 0 && value === 'none' ? 'off' : value)),
            ['off', 'off', 'off', 'false']);
        await person.type('2 + 2\r');
        await person.waitForScreen('ends with', 'Would you like to continue? (y/n)');
        await person.type('y\r');
        await person.waitForScreen('ends with', `y\n\n${calculatorPrompt.trimEnd()}`);
        assert.deepEqual(await person.sent(), ['2 + 2\n', 'y\n']);
    });

    await check('text that an input method composes reaches the program', async () => {
        await person.choose('calculator', calculatorPrompt);
        await tab.compose('ő');
        await person.type('\r');
        await person.waitForScreen('has', `${calculatorPrompt}ő\n`);
        assert.deepEqual(await person.sent(), ['ő\n']);
    });

    // The phone turned while a line that wraps is being typed: the terminal
    // rewraps the line, and the editor follows it there and back.
    await check('a line typed as the screen turns is erased exactly by Backspace and Ctrl-U', async () => {
        await person.choose('calculator', calculatorPrompt);
        const narrow = await tab.evaluate('terminal.cols');
        const line = '1'.repeat(narrow + 5);
        await person.type(`${line}中`);
        await engine.resize(tab, {width: 740, height: 360});
        await person.waitFor(`terminal.cols > ${narrow}`, 'more columns, in landscape');
        await person.type('\b\b\b');
        await person.waitForScreen('is', `\n${calculatorPrompt}${line.slice(0, -2)}`);
        await engine.resize(tab, phone);
        await person.waitFor(`terminal.cols === ${narrow}`, 'the columns of portrait again');
        await person.type('\x152 + 2\r');
        await person.waitForScreen('is', `\n${calculatorPrompt}2 + 2\n\nThe result: 4.000000\n` +
            'Would you like to continue? (y/n)');
        assert.deepEqual(await person.sent(), ['2 + 2\n']);
    });

    const sizes = [
        ['320 portrait', {width: 320, height: 568}],
        ['360 portrait', phone],
        ['740 landscape', {width: 740, height: 360}],
        ['tablet portrait', {width: 768, height: 1024}],
        ['tablet landscape', {width: 1024, height: 768}],
    ];
    for (const [what, size] of sizes) {
        if ((await engine.resize(tab, size)) !== size.width) {
            console.log(`${tab.engine}: not at ${what}: MiniBrowser's window is never narrower than ${engine.narrowest} px`);
            continue;
        }
        await check(`${what}: the terminal fits the width, wraps, and the page never scrolls sideways`, async () => {
            await person.waitFor(`innerWidth === ${size.width}`, `a width of ${size.width}`);
            await person.waitFor(`terminal.cols === Math.min(80, Math.floor(document.querySelector('main').clientWidth /
                (document.querySelector('.xterm-screen').getBoundingClientRect().width / terminal.cols)))`,
                'the terminal\'s columns to follow the width');
            await person.choose('calculator', calculatorPrompt);
            await person.type('1234567890 + 1234567890\r');
            await person.waitForScreen('ends with', 'Would you like to continue? (y/n)');
            const layout = await tab.evaluate(`({
                scroll: document.documentElement.scrollWidth,
                width: innerWidth,
                right: Array.from(document.querySelectorAll('body *'), (e) => [e.getBoundingClientRect().right,
                    e.tagName + (e.id ? '#' + e.id : '') + (e.className ? '.' + e.className : '')])
                    .reduce((a, b) => (b[0] > a[0] ? b : a), [0, '']),
                font: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
                cols: terminal.cols,
                rows: Array.from(document.querySelector('.xterm-rows').children, (row) => row.textContent.length),
            })`);
            assert.ok(layout.scroll <= layout.width, `the page is ${layout.scroll} px wide in ${layout.width}`);
            assert.ok(layout.right[0] <= layout.width, `${layout.right[1]} reaches ${layout.right[0]} px in ${layout.width}`);
            assert.ok(layout.font >= 14, `the terminal's text is ${layout.font} px`);
            assert.ok(layout.rows.every((n) => n <= layout.cols), 'a row is longer than the terminal');
            // At the top of the page, the keys that a soft keyboard lacks are in sight.
            const keys = await tab.evaluate(`(() => {
                scrollTo(0, 0);
                return Array.from(document.querySelectorAll('#keys button'), (button) => {
                    const box = button.getBoundingClientRect();
                    return box.top >= 0 && box.bottom <= innerHeight;
                });
            })()`);
            assert.deepEqual(keys, [true, true], 'the Ctrl-D and Ctrl-C buttons are out of sight');
            await tab.screenshot(join(screenshots, `${tab.engine}-phone-${what.replace(' ', '-')}.png`));
        });
    }
    await engine.resize(tab, phone);
}

// The whole page, by axe-core, with a program running: on the desktop and
// on the phone.
async function axeCheck(person, check, engine, size, what) {
    await check(`axe-core finds nothing on the ${what}, with a program running`, async () => {
        await engine.resize(person.tab, size);
        await person.choose('calculator', calculatorPrompt);
        await person.type('1 + 1\r');
        await person.waitForScreen('ends with', 'Would you like to continue? (y/n)');
        const violations = await person.tab.evaluate(`(() => {
            ${axeSource};
            return axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice']}})
                .then((result) => result.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')));
        })()`);
        console.log(`${person.tab.engine}: axe-core on the ${what}: ${violations.length} violations`);
        assert.deepEqual(violations, []);
    });
}

// The keyboard alone: Tab goes through the page, Esc then Tab leaves the
// terminal, Enter on a program's link starts it.
async function keyboardCheck(person, check) {
    const {tab} = person;
    await check('the keyboard alone reaches every control, and runs a program', async () => {
        await tab.goto('about:blank');
        await person.open(person.url);
        const all = await tab.evaluate(`Array.from(document.querySelectorAll('a[href], button, textarea, [tabindex="0"]'),
            (e) => e.id || e.dataset.program || e.dataset.key || e.className)`);
        const reached = new Set();
        for (let i = 0; i < 3 * all.length && !all.every((name) => reached.has(name)); i++) {
            const focused = await tab.evaluate(`(() => { const e = document.activeElement;
                return e.id || e.dataset.program || e.dataset.key || e.className; })()`);
            reached.add(focused);
            if (focused.includes('xterm-helper-textarea'))
                await tab.key('Escape');
            await tab.key('Tab');
        }
        assert.deepEqual(all.filter((name) => !reached.has(name)), [], `reached: ${Array.from(reached).join(', ')}`);
        await tab.evaluate('document.querySelector("nav a[data-program=prime_check]").focus()');
        await tab.key('Enter');
        await person.waitForScreen('is', 'Adja meg a szamot:');
        await person.type('7\r');
        await person.waitForEnd('prime_check');
    });
}

// Where no script runs (a phone's preview of a file, say), the page says
// so, instead of loading for ever. A frame sandboxed without scripts stands
// for such a viewer.
async function noScriptCheck(person, check) {
    await check('without JavaScript, the page says that the programs need it', async () => {
        const text = await person.tab.evaluate(`new Promise((done) => {
            const frame = document.createElement('iframe');
            frame.sandbox = 'allow-same-origin';
            frame.onload = () => {
                done(frame.contentDocument.body.innerText);
                frame.remove();
            };
            frame.src = 'index.html';
            document.body.append(frame);
        })`);
        assert.ok(text.includes('The programs need JavaScript, which is off here: open this page in a web browser.'), text);
    });
}

// Offline after one visit, and a new release replaces the old one whole:
// release B is this page with app.js changed, and its service worker's
// digests made anew. Served first with A's app.js in it, B must not
// install at all; served whole, it takes over once A's pages are closed.
// No network is the server resetting every connection.
async function offlineChecks(engine, check) {
    const folders = mkdtempSync(join(tmpdir(), 'releases-'));
    const [a, b, mixed] = ['a', 'b', 'mixed'].map((name) => join(folders, name));
    cpSync(pageFolder, a, {recursive: true});
    cpSync(pageFolder, b, {recursive: true});
    writeFileSync(join(b, 'app.js'), `${readFileSync(join(a, 'app.js'), 'utf8')}document.body.dataset.release = 'B';\n`);
    const worker = readFileSync(join(a, 'sw.js'), 'utf8');
    const files = JSON.parse(worker.match(/^const files = (\{[^;]*\});$/m)[1]);
    files['app.js'] = createHash('sha256').update(readFileSync(join(b, 'app.js'))).digest('base64');
    writeFileSync(join(b, 'sw.js'), worker.replace(/^const release = .*$/m, "const release = 'console-programs-b';")
        .replace(/^const files = \{[^;]*\};$/m, `const files = ${JSON.stringify(files)};`));
    cpSync(b, mixed, {recursive: true});
    cpSync(join(a, 'app.js'), join(mixed, 'app.js'));

    // One tab, which leaves the page for a blank one where a person would
    // close it. (New tabs, one after another, as service workers come and
    // go, now and then lose Chromium's driver its session.)
    const host = await serve(a);
    const tab = await engine.open();
    const visit = async () => {
        const person = new Person(tab);
        await person.open(`${host.origin}/`);
        return person;
    };
    const caches = '(async () => (await navigator.serviceWorker.ready, (await caches.keys()).join()))()';
    const release = 'document.body.dataset.release || "A"';
    // With no network, a visit finds the release expected, which runs.
    const runsOffline = async (expected) => {
        host.offline = true;
        const person = await visit();
        assert.equal(await person.tab.evaluate(release), expected);
        await person.choose('prime_check', 'Adja meg a szamot:');
        await person.type('7\r');
        await person.waitForEnd('prime_check');
        await person.tab.goto('about:blank');
    };
    // The state of the registration once an update has been looked for and
    // installed, or failed to.
    const updated = `(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        for (let i = 0; i < 400 && registration.installing !== null; i++)
            await new Promise((done) => setTimeout(done, 25));
        return registration.waiting === null ? 'none waiting' : 'one waiting';
    })()`;
    try {
        let nameOfA = null;
        await check('served, the page runs with no network after one visit', async () => {
            const first = await visit();
            if (!(await first.tab.evaluate("'serviceWorker' in navigator")))
                throw new Unsupported('this browser has no service workers here');
            nameOfA = await first.tab.evaluate(caches);
            assert.match(nameOfA, /^console-programs-[0-9a-f]{16}$/);
            await first.tab.goto('about:blank');
            await runsOffline('A');
        });
        if (nameOfA === null)
            return;
        await check('served, the page is an app to install: its manifest and icons', async () => {
            const person = await visit();
            const icons = await person.tab.evaluate(`(async () => {
                const link = document.querySelector('link[rel="manifest"]');
                const manifest = await (await fetch(link.href)).json();
                return Promise.all(manifest.icons.filter((icon) => icon.type === 'image/png').map((icon) =>
                    new Promise((done) => {
                        const image = new Image();
                        image.onload = () => done(\`\${icon.sizes} \${image.naturalWidth}x\${image.naturalHeight}\`);
                        image.onerror = () => done(\`\${icon.sizes} missing\`);
                        image.src = new URL(icon.src, link.href);
                    })));
            })()`);
            assert.deepEqual(icons, ['192x192 192x192', '512x512 512x512']);
            const errors = await person.tab.installabilityErrors().catch((error) => {
                if (error instanceof Unsupported)
                    return [];
                throw error;
            });
            assert.deepEqual(errors, []);
            await person.tab.goto('about:blank');
        });
        await check('a new release with a file of the old one in it does not install, and the old one runs', async () => {
            host.offline = false;
            host.folder = mixed;
            const person = await visit();
            assert.equal(await person.tab.evaluate(updated), 'none waiting');
            assert.equal(await person.tab.evaluate(caches), nameOfA);
            await person.tab.goto('about:blank');
            await runsOffline('A');
        });
        await check('a new release takes over whole once the old one\'s pages are closed, and runs offline', async () => {
            host.offline = false;
            host.folder = b;
            // A visit finds B, which installs, and takes over when that
            // page is closed (or at once, where the browser saw none open).
            let person = null;
            for (let attempt = 0; attempt < 40 && person === null; attempt++) {
                const visitor = await visit();
                if ((await visitor.tab.evaluate(release)) === 'B') {
                    person = visitor;
                } else {
                    await visitor.tab.evaluate(updated);
                    await visitor.tab.goto('about:blank');
                    await sleep(250);
                }
            }
            assert.ok(person !== null, 'release B never took over');
            assert.equal(await person.tab.evaluate(caches), 'console-programs-b');
            await person.tab.goto('about:blank');
            await runsOffline('B');
        });
    } finally {
        await tab.close();
        await host.stop();
        rmSync(folders, {recursive: true, force: true});
    }
}

// A check that a driver cannot do is said to be so, and neither passes nor fails.
function checker(where) {
    return async (what, body) => {
        try {
            await body();
            record(`${where}: ${what}`);
        } catch (error) {
            if (error instanceof Unsupported)
                results.push(['not run', `${where}: ${what} (${error.message})`]);
            else
                record(`${where}: ${what}`, error);
        }
    };
}

async function runEngine(name) {
    const engine = name === 'webkit' ? new WebKitEngine() : new PuppeteerEngine(name);
    const figures = {};
    try {
        await engine.launch();
    } catch (error) {
        record(`${name}: the browser starts`, error);
        return figures;
    }
    // Without the folder, the single file is also the phone's page.
    const served = pageFolder ? await serve(pageFolder) : null;
    const pages = [
        pageFolder && {name: 'served', url: `${served.origin}/`},
        pageFolder && {name: 'disk', url: pathToFileURL(join(pageFolder, 'index.html')).href},
        singleFile && {name: 'single-file', url: pathToFileURL(singleFile).href},
        {name: 'phone', url: pageFolder ? `${served.origin}/` : pathToFileURL(singleFile).href, phone: true},
    ].filter((page) => page && (!process.env.PAGES || process.env.PAGES.split(',').includes(page.name)));
    try {
        for (const page of pages) {
            const tab = await engine.open(page.phone ? phone : undefined, page.phone);
            const person = new Person(tab, {soft: page.phone && name !== 'webkit'});
            person.url = page.url;
            const check = checker(`${name}, ${page.name}`);
            figures[page.name] = await tableChecks(person, check, page);
            if (page.phone) {
                await phoneChecks(person, check, engine);
                await axeCheck(person, check, engine, phone, 'phone');
            } else if (page.name === 'served') {
                await axeCheck(person, check, engine, {width: 1280, height: 800}, 'desktop');
                await keyboardCheck(person, check);
                await noScriptCheck(person, check);
            }
            await tab.close();
        }
        if (pages.some((page) => page.name === 'served'))
            await offlineChecks(engine, checker(`${name}, served`));
    } finally {
        await served?.stop();
        await engine.close();
    }
    return figures;
}

const figures = {};
for (const engine of engines)
    figures[engine] = await runEngine(engine);
for (const [engine, pages] of Object.entries(figures)) {
    for (const [page, prompts] of Object.entries(pages))
        console.log(`${engine}, ${page}: the first prompt, ms after the choice: ` +
            Object.entries(prompts).map(([name, ms]) => `${name} ${ms}`).join(', '));
}
for (const [result, what] of results)
    console.log(`${result}: ${what}`);
const count = (kind) => results.filter(([result]) => result === kind).length;
const failed = count('FAILED');
console.log(`${count('passed')} passed, ${failed} failed, ${count('not run')} not run where a driver cannot`);
process.exit(failed === 0 ? 0 : 1);
