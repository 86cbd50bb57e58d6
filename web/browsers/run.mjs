// The page, driven in the three browser engines as people use it, and
// checked against what each should see:
//   xvfb-run -a node browsers/run.mjs SCREENSHOT_FOLDER PAGE...
// where each PAGE is the page's folder, or the single file (a .html file).
// ENGINES picks some of chromium, firefox and webkit, and PAGES some of
// served, disk, single-file and phone (all, by default); node's
// --test-name-pattern picks checks by name. Chromium (CHROMIUM, or
// /usr/bin/chromium) and Firefox (FIREFOX, or /usr/bin/firefox-esr) are
// driven by puppeteer.mjs, WebKit by webkit.mjs.
//
// In each engine, the table's checks (checks/table.mjs) run on each page:
// the folder served on 127.0.0.1, its index.html opened from the disk, the
// single file, and the folder served on a phone's viewport, typed on as a
// soft keyboard does (checks/phone.mjs). Then axe-core, the keyboard alone
// and the page without scripts (checks/access.mjs), and the service worker
// (checks/offline.mjs). Every step runs in a named check with a time limit
// (check.mjs): a failure fails that check, or its page's checks where the
// page does not open, and the run goes on. The summary always prints: the
// figures, every check that a driver cannot do, by name, and last the
// totals of each engine and the name of every check that failed.
import assert from 'node:assert/strict';
import {mkdirSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, describe} from 'node:test';
import {budget, weights} from './budget.mjs';
import {check, notRun, totals} from './check.mjs';
import {axeCheck, keyboardCheck, languageCheck, noScriptCheck, screenReaderChecks} from './checks/access.mjs';
import {offlineChecks, otherHostCheck} from './checks/offline.mjs';
import {
    forcedColoursCheck,
    motionCheck,
    schemeChecks,
    targetsCheck,
    textSizeCheck,
    zoomCheck,
} from './checks/reader.mjs';
import {phoneChecks} from './checks/phone.mjs';
import {tableChecks} from './checks/table.mjs';
import {Person} from './person.mjs';
import {PuppeteerEngine} from './puppeteer.mjs';
import {serve} from './server.mjs';
import {desktop, phone} from './tables.mjs';
import {WebKitEngine} from './webkit.mjs';

const [screenshots, ...given] = process.argv.slice(2).map((path) => resolve(path));
const pageFolder = given.find((path) => !path.endsWith('.html'));
const singleFile = given.find((path) => path.endsWith('.html'));
if (given.length === 0 || given.length > 2 || (given.length === 2 && !(pageFolder && singleFile))) {
    console.error(
        "usage: node browsers/run.mjs SCREENSHOT_FOLDER PAGE...\n(the page's folder, the single file, or both)",
    );
    process.exit(2);
}
mkdirSync(screenshots, {recursive: true});
const engines = (process.env.ENGINES || 'chromium,firefox,webkit').split(',');
const chosen = (page) => !process.env.PAGES || process.env.PAGES.split(',').includes(page);
const figures = [];

let served = null;
before(async () => {
    if (pageFolder) served = await serve(pageFolder);
});

describe('the weight', () => {
    for (const [what, bytes] of weights(pageFolder, singleFile)) {
        check('the weight', {}, `${what} stays within ${budget / 1024} KiB gzipped`, async () => {
            figures.push(`${what}, gzipped: ${(bytes / 1024).toFixed(1)} KiB`);
            assert.ok(bytes <= budget, `${what} weighs ${bytes} bytes gzipped, over the budget of ${budget}`);
        });
    }
});

// Without the folder, the single file is also the phone's page.
const pages = [
    pageFolder && {name: 'served', url: () => `${served.origin}/`},
    pageFolder && {name: 'disk', url: () => pathToFileURL(join(pageFolder, 'index.html')).href},
    singleFile && {name: 'single-file', url: () => pathToFileURL(singleFile).href},
    {name: 'phone', url: () => (pageFolder ? `${served.origin}/` : pathToFileURL(singleFile).href), phone: true},
].filter((page) => page && chosen(page.name));

// A hook that fails at once where its engine's driver stopped answering.
const guarded = (engine, body) => async () => {
    if (engine.hung) throw new Error(`${engine.name}'s driver stopped answering in "${engine.hung}"`);
    await body();
};

for (const name of engines) {
    const engine = name === 'webkit' ? new WebKitEngine() : new PuppeteerEngine(name);
    describe(name, () => {
        before(() => engine.launch(), {timeout: 120_000});
        after(() => engine.close(), {timeout: 30_000});

        for (const page of pages) {
            describe(page.name, () => {
                const state = {engine, page, person: null, firstPrompt: {}, figures: []};
                const where = `${name}, ${page.name}`;
                const c = (what, body, options) => check(where, engine, what, body, options);
                before(
                    guarded(engine, async () => {
                        const tab = await engine.open(page.phone ? phone : desktop, page.phone);
                        state.person = new Person(tab, {soft: page.phone && name !== 'webkit'});
                        await state.person.open(page.url());
                    }),
                    {timeout: 60_000},
                );
                after(
                    async () => {
                        await state.person?.tab.close().catch(() => {});
                        const prompts = Object.entries(state.firstPrompt).map(([program, ms]) => `${program} ${ms}`);
                        if (prompts.length > 0)
                            figures.push(`${where}: the first prompt, ms after the choice: ${prompts.join(', ')}`);
                        figures.push(...state.figures.map((figure) => `${where}: ${figure}`));
                    },
                    {timeout: 20_000},
                );

                tableChecks(c, state, screenshots);
                if (page.phone) {
                    phoneChecks(c, state, screenshots);
                    targetsCheck(c, state);
                    axeCheck(c, state, phone, 'phone');
                    textSizeCheck(c, state, phone, 'phone', screenshots);
                } else if (page.name === 'served') {
                    axeCheck(c, state, desktop, 'desktop');
                    keyboardCheck(c, state);
                    noScriptCheck(c, state);
                    screenReaderChecks(c, state);
                    languageCheck(c, state);
                    schemeChecks(c, state, screenshots);
                    forcedColoursCheck(c, state);
                    motionCheck(c, state);
                    textSizeCheck(c, state, desktop, 'desktop', screenshots);
                    zoomCheck(c, state, screenshots);
                    otherHostCheck(c, state, pageFolder);
                }
            });
        }

        if (pageFolder && chosen('served')) {
            describe('served, offline', () => {
                const c = (what, body) => check(`${name}, served`, engine, what, body, {timeout: 180_000});
                offlineChecks(c, {engine}, pageFolder, {before, after});
            });
        }
    });
}

after(async () => {
    await served?.stop();
    console.log(
        [
            '',
            ...figures,
            '',
            `not run, where a driver cannot (${notRun.length}):`,
            ...notRun.map((what) => `  ${what}`),
        ].join('\n'),
    );
    // Last of all, after node:test's own summary: the totals, and what failed.
    process.once('exit', () => console.log(['', ...totals()].join('\n')));
    // A driver that never let go must not keep the run from ending.
    setTimeout(() => process.exit(), 5000).unref();
});
