// Lighthouse's judgement of the served page, on a phone (its default: a
// slow phone on a slow network, simulated), in English and in Hungarian,
// and on a desktop, in Chromium:
// the median of three runs of each, with the figures that a person feels,
// the layout's shift and the time that the page does not answer; and each
// run's figures, so that a drift shows in the log.
//   node browsers/lighthouse.mjs PAGE
// Fails only on what is steady from run to run of one commit: a category
// but performance below 100, any layout shift, performance's median below
// the floor set for each form (lowest, below), or the phone's blocking
// time's median above its ceiling (mostBlocking), which lie beyond the
// spread of many runs of one commit, on an idle machine and a busy one. A file: address cannot be audited, so the page from the disk and
// the single file are not. CHROMIUM names the browser (/usr/bin/chromium).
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
const runs = 3;
// Performance moves with the machine's load, the phone's most: the
// simulated slow phone multiplies every long task of the page's start.
// Over nine runs of this script on one commit (December 2026, 2 cores; the
// machine busy with builds, and four of them beside a core kept busy too),
// the phone's 27 single runs scored 80 to 99 and their medians 85 to 97;
// the desktop's, 99 or 100. Since the page draws its text before it loads
// the terminal, ten runs (five beside a core kept busy) gave the phone's
// medians 100 in each language, its single runs 97 to 100, blocking
// medians 1 to 45 ms and largest paints 0.9 to 1.4 s. The floors sit below
// all of those, so that only a real loss fails.
const lowest = {
    mobile: {performance: 75, accessibility: 100, 'best-practices': 100, seo: 100},
    desktop: {performance: 95, accessibility: 100, 'best-practices': 100, seo: 100},
};
// The phone's blocking time, the time in which the page does not answer a
// tap, is what a page that works before it is asked loses first, and the
// performance floor, wide for the load's sake, lets a lot of it through.
// Since the terminal is made only when a program is wanted, the phone's
// medians of three, in each language (December 2026, 2 cores), were 14 to
// 102 ms on an idle machine, 37 to 256 beside a busy core, and 27 to 486
// at a load of 6 to 9; with a task of 150 ms put in at the page's start
// (a loop in app.js, after the first paint), which the phone stretches
// fourfold, 573 to 625, 657 to 684 and 764 to 889. Since the service
// worker is registered once the page is ready, the medians were 0 to 16 ms
// idle (0 to 39 in CI's runs) and 0 to 113 beside a busy core, single runs
// to 516 (an empty page's medians of six to sixteen runs there were 81 to
// 208), and the planted task gave 593 and 601. The ceiling lies between.
const mostBlocking = {mobile: 500};
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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
    // longer words have least room.
    for (const [form, address, config, floor, ceiling] of [
        ['mobile', '', undefined, lowest.mobile, mostBlocking.mobile],
        ['mobile, in Hungarian', '?lang=hu', undefined, lowest.mobile, mostBlocking.mobile],
        ['desktop', '', desktop, lowest.desktop, Infinity],
    ]) {
        const results = [];
        for (let i = 0; i < runs; i++) {
            const {lhr} = await lighthouse(
                `${served.origin}/${address}`,
                {port: chromium.port, logLevel: 'error'},
                config,
            );
            if (lhr.runtimeError) throw new Error(`Lighthouse could not run: ${lhr.runtimeError.message}`);
            results.push(lhr);
            // Every run's figures, so that a drift shows in the log.
            const value = (audit) => lhr.audits[audit].numericValue.toFixed(0);
            console.log(
                `${form} run ${i + 1}: performance ${Math.round(lhr.categories.performance.score * 100)}, ` +
                    `largest paint ${value('largest-contentful-paint')} ms, blocking ${value('total-blocking-time')} ms, ` +
                    `layout shift ${lhr.audits['cumulative-layout-shift'].numericValue.toFixed(3)}`,
            );
        }
        const scores = Object.fromEntries(
            Object.keys(floor).map((category) => [
                category,
                median(results.map((lhr) => Math.round(lhr.categories[category].score * 100))),
            ]),
        );
        const figure = (audit) => median(results.map((lhr) => lhr.audits[audit].numericValue));
        const shifts = results.map((lhr) => lhr.audits['cumulative-layout-shift'].numericValue);
        rows.push(
            `| ${form} | ${Object.values(scores).join(' | ')} | ${figure('first-contentful-paint').toFixed(0)} ms | ` +
                `${figure('largest-contentful-paint').toFixed(0)} ms | ${figure('total-blocking-time').toFixed(0)} ms | ` +
                `${Math.max(...shifts).toFixed(3)} |`,
        );
        for (const [category, score] of Object.entries(scores)) {
            if (score < floor[category])
                failures.push(`${form}: ${category} scores ${score}, below ${floor[category]}`);
        }
        if (shifts.some((shift) => shift > 0)) failures.push(`${form}: the layout shifts (${shifts.join(', ')})`);
        if (figure('total-blocking-time') > ceiling)
            failures.push(
                `${form}: the median blocking time is ${figure('total-blocking-time').toFixed(0)} ms, above ${ceiling}`,
            );
    }
} finally {
    await chromium.kill();
    await served.stop();
}
console.log(`Lighthouse ${version} on the served page, the median of ${runs} runs:`);
console.log(
    '| | performance | accessibility | best practices | SEO | first paint | largest paint | blocking | layout shift (most) |',
);
console.log('| --- | --- | --- | --- | --- | --- | --- | --- | --- |');
for (const row of rows) console.log(row);
for (const failure of failures) console.error(`lighthouse: ${failure}`);
process.exit(failures.length === 0 ? 0 : 1);
