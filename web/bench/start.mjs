// How soon the page answers on a slow phone: Chromium at 4× CPU slowdown,
// as Lighthouse's phone, on a 360-px phone, the served page, each run in a
// fresh profile (nothing cached, no service worker): a figure, not a check.
//   node bench/start.mjs PAGE_FOLDER [RUNS]
// (5 runs by default). Prints the median and the range of:
// - the ms from the load event to the first prompt, where the address names
//   the program (#prime_check), and from the navigation's start, as the
//   page may load its scripts before the load event or after it; and from
//   the load event to the same prompt in the terminal, which is made once
//   the prompt shows (what is typed before waits for it);
// - the ms from a click on another program (circle_calc), once the page is
//   ready, shows the first program's manual page, and is idle, to its first
//   prompt;
// - the main thread's blocking time before any program is chosen: the page
//   opened with no program named, until it is ready and a second more, its
//   long tasks' time over 50 ms each, summed;
// - on that page, the ms from a click on the first program chosen
//   (prime_check) to its prompt.
// BENCH_TASKS=1 lists each run's long tasks too. Every time is the page's
// own (performance.now()); a prompt is on the screen once the terminal's
// room shows its last line.
import {resolve} from 'node:path';
import {PuppeteerEngine} from '../browsers/puppeteer.mjs';
import {serve} from '../browsers/server.mjs';
import {circle_calc, prime_check} from '../browsers/programs.mjs';
import {phone} from '../browsers/tables.mjs';

const [folder, count = '5'] = process.argv.slice(2);
if (!folder || !(Number(count) > 0)) {
    console.error('usage: node bench/start.mjs PAGE_FOLDER [RUNS]');
    process.exit(2);
}
const runs = Number(count);
const slowdown = 4;
const lastLine = (prompt) => prompt.trimEnd().split('\n').pop();

// Runs in the page before its own scripts: the long tasks, and when each
// prompt asked for first shows.
const watcher = (prompts) => {
    const seen = (self.benchSeen = {longTasks: []});
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) seen.longTasks.push([entry.startTime, entry.duration]);
    }).observe({type: 'longtask', buffered: true});
    // The prompt on the screen, first or the terminal's; and in the
    // terminal's own rows, which echo what is typed.
    const shows = (element, prompt) => element !== null && element.textContent.replace(/\u00a0/g, ' ').includes(prompt);
    new MutationObserver(() => {
        for (const prompt of prompts) {
            if (!(prompt in seen) && shows(document.getElementById('terminal'), prompt))
                seen[prompt] = performance.now();
            if (!(`terminal ${prompt}` in seen) && shows(self.pageUnderTest?.rows ?? null, prompt))
                seen[`terminal ${prompt}`] = performance.now();
        }
    }).observe(document, {childList: true, subtree: true, characterData: true});
};
const prompts = [lastLine(prime_check.prompt), lastLine(circle_calc.prompt)];
// Runs in the page: whether it is ready; whether it shows the manual page
// of the program that runs, which a click on another takes away.
const ready = () => document.body.dataset.ready === 'true';
const manualShown = () => document.getElementById('manual').childElementCount > 0;

const host = await serve(resolve(folder));
const engine = new PuppeteerEngine('chromium');

// A fresh profile's tab at the phone's size, slowed down, watched.
async function freshTab() {
    const context = await engine.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({...phone, isMobile: true, hasTouch: true, deviceScaleFactor: 2});
    await page.emulateCPUThrottling(slowdown);
    await page.evaluateOnNewDocument(watcher, prompts);
    return {page, close: () => context.close()};
}

// Waits until fn, run in the page with args, returns what is true.
const until = (page, what, fn, ...args) =>
    page.waitForFunction(fn, {timeout: 60_000, polling: 50}, ...args).catch(() => {
        throw new Error(`${what}: not within 60 s`);
    });

