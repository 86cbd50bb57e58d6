// The page, driven in headless Chromium as a person would use it: each
// program's dialogue typed key by key, line editing, type-ahead, the end of
// input, switching programs in the middle of a read, a long paste. The
// terminal's text is read from the page's DOM and compared exactly (less
// the blanks at the ends of its rows, which a screen does not show).
//   node test.mjs PAGE_FOLDER SCREENSHOT_FOLDER
// Serves the page on 127.0.0.1 itself; Chromium is CHROMIUM, or
// /usr/bin/chromium. Prints the page's gzipped weight and the time from the
// choice of each program to its first prompt: figures, not checks.
import assert from 'node:assert/strict';
import {createServer} from 'node:http';
import {mkdirSync, readFileSync, readdirSync} from 'node:fs';
import {extname, join} from 'node:path';
import {gzipSync} from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [pageFolder, screenshots] = process.argv.slice(2);
if (!pageFolder || !screenshots) {
    console.error('usage: node test.mjs PAGE_FOLDER SCREENSHOT_FOLDER');
    process.exit(2);
}
mkdirSync(screenshots, {recursive: true});

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
};
const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
    if (!/^[\w.-]+$/.test(name) || !readdirSync(pageFolder).includes(name)) {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, {'Content-Type': types[extname(name)] ?? 'application/octet-stream'});
    response.end(readFileSync(join(pageFolder, name)));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Root, as in CI, runs Chromium only without its sandbox.
    args: ['--no-sandbox', '--disable-gpu'],
});
const page = await browser.newPage();
await page.setViewport({width: 1280, height: 800});
const problems = [];
page.on('console', (message) => {
    if (message.type() === 'error')
        problems.push(`console error: ${message.text()}`);
});
page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
let loaded = false;
page.on('request', (request) => {
    if (loaded)
        problems.push(`fetched after loading: ${request.url()}`);
    else if (!request.url().startsWith(`${origin}/`))
        problems.push(`fetched from elsewhere: ${request.url()}`);
});

// What the terminal shows: its rows, each without the blanks at its end,
// without the empty rows below the last one written. Runs in the page.
function shown() {
    const rows = document.querySelector('.xterm-rows');
    const lines = Array.from(rows.children, (row) => row.textContent.replace(/[\s\u00a0]+$/, ''));
    while (lines.length > 0 && lines[lines.length - 1] === '')
        lines.pop();
    return lines.join('\n').replace(/\u00a0/g, ' ');
}
// The page runs no script that it did not load itself: shown() is handed
// to it as the source of a function.
const shownSource = `(${shown.toString()})()`;

async function screen() {
    return page.evaluate(shownSource);
}

// Waits until the screen holds what = 'is', 'ends with' or 'has' text.
async function waitForScreen(what, text) {
    try {
        await page.waitForFunction(
            `(() => { const s = ${shownSource}; const t = ${JSON.stringify(text)};
                return ${JSON.stringify(what)} === 'is' ? s === t
                    : ${JSON.stringify(what)} === 'ends with' ? s.endsWith(t) : s.includes(t); })()`,
            {timeout: 20000});
    } catch (error) {
        throw new Error(`the terminal never showed what ${what} ${JSON.stringify(text)}; it shows\n${await screen()}`);
    }
}

async function waitForEnd(name) {
    await page.waitForFunction(
        (expected) => document.getElementById('status').textContent === expected,
        {timeout: 20000},
        `${name} ended with exit status 0`);
}

// Chooses a program as a person does, and returns the milliseconds from the
// click to its first prompt on the screen, as the page measures them.
async function choose(name, prompt) {
    const ms = await page.evaluate(
        `new Promise((resolve) => {
            const rows = document.querySelector('.xterm-rows');
            const start = performance.now();
            const seen = () => (${shownSource}).includes(${JSON.stringify(prompt.trimEnd())});
            const observer = new MutationObserver(() => {
                if (seen()) {
                    observer.disconnect();
                    resolve(performance.now() - start);
                }
            });
            observer.observe(rows, {childList: true, subtree: true, characterData: true});
            document.querySelector('nav a[data-program="${name}"]').click();
        })`);
    await waitForScreen('has', prompt.trimEnd());
    return Math.round(ms);
}

// Types text key by key: \r is Enter, \b Backspace, \x15 Ctrl-U, \x04 Ctrl-D.
async function type(text) {
    for (const c of text) {
        if (c === '\r')
            await page.keyboard.press('Enter');
        else if (c === '\b')
            await page.keyboard.press('Backspace');
        else if (c === '\x15' || c === '\x04') {
            await page.keyboard.down('Control');
            await page.keyboard.press(c === '\x15' ? 'KeyU' : 'KeyD');
            await page.keyboard.up('Control');
        } else
            await page.keyboard.type(c);
    }
}

async function paste(text) {
    await page.$eval(
        '.xterm-helper-textarea',
        (area, pasted) => {
            const data = new DataTransfer();
            data.setData('text/plain', pasted);
            area.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
        },
        text);
}

const results = [];
async function check(what, body) {
    try {
        await body();
        results.push(['passed', what]);
    } catch (error) {
        results.push(['FAILED', what]);
        console.error(`FAILED ${what}\n${error.message}\n`);
    }
}

await page.goto(`${origin}/`);
await page.waitForSelector('body[data-ready="true"]', {timeout: 20000});
loaded = true;

