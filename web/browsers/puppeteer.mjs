// Chromium and Firefox, driven by puppeteer-core (Firefox through WebDriver
// BiDi): the engine and tab of driver.mjs. Firefox's driver lacks what
// firefoxCannot names.
import puppeteer from 'puppeteer-core';
import {Engine, Tab, inPage} from './driver.mjs';

const firefoxCannot = {
    compose: 'its driver has no input method to compose with',
    installability: "only Chromium's driver tells whether a page can be installed",
    mediaFeatures: "only Chromium's driver sets the reader's preferences on a tab",
    fontSizes: "only Chromium's driver sets the browser's text size on a tab",
    clipboard: "only Chromium's driver lets a test read the clipboard",
    accessibilityTree: "only Chromium's driver gives the accessibility tree",
    touch: "Firefox's driver cannot touch a desktop build's page",
};

// Firefox's preferences for each of the reader's settings (driver.mjs).
const firefoxSettings = {
    darkScheme: {'ui.systemUsesDarkTheme': 1},
    lessMotion: {'ui.prefersReducedMotion': 1},
    forcedColours: {'browser.display.document_color_use': 2},
    textDoubled: {'font.size.variable.x-western': 32, 'font.size.monospace.x-western': 26},
};

class PuppeteerTab extends Tab {
    // reusable: whether, once closed, the tab may serve the next open()
    // (PuppeteerEngine's spare): a tab of the engine's own browser, where
    // nothing was set on it but its size.
    constructor(page, engine, reusable = false) {
        super(engine);
        this.page = page;
        this.origin = null;
        this.reusable = reusable;
        this.listeners = {
            console: (message) => {
                if (message.type() === 'error') this.problems.push(`console error: ${message.text()}`);
            },
            pageerror: (error) => this.problems.push(`page error: ${error.message}`),
            request: (request) => {
                const url = request.url();
                if (this.origin !== null && !url.startsWith(this.origin) && !url.startsWith('data:'))
                    this.problems.push(`fetched from elsewhere: ${url}`);
            },
            requestfailed: (request) =>
                this.failedRequests.push(`${request.url()}: ${request.failure()?.errorText ?? 'failed'}`),
            response: (response) => {
                if (response.status() >= 400) this.failedRequests.push(`${response.url()}: HTTP ${response.status()}`);
            },
        };
        for (const [event, listener] of Object.entries(this.listeners)) page.on(event, listener);
    }

    async goto(url) {
        this.origin = url.startsWith('file:') ? url.slice(0, url.lastIndexOf('/') + 1) : new URL(url).origin;
        await this.page.goto(url);
    }

    run(source) {
        return this.page.evaluate(source);
    }

    async key(name, ctrl = false) {
        if (ctrl) await this.page.keyboard.down('Control');
        await this.page.keyboard.press(name.length === 1 ? `Key${name.toUpperCase()}` : name);
        if (ctrl) await this.page.keyboard.up('Control');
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
        this.needs('compose');
        const session = await this.page.createCDPSession();
        for (let i = 1; i <= text.length; i++)
            await session.send('Input.imeSetComposition', {text: text.slice(0, i), selectionStart: i, selectionEnd: i});
        await session.send('Input.insertText', {text});
        await session.detach();
    }

    // What keeps the page from being installed as an app, by Chromium's
    // own judgement.
    async installabilityErrors() {
        this.needs('installability');
        const session = await this.page.createCDPSession();
        const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
        await session.detach();
        return installabilityErrors.map((error) => error.errorId);
    }

    // Through Chromium's own protocol, which knows forced-colors too.
    async emulate(features) {
        this.needs('mediaFeatures');
        this.reusable = false;
        this.mediaSession ??= await this.page.createCDPSession();
        await this.mediaSession.send('Emulation.setEmulatedMedia', {features: features.filter((f) => f.value !== '')});
    }

    async setFontSizes(standard, fixed) {
        this.needs('fontSizes');
        this.reusable = false;
        // The session stays: the setting goes with it.
        this.fontSession ??= await this.page.createCDPSession();
        await this.fontSession.send('Page.setFontSizes', {fontSizes: {standard, fixed}});
    }