// The ms from a click on a program's link to its prompt on the screen.
async function clickToPrompt(page, program, name) {
    const prompt = lastLine(program.prompt);
    await page.evaluate((name) => {
        self.benchClicked = performance.now();
        document.querySelector(`nav a[data-program="${name}"]`).click();
    }, name);
    await until(page, `${name}'s prompt`, (prompt) => self.benchSeen[prompt] !== undefined, prompt);
    return page.evaluate((prompt) => self.benchSeen[prompt] - self.benchClicked, prompt);
}

const figures = {named: [], fromStart: [], terminal: [], click: [], blocking: [], firstClick: []};
try {
    await engine.launch();
    for (let i = 0; i < runs; i++) {
        // The address names a program; then, the page idle, a click on another.
        let tab = await freshTab();
        try {
            await tab.page.goto(`${host.origin}/#prime_check`);
            const named = lastLine(prime_check.prompt);
            const inTerminal = `terminal ${named}`;
            const seen = (key) => self.benchSeen[key] !== undefined;
            await until(tab.page, "prime_check's prompt", seen, inTerminal);
            const [prompt, terminal, load] = await tab.page.evaluate(
                (named, inTerminal) => [
                    self.benchSeen[named],
                    self.benchSeen[inTerminal],
                    performance.getEntriesByType('navigation')[0].loadEventStart,
                ],
                named,
                inTerminal,
            );
            figures.named.push(prompt - load);
            figures.fromStart.push(prompt);
            figures.terminal.push(terminal - load);
            await until(tab.page, 'the page, ready', ready);
            await until(tab.page, "prime_check's manual page", manualShown);
            await new Promise((done) => setTimeout(done, 1000));
            figures.click.push(await clickToPrompt(tab.page, circle_calc, 'circle_calc'));
        } finally {
            await tab.close();
        }
        // No program named: the page's own work, until a second after it is ready.
        tab = await freshTab();
        try {
            await tab.page.goto(`${host.origin}/`);
            await until(tab.page, 'the page, ready', ready);
            await new Promise((done) => setTimeout(done, 1000));
            const tasks = await tab.page.evaluate(() => self.benchSeen.longTasks);
            figures.blocking.push(tasks.reduce((sum, [, duration]) => sum + Math.max(0, duration - 50), 0));
            figures.firstClick.push(await clickToPrompt(tab.page, prime_check, 'prime_check'));
            if (process.env.BENCH_TASKS)
                console.log(
                    `  run ${i + 1}, long tasks (start, ms): ${tasks.map(([s, d]) => `${s.toFixed(0)}+${d.toFixed(0)}`).join(' ')}`,
                );
        } finally {
            await tab.close();
        }
        console.log(
            `run ${i + 1}: prompt ${figures.named[i].toFixed(0)} ms after load ` +
                `(${figures.fromStart[i].toFixed(0)} ms after the start; in the terminal ${figures.terminal[i].toFixed(0)} ms), ` +
                `${figures.click[i].toFixed(0)} ms after a click, blocking ${figures.blocking[i].toFixed(0)} ms, ` +
                `${figures.firstClick[i].toFixed(0)} ms after the first click`,
        );
    }
} finally {
    await engine.close();
    await host.stop();
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const summary = (values) =>
    `median ${median(values).toFixed(0)} ms, ${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)} ms`;
console.log(`Chromium at ${slowdown}× slowdown, ${phone.width}×${phone.height}, ${runs} fresh runs:`);
console.log(`  first prompt after the load event (#prime_check): ${summary(figures.named)}`);
console.log(`  first prompt after the navigation's start: ${summary(figures.fromStart)}`);
console.log(`  the same prompt in the terminal, after the load event: ${summary(figures.terminal)}`);
console.log(`  first prompt after a click (circle_calc): ${summary(figures.click)}`);
console.log(`  blocking time before a program is chosen: ${summary(figures.blocking)}`);
console.log(`  first prompt after the first click, no program named (prime_check): ${summary(figures.firstClick)}`);