// Each program's normal dialogue, the keys typed one by one, each line once
// the screen ends with what it answers; the line editing on the way.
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
            ['Enter the operation! (e.g.: 3 + 5):', '3 + 5\r'],
            ['Would you like to continue? (y/n)', 'y\r'],
            ['Enter the operation! (e.g.: 3 + 5):', '1 / 0\r'],
            ['Would you like to continue? (y/n)', 'n\r'],
        ],
        screen: '\nEnter the operation! (e.g.: 3 + 5): 3 + 5\n\nThe result: 8.000000\n' +
            'Would you like to continue? (y/n)y\n\nEnter the operation! (e.g.: 3 + 5): 1 / 0\n' +
            'Cannot be divide by 0!\nWould you like to continue? (y/n)n',
    },
];
const firstPrompt = {};
for (const dialogue of dialogues) {
    await check(`${dialogue.name}: its dialogue, typed key by key`, async () => {
        firstPrompt[dialogue.name] = await choose(dialogue.name, dialogue.steps[0][0]);
        assert.match(await page.$eval('#manual', (m) => m.textContent), new RegExp(dialogue.name.toUpperCase()));
        for (const [shown, keys] of dialogue.steps) {
            await waitForScreen('ends with', shown);
            await type(keys);
        }
        await waitForEnd(dialogue.name);
        await waitForScreen('is', dialogue.screen);
        await page.screenshot({path: join(screenshots, `${dialogue.name}.png`)});
    });
}

await check('calculator: lines typed ahead wait for their reads', async () => {
    await choose('calculator', 'Enter the operation!');
    // All four lines arrive, and echo, before the program has read the first.
    await paste('2 * 3\ny\n4 - 5\nn\n');
    await waitForEnd('calculator');
    await waitForScreen('is', '\nEnter the operation! (e.g.: 3 + 5): 2 * 3\ny\n4 - 5\nn\n\nThe result: 6.000000\n' +
            'Would you like to continue? (y/n)\nEnter the operation! (e.g.: 3 + 5):\n' +
            'The result: -1.000000\nWould you like to continue? (y/n)');
});

await check('calculator: Ctrl-D at the prompt ends the input', async () => {
    await choose('calculator', 'Enter the operation!');
    await type('\x04');
    await waitForEnd('calculator');
    await waitForScreen('is', '\nEnter the operation! (e.g.: 3 + 5):\nIncorrect format!');
});

await check('switching programs in the middle of a read leaves nothing stuck', async () => {
    await choose('calculator', 'Enter the operation!');
    await type('3 + ');
    await choose('prime_check', 'Adja meg a szamot:');
    // The same program again, while it waits.
    await type('4');
    await choose('prime_check', 'Adja meg a szamot:');
    await waitForScreen('is', 'Adja meg a szamot:');
    await type('7\r');
    await waitForEnd('prime_check');
    await waitForScreen('is', 'Adja meg a szamot: 7\nAz adott szam prim.');
    // Through its address too, as a link opens it.
    loaded = false;
    await page.goto('about:blank');
    await page.goto(`${origin}/#triangle_check`);
    await page.waitForSelector('body[data-ready="true"]', {timeout: 20000});
    loaded = true;
    await waitForScreen('is', 'kérem az A, B, C, értékét:');
    await type('1 1 100\r');
    await waitForEnd('triangle_check');
    await waitForScreen('is', 'kérem az A, B, C, értékét:1 1 100\nnem lehet háromszög');
});

await check('calculator: a paste of 10,000 lines runs through, and the page draws meanwhile', async () => {
    await choose('calculator', 'Enter the operation!');
    let lines = '';
    for (let i = 0; i < 4999; i++)
        lines += `${i} + 1\ny\n`;
    lines += '1 + 1\nn\n';
    await page.evaluate(() => {
        window.frames_drawn = [];
        const count = (time) => {
            window.frames_drawn.push(time);
            if (!document.getElementById('status').textContent.includes('ended'))
                requestAnimationFrame(count);
        };
        requestAnimationFrame(count);
    });
    await paste(lines);
    await waitForEnd('calculator');
    await waitForScreen('ends with', 'The result: 2.000000\nWould you like to continue? (y/n)');
    const frames = await page.evaluate(() => window.frames_drawn);
    assert.ok(frames.length >= 2, `only ${frames.length} frames were drawn while the paste ran`);
    let longest = 0;
    for (let i = 1; i < frames.length; i++)
        longest = Math.max(longest, frames[i] - frames[i - 1]);
    console.log(`the paste: ${frames.length} frames drawn, the longest gap ${Math.round(longest)} ms`);
    await page.screenshot({path: join(screenshots, 'calculator_paste.png')});
});

await check('a program that fails to start says so, and the next one runs', async () => {
    // The next instance that the page makes fails, as where no memory is
    // left for it.
    await page.evaluate(() => {
        const instantiate = WebAssembly.instantiate;
        WebAssembly.instantiate = () => {
            WebAssembly.instantiate = instantiate;
            return Promise.reject(new RangeError('out of memory'));
        };
    });
    await page.$eval('nav a[data-program="circle_calc"]', (link) => link.click());
    await page.waitForFunction(
        (expected) => document.getElementById('status').textContent === expected,
        {timeout: 20000},
        'circle_calc failed to start: RangeError: out of memory');
    await choose('prime_check', 'Adja meg a szamot:');
    await type('7\r');
    await waitForEnd('prime_check');
});

await check('the page: no error in its console, nothing fetched after loading or from elsewhere', async () => {
    assert.deepEqual(problems, []);
});

await browser.close();
server.close();

let weight = 0;
for (const name of readdirSync(pageFolder))
    weight += gzipSync(readFileSync(join(pageFolder, name)), {level: 9}).length;
console.log(`the page, gzipped: ${(weight / 1024).toFixed(1)} KiB`);
for (const [name, ms] of Object.entries(firstPrompt))
    console.log(`the first prompt of ${name}: ${ms} ms after choosing it`);
for (const [result, what] of results)
    console.log(`${result}: ${what}`);
const failed = results.filter(([result]) => result !== 'passed').length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
