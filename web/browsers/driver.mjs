// What the checks ask of a browser's driver, written once: an engine, which
// launches the browser, opens tabs (in a reader's setting, too) and ends
// it; and a tab, through which person.mjs and the checks act and look. Each
// driver (puppeteer.mjs, webkit.mjs) extends both classes. What a driver
// cannot do, its engine names in cannot, ability: the reason (and what a
// way of opening the page cannot, the way's cannot, in run.mjs). A check
// that uses an ability says so in its declaration (needs, in check.mjs),
// and the runner counts it as not run where the engine or the way lacks
// it, with the reason: the one way for a check to say that it cannot run
// here. A tab's method of an ability that the engine lacks, reached
// anyway, fails the check that forgot to declare it.

// The reader's settings that a tab may be opened in (Engine.openIn), as
// media features that a driver sets on a tab, or the browser's default text
// sizes, standard and fixed (16 and 13 px, doubled), where it sets them; an
// engine that takes them only at launch launches a browser of its own in
// each.
export const settings = {
    darkScheme: {features: [{name: 'prefers-color-scheme', value: 'dark'}]},
    lessMotion: {features: [{name: 'prefers-reduced-motion', value: 'reduce'}]},
    forcedColours: {features: [{name: 'forced-colors', value: 'active'}]},
    textDoubled: {fontSizes: [32, 26]},
};

// The abilities that a driver may lack: each a method of a tab (Tab's,
// below, says which) or a setting that the engine opens a tab in.
export const abilities = new Set([
    'touch',
    'softKeyboard',
    'compose',
    'mediaFeatures',
    'fontSizes',
    'clipboard',
    'accessibilityTree',
    'installability',
    // A window as narrow as a phone's, from 320 CSS px (Engine.resize).
    'narrowWindow',
    ...Object.keys(settings),
]);

// The source that runs fn in the page, given args: each a value that JSON
// can give, or a function, given as its own source (a helper that fn
// calls, say, as person.mjs's shown).
export function inPage(fn, args) {
    if (typeof fn !== 'function') throw new Error(`what runs in the page is a function, not ${typeof fn}`);
    const given = args.map((arg) =>
        typeof arg === 'function' ? arg.toString() : arg === undefined ? 'undefined' : JSON.stringify(arg),
    );
    return `(${fn.toString()})(${given.join(', ')})`;
}

const owed = (object, method) => {
    throw new Error(`${object.constructor.name} has no ${method} of its own`);
};

// An ability that the engine lacks, reached: the runner skips a check that
// declares it needs it, so this one did not.
function undeclared(engine, ability) {
    const reason = engine.cannot[ability];
    if (reason !== undefined)
        throw new Error(
            `${engine.name} lacks ${ability} (${reason}): a check that uses it declares needs: ['${ability}']`,
        );
}

export class Engine {
    // name: chromium, firefox or webkit; cannot: ability: why not; windows:
    // how many tabs it holds open at once (WebKit's driver has one window,
    // and opens no second while a tab holds it).
    // problems: what its tabs reported of errors and requests, in order,
    // which the runner gives to the check that was running (check.mjs).
    constructor(name, cannot = {}, windows = Infinity) {
        this.name = name;
        this.cannot = cannot;
        this.windows = windows;
        this.problems = [];
        for (const ability of Object.keys(cannot))
            if (!abilities.has(ability)) throw new Error(`${name}: no ability named ${ability}`);
    }

    // Starts the browser. ahead: the reader's settings (settings, above)
    // that its tabs will be opened in, for a driver that launches a browser
    // of each setting's own.
    async launch() {
        owed(this, 'launch');
    }

    // A tab of that size ({width, height}, and zoom, screen pixels to a CSS
    // pixel), touched where touch is true and the driver can.
    async open() {
        owed(this, 'open');
    }

    // A tab as open() gives, in a reader's setting (settings, above). Where
    // the driver sets it on a tab; else its own, from a browser launched in
    // the setting.
    async openIn(setting, size, touch = false) {
        undeclared(this, setting);
        const tab = await this.open(size, touch);
        try {
            const {features, fontSizes} = settings[setting];
            if (features) await tab.emulate(features);
            if (fontSizes) await tab.setFontSizes(...fontSizes);
        } catch (error) {
            await tab.close().catch(() => {});
            throw error;
        }
        return tab;
    }

