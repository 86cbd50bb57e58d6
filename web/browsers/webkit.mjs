// WebKit, driven by selenium-webdriver through WebKitWebDriver and its
// MiniBrowser (MINIBROWSER), which needs a display: run the test under
// xvfb-run. The engine and tab of driver.mjs, with what it cannot named.
//
// The driver has one window, whose size is the outer window's: the page's
// size is set by the difference. MiniBrowser's window is never narrower than
// its toolbar (447 px here), so the phone's page is as narrow as it goes.
// The driver reports neither the console nor requests: the checks of those
// read the page's own resource timing here.
import {spawn} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';
import {Engine, Tab} from './driver.mjs';

const require = createRequire(import.meta.url);
const {Builder, By, Key} = require('selenium-webdriver');

class WebKitTab extends Tab {
    constructor(engine) {
        super(engine);
        this.driver = engine.driver;
    }

    async goto(url) {
        await this.driver.get(url);
    }

    run(source) {
        return this.driver.executeScript(`return (${source});`);
    }

    async key(name, ctrl = false) {
        const keys = {Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Tab: Key.TAB, Escape: Key.ESCAPE};
        const actions = this.driver.actions();
        if (ctrl) await actions.keyDown(Key.CONTROL).sendKeys(name).keyUp(Key.CONTROL).perform();
        else await actions.sendKeys(keys[name] ?? name).perform();
    }

    async typeText(text) {
        for (const c of text) await this.driver.actions().sendKeys(c).perform();
    }

    // As puppeteer.mjs's: the role and name of the element, as WebKit
    // computes them for assistive technology, and WebDriver gives them.
    async accessible(selector, role, name) {
        const element = await this.driver.findElement(By.css(selector));
        const found = {role: await element.getAriaRole(), name: await element.getAccessibleName()};
        return (found.role === role && found.name === name) || `a ${found.role} named "${found.name}"`;
    }

    async click(fn, ...args) {
        await (await this.evaluate(fn, ...args)).click();
    }

    async screenshot(path) {
        writeFileSync(path, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
    }

    // The one window has no other tab to stand before.
    async front() {}

    // Its one window leaves the page, and is free for the next tab; or, in
    // a browser of a reader's setting, ends with it.
    async close() {
        try {
            await this.driver.get('about:blank');
        } finally {
            this.engine.taken = false;
        }
        if (this.endsItsEngine) await this.engine.close();
    }
}

// A port that no one listens on now: the system's pick, so that two runs
// on one machine do not find each other's driver (which refuses a second
// session).
function freePort() {
    return new Promise((done, fail) => {
        const server = createServer();
        server.on('error', fail);
        server.listen(0, '127.0.0.1', () => {
            const {port} = server.address();
            server.close(() => done(port));
        });
    });
}

// Debian's is in /usr/lib/ARCH/webkit2gtk-4.1 (or 4.0, or webkitgtk-6.0).
function miniBrowser() {
    return (
        process.env.MINIBROWSER ||
        readdirSync('/usr/lib')
            .flatMap((arch) =>
                ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0'].map((folder) =>
                    join('/usr/lib', arch, folder, 'MiniBrowser'),
                ),
            )
            .find((path) => existsSync(path))
    );
}

