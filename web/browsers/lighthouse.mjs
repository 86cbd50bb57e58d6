// Lighthouse's judgement of the served page, on a phone (its default: a
// slow phone on a slow network, simulated), in English and in Hungarian,
// and on a desktop, in Chromium: one run of each, with the figures that a
// person feels, the layout's shift and the time that the page does not
// answer.
//   node browsers/lighthouse.mjs PAGE
// Fails only on what is steady from run to run of one commit: a category
// but performance below 100, any layout shift, performance below the floor
// set for each form (lowest, below), or the phone's blocking time above its
// ceiling (mostBlocking), which lie beyond the spread of many single runs of
// one commit, on an idle machine and a busy one. A file: address cannot be
// audited, so the page from the disk and the single file are not. CHROMIUM names the browser (/usr/bin/chromium).
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktop from 'lighthouse/core/config/desktop-config.js';
import {readFileSync} from 'node:fs';
import {serve} from './server.mjs';

const [page] = process.argv.slice(2);
if (!page) {
    console.error('usage: node browsers/lighthouse.mjs PAGE');
    process.exit(2);
}
const {version} = JSON.parse(readFileSync(new URL('../node_modules/lighthouse/package.json', import.meta.url)));
// Performance moves with the machine's load, the phone's most: the
// simulated slow phone multiplies every long task of the page's start.
// The floors sit below the spread of many runs of one commit, idle and
// beside a busy core, so that only a real loss fails; the commits that set
// them (git log -- web/browsers/lighthouse.mjs) give the runs' figures.
const lowest = {
    mobile: {performance: 75, accessibility: 100, 'best-practices': 100, seo: 100},
    desktop: {performance: 95, accessibility: 100, 'best-practices': 100, seo: 100},
};
// The phone's blocking time, the time in which the page does not answer a
// tap, is what a page that works before it is asked loses first, and the
// performance floor, wide for the load's sake, lets a lot of it through.
// The ceiling lies between the spread of the page's runs (idle, beside a
// busy core, and at a high load) and what a task of 150 ms planted at the
// page's start gives, which the phone stretches fourfold; the commits that
// set it give the figures.
const mostBlocking = {mobile: 500};

// What no score weighs is left out: the screenshots of the report that
// nobody reads, and the back-and-forward cache's audit, which costs a
// navigation of its own in every run.
const settings = {
    logLevel: 'error',
    disableFullPageScreenshot: true,
    skipAudits: ['bf-cache', 'screenshot-thumbnails', 'final-screenshot'],
};

const served = await serve(page);
const chromium = await chromeLauncher.launch({
    chromePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // Root, as in CI, runs Chromium only without its sandbox.
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu'],
});
const failures = [];
const rows = [];
try {
    // The page in each of its languages: Hungarian on the phone, where its
    // longer words have least room. Each form runs once: every single run
    // has sat far inside its gates, idle and beside a busy core alike (the
    // commits that made them single give the figures), and each run of
    // Lighthouse is several seconds of the web stage.
    for (const [form, address, config, floor, ceiling] of [
        ['mobile', '', undefined, lowest.mobile, mostBlocking.mobile],
        ['mobile, in Hungarian', '?lang=hu', undefined, lowest.mobile, mostBlocking.mobile],
        ['desktop', '', desktop, lowest.desktop, Infinity],
    ]) {
        const {lhr} = await lighthouse(`${served.origin}/${address}`, {port: chromium.port, ...settings}, config);
        if (lhr.runtimeError) throw new Error(`Lighthouse could not run: ${lhr.runtimeError.message}`);
        const scores = Object.fromEntries(
            Object.keys(floor).map((category) => [category, Math.round(lhr.categories[category].score * 100)]),
        );
        const figure = (audit) => lhr.audits[audit].numericValue;
        const shift = figure('cumulative-layout-shift');
        rows.push(
            `| ${form} | ${Object.values(scores).join(' | ')} | ${figure('first-contentful-paint').toFixed(0)} ms | ` +
                `${figure('largest-contentful-paint').toFixed(0)} ms | ${figure('total-blocking-time').toFixed(0)} ms | ` +
                `${shift.toFixed(3)} |`,
        );
        for (const [category, score] of Object.entries(scores)) {
            if (score < floor[category])
                failures.push(`${form}: ${category} scores ${score}, below ${floor[category]}`);
        }
        if (shift > 0) failures.push(`${form}: the layout shifts (${shift})`);
        if (figure('total-blocking-time') > ceiling)
            failures.push(
                `${form}: the blocking time is ${figure('total-blocking-time').toFixed(0)} ms, above ${ceiling}`,
            );
    }
} finally {
    await chromium.kill();
    await served.stop();
}
console.log(`Lighthouse ${version} on the served page:`);
console.log(
    '| | performance | accessibility | best practices | SEO | first paint | largest paint | blocking | layout shift |',
);
console.log('| --- | --- | --- | --- | --- | --- | --- | --- | --- |');
for (const row of rows) console.log(row);
for (const failure of failures) console.error(`lighthouse: ${failure}`);
process.exit(failures.length === 0 ? 0 : 1);