    // Resizes the tab; returns the width that its page has, which may be
    // more than asked.
    async resize() {
        owed(this, 'resize');
    }

    // Ends the browser, whatever its state.
    async close() {
        owed(this, 'close');
    }
}

// What runs in the page is a function, given its arguments (inPage): an
// element is named by one that returns it. problems: the engine's (above),
// where a driver puts what the tab reports. failedRequests: each request of
// the tab's that did not come, with the engine's reason or the host's
// status, where its driver tells them: not a fault in itself (a page left
// or closed cancels its own), but what explains a page that never came.
export class Tab {
    constructor(engine) {
        this.engine = engine;
        this.problems = engine.problems;
        this.failedRequests = [];
        this.touch = false;
    }

    // Fails the check where the engine lacks the ability, which the check
    // then did not declare that it needs.
    needs(ability) {
        undeclared(this.engine, ability);
    }

    // A method of an ability that a driver has not written.
    lacking(ability, method) {
        this.needs(ability);
        owed(this, method);
    }

    async goto() {
        owed(this, 'goto');
    }

    // What fn returns, run in the page with args (inPage), awaited where it
    // is a promise.
    evaluate(fn, ...args) {
        return this.run(inPage(fn, args));
    }

    // The value of a JavaScript expression in the page, awaited where it is
    // a promise: evaluate's, whose source is made by inPage.
    async run() {
        owed(this, 'run');
    }

    // Runs a library's own script in the page, as it is shipped (axe-core's),
    // which puts its names in the page's global scope.
    async runLibrary(source) {
        await this.run(`(() => {\n${source}\n})()`);
    }

    // Presses a key by name (Enter, Backspace, Tab, Escape) or a letter,
    // with Ctrl where ctrl is true.
    async key() {
        owed(this, 'key');
    }

    // Types text, key by key.
    async typeText() {
        owed(this, 'typeText');
    }

    // Whether the element that the selector names is the one element that
    // the engine's accessibility gives that role and name: true, or what it
    // found instead.
    async accessible() {
        owed(this, 'accessible');
    }

    // Clicks the element that fn, run with args, returns.
    async click() {
        owed(this, 'click');
    }

    async screenshot() {
        owed(this, 'screenshot');
    }

    // Brings the tab before the others of its window, as a person does who
    // turns back to it from another: the one that the keys and the
    // browser's frames go to.
    async front() {
        owed(this, 'front');
    }

    // Leaves the page, and gives back the tab (or the one window).
    async close() {
        owed(this, 'close');
    }

    // What a driver may lack (abilities, above).

    // Taps the element that fn, run with args, returns, as a finger does.
    async tap() {
        this.lacking('touch', 'tap');
    }

    // Gives text as a soft keyboard does: an insertion, no key pressed.
    async insertText() {
        this.lacking('softKeyboard', 'insertText');
    }

    // Composes text as an input method does, then commits it.
    async compose() {
        this.lacking('compose', 'compose');
    }

    // The reader's preferences, as media features: [{name, value}], each
    // call in place of the last (an empty value lets the browser's own be).
    async emulate() {
        this.lacking('mediaFeatures', 'emulate');
    }

    // The browser's default text sizes: standard (16 px by default) and
    // fixed (13).
    async setFontSizes() {
        this.lacking('fontSizes', 'setFontSizes');
    }

    // What the clipboard holds, read as the page's origin may.
    async clipboard() {
        this.lacking('clipboard', 'clipboard');
    }

    // The log of that name, as the accessibility tree gives it: its live
    // setting, and the text of each of its lines.
    async logInTree() {
        this.lacking('accessibilityTree', 'logInTree');
    }

    // What keeps the page from being installed as an app, by the browser's
    // own judgement.
    async installabilityErrors() {
        this.lacking('installability', 'installabilityErrors');
    }
}