// WebKitGTK follows GTK's settings: the reader's settings that it takes,
// each as the environment of a browser of its own (a dark theme; and GTK's
// animations off, in a settings.ini of a folder of its own, which GTK reads
// from XDG_CONFIG_HOME).
const webkitSettings = {
    darkScheme: () => ({GTK_THEME: 'Adwaita:dark'}),
    lessMotion: () => {
        const folder = mkdtempSync(join(tmpdir(), 'gtk-'));
        mkdirSync(join(folder, 'gtk-3.0'));
        writeFileSync(join(folder, 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-enable-animations=0\n');
        return {XDG_CONFIG_HOME: folder};
    },
};

export class WebKitEngine extends Engine {
    // environment: what the browser is launched with beside this process's own.
    constructor(environment = {}) {
        super(
            'webkit',
            {
                softKeyboard: 'WebKitWebDriver has no soft keyboard: it types keys',
                compose: 'WebKitWebDriver has no input method to compose with',
                touch: 'WebKitWebDriver has no touch screen',
                mediaFeatures: "WebKitWebDriver cannot set the reader's preferences on a tab",
                fontSizes: "WebKitWebDriver cannot set the browser's text size",
                forcedColours: 'WebKitGTK has no forced colours',
                textDoubled: "WebKitWebDriver cannot set the browser's text size",
                clipboard: 'WebKitWebDriver cannot read the clipboard',
                accessibilityTree: 'WebKitWebDriver gives no accessibility tree',
                installability: "only Chromium's driver tells whether a page can be installed",
            },
            1,
        );
        this.environment = environment;
        this.taken = false;
    }

    // A tab of a browser of the setting's own (webkitSettings), which ends
    // with the tab: while its window is open, it has the focus, and this
    // one's page, without it, draws no blinking cursor.
    async openIn(setting, size) {
        if (!(setting in webkitSettings)) return super.openIn(setting, size);
        const engine = new WebKitEngine(webkitSettings[setting]());
        try {
            await engine.launch();
            const tab = await engine.open(size);
            tab.endsItsEngine = true;
            return tab;
        } catch (error) {
            await engine.close();
            throw error;
        }
    }

    async launch() {
        if (!process.env.DISPLAY) throw new Error('WebKit needs a display: run the test under xvfb-run -a');
        const port = await freePort();
        // In a process group of its own, which close() ends whole, browser and all.
        this.process = spawn('WebKitWebDriver', [`--port=${port}`], {
            stdio: 'ignore',
            detached: true,
            env: {...process.env, ...this.environment},
        });
        this.process.on('error', () => {});
        for (let attempt = 0; ; attempt++) {
            try {
                this.driver = await new Builder()
                    .usingServer(`http://127.0.0.1:${port}`)
                    .withCapabilities({
                        browserName: 'MiniBrowser',
                        'webkitgtk:browserOptions': {binary: miniBrowser(), args: ['--automation']},
                    })
                    .build();
                break;
            } catch (error) {
                if (attempt === 20) throw error;
                await sleep(250);
            }
        }
        const outer = await this.driver.manage().window().getRect();
        const inner = await this.driver.executeScript(() => [innerWidth, innerHeight]);
        this.frame = {width: outer.width - inner[0], height: outer.height - inner[1]};
        await this.driver.manage().window().setRect({width: 100, height: outer.height});
        this.narrowest = await this.driver.executeScript(() => innerWidth);
        if (this.narrowest > 320)
            this.cannot.narrowWindow = `MiniBrowser's window is never narrower than its toolbar, ${this.narrowest} px`;
    }

    // Its one window, which a second tab may not take while the first
    // holds it: a check would find the other's page gone.
    async open(size) {
        if (this.taken) throw new Error('WebKit has one window, and a tab holds it: close that tab first');
        await this.resize(null, size);
        this.taken = true;
        return new WebKitTab(this);
    }

    // Returns the width that the page has, which may be more than asked.
    async resize(tab, size) {
        const width = Math.max(size.width, this.narrowest);
        await this.driver
            .manage()
            .window()
            .setRect({width: width + this.frame.width, height: size.height + this.frame.height});
        return width;
    }

    // Ends the session, then the driver's process group, whatever the
    // session's state: a launch that failed halfway leaves nothing running.
    async close() {
        if (this.environment.XDG_CONFIG_HOME) rmSync(this.environment.XDG_CONFIG_HOME, {recursive: true, force: true});
        const quit = this.driver?.quit().catch(() => {});
        this.driver = undefined;
        if (quit) await Promise.race([quit, sleep(10_000)]);
        if (this.process?.pid !== undefined && this.process.exitCode === null) {
            try {
                process.kill(-this.process.pid, 'SIGKILL');
            } catch {
                // already gone
            }
        }
        this.process = undefined;
        this.taken = false;
    }
}
