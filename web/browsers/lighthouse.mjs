// Lighthouse's judgement of the served page, on a phone (its default: a
// slow phone on a slow network, simulated) and on a desktop, in Chromium:
// the median of three runs of each, with the figures that a person feels,
// the layout's shift and the time that the page does not answer.
//   node browsers/lighthouse.mjs PAGE
// Fails where a category's median is below 100, or performance's below 95
// (the machine's load moves it by a few points), or where the layout shifts
// at all. A file: address cannot be audited, so the page from the disk and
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
const lowest = {performance: 95, accessibility: 100, 'best-practices': 100, seo: 100};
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
    for (const [form, config] of [
        ['mobile', undefined],
        ['desktop', desktop],
    ]) {
        const results = [];
        for (let i = 0; i < runs; i++) {
            const {lhr} = await lighthouse(`${served.origin}/`, {port: chromium.port, logLevel: 'error'}, config);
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
            Object.keys(lowest).map((category) => [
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
            if (score < lowest[category])
                failures.push(`${form}: ${category} scores ${score}, below ${lowest[category]}`);
        }
        if (shifts.some((shift) => shift > 0)) failures.push(`${form}: the layout shifts (${shifts.join(', ')})`);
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