    // What the clipboard holds, read as the page's origin may once a person
    // allows it; a file: page may write it, but Chromium never lets it read.
    async clipboard() {
        this.needs('clipboard');
        const {protocol, origin} = await this.evaluate(() => ({protocol: location.protocol, origin: location.origin}));
        if (protocol === 'file:') throw new Error('Chromium gives a file: page no leave to read the clipboard');
        await this.page
            .browserContext()
            .overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        return this.evaluate(() => navigator.clipboard.readText());
    }

    // Whether the element that selector names is the one element that the
    // engine's own accessibility gives the role and name: true, or what it
    // found instead. (Firefox's through WebDriver BiDi's locator.)
    async accessible(selector, role, name) {
        const found = await this.page.$$(`aria/${name}[role="${role}"]`);
        const same = await this.page.evaluate(
            (wanted, ...elements) => elements.map((element) => element === document.querySelector(wanted)),
            selector,
            ...found,
        );
        return (
            (found.length === 1 && same[0]) ||
            `${found.length} found, ${same.includes(true) ? '' : 'not '}it among them`
        );
    }

    // The log named name, as the accessibility tree gives it to screen
    // readers: its live setting and the text of each of its lines, through
    // Chromium's own protocol, a node at a time, each call with a time limit.
    async logInTree(name) {
        this.needs('accessibilityTree');
        const session = await this.page.createCDPSession();
        const send = (method, parameters) =>
            Promise.race([
                session.send(method, parameters),
                new Promise((_, fail) =>
                    setTimeout(() => fail(new Error(`Chromium did not answer ${method} within 20 s`)), 20_000).unref(),
                ),
            ]);
        try {
            await send('Accessibility.enable');
            const {root} = await send('DOM.getDocument', {depth: 0});
            const {nodes} = await send('Accessibility.queryAXTree', {
                backendNodeId: root.backendNodeId,
                accessibleName: name,
                role: 'log',
            });
            if (nodes.length !== 1) throw new Error(`${nodes.length} logs named ${name} in the accessibility tree`);
            const children = async (node) => (await send('Accessibility.getChildAXNodes', {id: node.nodeId})).nodes;
            // A row's text, a line break as a line feed. (An ignored node,
            // a span of a language, is there with its children, which are
            // the row's too.)
            const text = async (node) => {
                if (node.ignored) return '';
                if (node.role?.value === 'StaticText') return node.name.value;
                if (node.role?.value === 'LineBreak') return '\n';
                return (await Promise.all((await children(node)).map(text))).join('');
            };
            return {
                live: nodes[0].properties?.find((property) => property.name === 'live')?.value.value,
                lines: (await Promise.all((await children(nodes[0])).map(text))).flatMap((row) => row.split('\n')),
            };
        } finally {
            await send('Accessibility.disable').catch(() => {});
            session.detach().catch(() => {});
        }
    }

    async element(fn, args) {
        return this.page.evaluateHandle(inPage(fn, args));
    }

    async tap(fn, ...args) {
        this.needs('touch');
        const box = await (await this.element(fn, args)).boundingBox();
        await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    }

    async click(fn, ...args) {
        await (await this.element(fn, args)).click();
    }

    async screenshot(path) {
        await this.page.screenshot({path});
    }

    async front() {
        await this.page.bringToFront();
    }

    // The page left. What happens to it from now on is no check's: the
    // tab reports nothing more. A reusable tab whose page leaves for a blank
    // one at once is the engine's spare, where it has none; any other closes.
    async close() {
        for (const [event, listener] of Object.entries(this.listeners)) this.page.off(event, listener);
        const {engine} = this;
        if (this.reusable && engine.spare === null) {
            const left = await this.page.goto('about:blank', {timeout: 5000}).then(
                () => true,
                () => false,
            );
            if (left && engine.spare === null && engine.browser !== undefined) {
                engine.spare = this.page;
                return;
            }
        }
        await this.page.close();
    }
}

export class PuppeteerEngine extends Engine {
    constructor(name) {
        if (name !== 'chromium' && name !== 'firefox') throw new Error(`puppeteer.mjs drives no engine named ${name}`);
        super(name, name === 'firefox' ? firefoxCannot : {});
        this.spare = null; // a tab closed, kept for the next open()
    }

