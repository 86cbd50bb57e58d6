// The page, driven in the three browser engines as people use it, and
// checked against what each should see:
//   xvfb-run -a node browsers/run.mjs SCREENSHOT_FOLDER PAGE...
//   node browsers/run.mjs --list PAGE...
// where each PAGE is the page under test: its folder, or its single file (a
// .html file). ENGINES picks some of chromium, firefox and webkit, and WAYS
// some of the ways of opening the page, served, disk, single-file and phone
// (all, by default); node's --test-name-pattern picks checks by name;
// --list prints the name of every check that the run would run, and runs
// none. Chromium (CHROMIUM, or /usr/bin/chromium) and Firefox (FIREFOX, or
// /usr/bin/firefox-esr) are driven by puppeteer.mjs, WebKit by webkit.mjs.
//
// The engines run side by side, and in each, its checks one after another.
// In each engine, each way of opening the page: the folder served on
// 127.0.0.1 ('served'), its index.html opened from the disk ('disk'), the
// single file ('single-file'), and the folder served on a phone's viewport
// ('phone'); and any way that a checks file declares of its own
// (checks/offline.mjs's, the service worker's). Every file in checks/
// declares its checks (declaring, in check.mjs), each with the ways and
// engines that it runs on and what it needs of a driver. The plan, every
// check in every engine and way, is made before anything runs, and every
// name given in it, or in ENGINES and WAYS, is checked: one that does not
// exist stops the run at once, saying what and where. Every step runs in a
// named check with a time limit (check.mjs): a failure fails that check, or
// its way's checks where the way does not open, and the run goes on. The
// summary always prints: the figures, every check that could not run here,
// by name, with the reason, and last the totals of each engine and the name
// of every check that failed.
//
// A checks file's declare(check, state) is given, for one way in one
// engine, check(what, declaration, body) and the way's state: {engine,
// way, person, firstPrompt, figures, screenshots, pageFolder}, whose
// person (person.mjs) has the page newly open in a tab of its own (a new
// one, or the engine's spare: puppeteer.mjs) when a check of one of the
// ways here begins (or, for a check that declares
// reset, the page that the check before it left, reset: below).
import assert from 'node:assert/strict';
import {mkdirSync, readdirSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';
import {pathToFileURL} from 'node:url';
import {after, before, describe} from 'node:test';
import {budget, weights} from './budget.mjs';
import {Misnamed, answerFor, declaring, enlist, notRun, everyWay, totals} from './check.mjs';
import {settings} from './driver.mjs';
import {Person} from './person.mjs';
import {PuppeteerEngine} from './puppeteer.mjs';
import {serve} from './server.mjs';
import {desktop, phone} from './tables.mjs';
import {WebKitEngine} from './webkit.mjs';

// What make() gives; but a name misgiven in it stops the run at once,
// saying what and where.
function named(make) {
    try {
        return make();
    } catch (error) {
        if (!(error instanceof Misnamed)) throw error;
        console.error(`run.mjs: ${error.message}`);
        process.exit(2);
    }
}

const arguments_ = process.argv.slice(2);
// --list: the name of every check that the run would run, one a line, and
// no browser launched (nor a screenshot taken).
const listing = arguments_[0] === '--list';
const given = arguments_.slice(listing ? 1 : 0).map((path) => resolve(path));
const screenshots = listing ? null : given.shift();
const pageFolder = given.find((path) => !path.endsWith('.html'));
const singleFile = given.find((path) => path.endsWith('.html'));
if (given.length === 0 || given.length > 2 || (given.length === 2 && !(pageFolder && singleFile))) {
    console.error(
        "usage: node browsers/run.mjs SCREENSHOT_FOLDER PAGE... | --list PAGE...\n(the page's folder, the single file, or both)",
    );
    process.exit(2);
}

// The engines, each made by its driver; and every name that ENGINES and
// WAYS give, one of them, else the run fails at once, naming it.
const makers = {
    chromium: () => new PuppeteerEngine('chromium'),
    firefox: () => new PuppeteerEngine('firefox'),
    webkit: () => new WebKitEngine(),
};
const picked = (variable, kind, all) => {
    const names = process.env[variable] ? process.env[variable].split(',') : all;
    for (const name of names)
        if (!all.includes(name))
            throw new Misnamed(
                `${variable}: no ${kind} named ${JSON.stringify(name)} (run.mjs knows ${all.join(', ')})`,
            );
    return names;
};
const engines = named(() => picked('ENGINES', 'engine', Object.keys(makers)));
const waysPicked = named(() => picked('WAYS', 'way of opening the page', everyWay));
const chosen = (way) => waysPicked.includes(way);
const figures = [];

let served = null;

const weighed = weights(pageFolder, singleFile).map(([what, bytes]) => ({
    what: `${what} stays within ${budget / 1024} KiB gzipped`,
    async body() {
        figures.push(`${what}, gzipped: ${(bytes / 1024).toFixed(1)} KiB`);
        assert.ok(bytes <= budget, `${what} weighs ${bytes} bytes gzipped, over the budget of ${budget}`);
    },
}));

// Every checks file, in the order of their names: each declares checks, and
// any way of opening the page of its own, whose names are checked here.
const checksFolder = new URL('./checks/', import.meta.url);
const checksFiles = await Promise.all(
    readdirSync(checksFolder)
        .filter((file) => file.endsWith('.mjs'))
        .sort()
        .map(async (name) => ({name, declared: 0, module: await import(new URL(name, checksFolder))})),
);
named(() => {
    const wayNames = [...everyWay];
    for (const file of checksFiles) {
        if (typeof file.module.declare !== 'function')
            throw new Misnamed(`checks/${file.name} declares no check: no declare()`);
        for (const way of file.module.ways ?? []) {
            if (typeof way.name !== 'string' || wayNames.includes(way.name))
                throw new Misnamed(`checks/${file.name}: a way of opening needs a name of its own`);
            if (typeof way.open !== 'function' || typeof way.close !== 'function')
                throw new Misnamed(`checks/${file.name}: "${way.name}": a way of opening needs open() and close()`);
            wayNames.push(way.name);
        }
    }
});

const known = {
    ways: [...everyWay, ...checksFiles.flatMap((file) => (file.module.ways ?? []).map((way) => way.name))],
    engines: Object.keys(makers),
};

// Runs in the page: whether it holds what a check before stored (the
// language chosen, say); and what forgets it.
const stored = () => {
    try {
        return localStorage.length + sessionStorage.length > 0;
    } catch {
        return false;
    }
};
const forget = () => {
    localStorage.clear();
    sessionStorage.clear();
};
// What a page opened from a file cannot do, whatever the engine.
const fromFile = {
    clipboard: 'a page opened from a file is given no leave to read the clipboard',
};
// The ways of opening the page: without the folder, the single file is
// also the phone's page. Each check of one of these begins with a tab of
// its own, the page newly open in it, and nothing left stored by a check
// before it; and ends with its tab closed, whatever it left the page in
// (or kept as the engine's spare, its page left: puppeteer.mjs): a check that
// fails half-way fails alone. But a check that declares reset (check.mjs)
// begins on the page that the check before it ended on, where that one
// passed and declared reset too, reset through the page's seam: the same
// page as a fresh one for what it looks at, without a tab and a load of
// its own. Then the ways that checks files declare, each on the served
// folder, with what they keep between their checks.
const ownWays = [
    pageFolder && {name: 'served', url: () => `${served.origin}/`},
    pageFolder && {name: 'disk', url: () => pathToFileURL(join(pageFolder, 'index.html')).href, cannot: fromFile},
    singleFile && {name: 'single-file', url: () => pathToFileURL(singleFile).href, cannot: fromFile},
    pageFolder
        ? {name: 'phone', url: () => `${served.origin}/`, phone: true}
        : {name: 'phone', url: () => pathToFileURL(singleFile).href, phone: true, cannot: fromFile},
].filter((way) => way && chosen(way.name));
// A check's tab closed, what its page stored forgotten first (within a
// second: a page that does not answer is closed all the same), so that the
// next check's page opens once, not twice.
const closed = async (person) => {
    if (!person?.tab) return;
    await Promise.race([person.tab.evaluate(forget).catch(() => {}), sleep(1000)]);
    await person.tab.close().catch(() => {});
};
const ways = [
    ...ownWays.map(({name, url, phone: onPhone = false, cannot = {}}) => ({
        name,
        cannot,
        timeout: 90_000,
        async open(state) {
            state.kept = null; // the page that a check declaring reset left
        },
        async close(state) {
            await closed(state.kept);
            state.kept = null;
        },
        async beforeEach(state, {reset}) {
            const {engine} = state;
            const kept = state.kept ?? null;
            state.kept = null;
            const clean = () =>
                kept.tab.evaluate(stored).then(
                    (left) => !left,
                    () => false,
                );
            const size = onPhone ? phone : desktop;
            if (reset && kept?.tab && state.lastPassed && (await clean())) {
                // The check's from now: afterEach closes it, or keeps it
                // for no other where the reset fails. In front of any tab
                // that the check before opened, and of the way's size again,
                // which it may have changed.
                state.person = kept;
                await kept.tab.front();
                await engine.resize(kept.tab, size);
                await kept.waitFor(
                    ([width, height]) => innerWidth === width && innerHeight === height,
                    "the way's size, as its page opened",
                    {args: [state.openedSize]},
                );
                await kept.tab.evaluate(() => pageUnderTest.reset());
                return;
            }
            await closed(kept);
            const soft = onPhone && engine.cannot.softKeyboard === undefined;
            const person = new Person(await engine.open(size, onPhone), {soft, size, firstPrompt: state.firstPrompt});
            state.person = person;
            await person.open(url());
            if (await person.tab.evaluate(stored)) {
                await person.tab.evaluate(forget);
                await person.open(url());
            }
            state.openedSize = await person.tab.evaluate(() => [innerWidth, innerHeight]);
        },
        async afterEach(state, {reset}) {
            const {person} = state;
            state.person = null;
            if (reset && person) state.kept = person;
            else await closed(person);
        },
    })),
    ...(pageFolder && chosen('served') ? checksFiles.flatMap((file) => file.module.ways ?? []) : []),
];

// The plan, made before anything runs: in each engine, each way of opening
// the page with its state and the checks declared for it. Every name that
// a check declares is checked as it is declared; a checks file that
// declares no check at all fails the run here too.
const plan = named(() => {
    const all = engines.map((name) => {
        const engine = makers[name]();
        return {
            engine,
            ways: ways.map((way) => {
                const state = {engine, way, person: null, firstPrompt: {}, figures: [], screenshots, pageFolder};
                const planned = [];
                for (const file of checksFiles)
                    file.module.declare(declaring(file, engine, way, known, planned), state);
                return {way, state, planned};
            }),
        };
    });
    if (ways.length > 0)
        for (const file of checksFiles)
            if (file.declared === 0) throw new Misnamed(`checks/${file.name} declares no check`);
    return all;
});

if (listing) {
    const names = [
        ...weighed.map(({what}) => `the weight: ${what}`),
        ...plan.flatMap(({engine, ways: planned}) =>
            planned.flatMap(({way, planned: checks}) => checks.map(({what}) => `${engine.name}, ${way.name}: ${what}`)),
        ),
    ];
    console.log(names.join('\n'));
    process.exit(0);
}

mkdirSync(screenshots, {recursive: true});
before(async () => {
    if (pageFolder) served = await serve(pageFolder);
});

describe('the weight', () => {
    for (const planned of weighed) enlist('the weight', {}, planned);
});

// A hook that fails at once where its engine's driver stopped answering.
const guarded = (engine, body) => async () => {
    if (engine.hung) throw new Error(`${engine.name}'s driver stopped answering in "${engine.hung}"`);
    await body();
};

// The engines side by side, each a browser of its own, which runs its checks
// one after another: a check has its engine to itself (WebKit's one window,
// an engine's hung driver, what its tabs reported), and the machine is busy
// while each waits on its page.
describe('the engines', {concurrency: true}, () => {
    for (const {engine, ways: planned} of plan) {
        const {name} = engine;
        describe(name, {concurrency: 1}, () => {
            // The reader's settings that its checks will open tabs in.
            const ahead = [
                ...new Set(planned.flatMap(({planned: checks}) => checks.flatMap(({needs}) => needs))),
            ].filter((need) => need in settings);
            before(() => engine.launch(ahead), {timeout: 120_000});
            after(() => engine.close(), {timeout: 30_000});

            for (const {way, state, planned: checks} of planned) {
                describe(way.name, () => {
                    const where = `${name}, ${way.name}`;
                    before(
                        guarded(engine, () => way.open(state)),
                        {timeout: 60_000},
                    );
                    after(
                        async () => {
                            await way.close(state);
                            answerFor(engine);
                        },
                        {timeout: 30_000},
                    );
                    for (const planned of checks) enlist(where, engine, planned, way, state);
                });
            }
        });
    }
});

// The figures that a way's checks gave, in the plan's order, whichever
// engine finished first.
const figuresOf = ({engine, ways: planned}) =>
    planned.flatMap(({way, state}) => {
        const where = `${engine.name}, ${way.name}`;
        const prompts = Object.entries(state.firstPrompt).map(([program, ms]) => `${program} ${ms}`);
        return [
            ...(prompts.length > 0 ? [`${where}: the first prompt, ms after the choice: ${prompts.join(', ')}`] : []),
            ...state.figures.map((figure) => `${where}: ${figure}`),
        ];
    });
const inEngineOrder = (said) => engines.findIndex((name) => said.startsWith(`${name},`));

after(async () => {
    await served?.stop();
    console.log(
        [
            '',
            ...figures,
            ...plan.flatMap(figuresOf),
            '',
            `not run, where the engine or the way cannot (${notRun.length}):`,
            ...notRun.sort((a, b) => inEngineOrder(a) - inEngineOrder(b)).map((what) => `  ${what}`),
        ].join('\n'),
    );
    // Last of all, after node:test's own summary: the totals, and what failed.
    process.once('exit', () => console.log(['', ...totals()].join('\n')));
    // A driver that never let go must not keep the run from ending.
    setTimeout(() => process.exit(), 5000).unref();
});