    // ahead: the reader's settings that tabs will be opened in. Firefox,
    // which takes them only at launch, launches a browser of each now, beside
    // its own, rather than in the middle of the check that first needs it.
    async launch(ahead = []) {
        if (this.name === 'firefox') for (const setting of ahead) this.inSetting(setting).catch(() => {});
        this.browser = await this.launched();
    }

    // The browser, with the Firefox preferences given.
    launched(preferences = {}) {
        return puppeteer.launch(
            this.name === 'chromium'
                ? {
                      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                      headless: true,
                      // Root, as in CI, runs Chromium only without its sandbox;
                      // and this machine's closed network refuses its own calls home.
                      args: [
                          '--no-sandbox',
                          '--disable-gpu',
                          '--disable-background-networking',
                          '--disable-component-update',
                          '--no-first-run',
                          // A page left is gone, as a closed one, not kept to come back to.
                          '--disable-features=BackForwardCache',
                      ],
                  }
                : {
                      browser: 'firefox',
                      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
                      headless: true,
                      // A page left is gone, as a closed one, not kept to come back to.
                      extraPrefsFirefox: {'browser.sessionhistory.max_total_viewers': 0, ...preferences},
                  },
        );
    }

    // Firefox takes the reader's settings as preferences at launch: a
    // browser of each setting's own, launched when first asked for, ended
    // with the engine.
    async openIn(setting, size, touch = false) {
        if (this.name !== 'firefox') return super.openIn(setting, size, touch);
        const tab = new PuppeteerTab(await (await this.inSetting(setting)).newPage(), this);
        tab.touch = touch;
        await this.resize(tab, size);
        return tab;
    }

    // Firefox's browser of a reader's setting, launched once.
    inSetting(setting) {
        this.inSettings ??= new Map();
        if (!this.inSettings.has(setting)) this.inSettings.set(setting, this.launched(firefoxSettings[setting]));
        return this.inSettings.get(setting);
    }

    // A tab of the desktop's size, or of a phone's, touched where the
    // engine's driver can emulate a touch screen (Chromium's): the spare,
    // where there is one, else a new tab. A tab's own process and its
    // making cost most of what a new one costs, and the spare's page is a
    // new one all the same, as in WebKit's one window.
    async open(size, touch = false) {
        const page = this.spare ?? (await this.newTab());
        if (page === this.spare) this.spare = null;
        const tab = new PuppeteerTab(page, this, true);
        tab.touch = touch;
        await this.resize(tab, size);
        return tab;
    }

    // A new tab. Chromium, asked for one just after the tab before it has
    // closed, now and then answers that "Session with given id not found",
    // and then opens the next one asked for: a race in the driver, not the
    // page's, so asked once more.
    async newTab() {
        try {
            return await this.browser.newPage();
        } catch (error) {
            if (!String(error?.message).includes('Session with given id not found')) throw error;
            return this.browser.newPage();
        }
    }

    // Returns the width that the page has. A size may be zoomed: size.zoom
    // screen pixels to a CSS pixel, as a desktop's zoom makes them.
    async resize(tab, size) {
        const touch = tab.touch;
        await tab.page.setViewport({
            width: size.width,
            height: size.height,
            isMobile: touch,
            hasTouch: touch,
            deviceScaleFactor: size.zoom ?? (touch ? 2 : 1),
        });
        return size.width;
    }

    // Ends the browser, and those of the reader's settings, killing each
    // where it does not answer.
    async close() {
        const browsers = [this.browser, ...(this.inSettings?.values() ?? [])];
        this.browser = undefined;
        this.spare = null;
        this.inSettings = undefined;
        await Promise.all(
            browsers.map(async (launching) => {
                const browser = await Promise.resolve(launching).catch(() => undefined);
                if (browser === undefined) return;
                const killed = new Promise((done) =>
                    setTimeout(() => {
                        browser.process()?.kill('SIGKILL');
                        done();
                    }, 10_000).unref(),
                );
                await Promise.race([browser.close().catch(() => browser.process()?.kill('SIGKILL')), killed]);
            }),
        );
    }
}
