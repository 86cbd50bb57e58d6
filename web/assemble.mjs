// Assembles the page, afresh, in two forms:
// - a folder for any static host, or to be opened from the disk: every file
//   of page/, the terminal, the widths of Unicode's data, a service worker
//   (release.mjs), and for each program a classic script (its module and
//   its manual page) and its WebAssembly, both as a file and as a classic
//   script, which a file: address can load where it could not fetch;
// - one self-contained HTML file of the same page, every script in it
//   pinned by its hash in the Content-Security-Policy, to be mailed or put on
//   a USB stick.
// The page's words (page/words.js) are filled in, in English, wherever
// index.html marks them, so that the page shows them before its scripts
// run, and where none run; the manifest is made in each of the page's
// languages.
// Run by the build:
//   node assemble.mjs PROGRAMS_DIR MANDOC MANUALS TRANSLATED PAGE SINGLE PROGRAM...
// PROGRAMS_DIR is where emscripten built each PROGRAM.js and PROGRAM.wasm;
// MANUALS the project's sources, with PROGRAM/PROGRAM.1; TRANSLATED the
// translated manual pages, LANGUAGE/PROGRAM.1 for each of the page's other
// languages; PAGE the folder and SINGLE the file to make. The programs must be those that the page's
// navigation offers. Every output depends only on its inputs: the same bytes
// from the same sources.
import {execFileSync} from 'node:child_process';
import {mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {fillOnce, serviceWorker, sha256} from './release.mjs';
import {widthsScript} from './widths.mjs';

const [programsDir, mandoc, manuals, translated, page, single, ...programs] = process.argv.slice(2);
if (!single || programs.length === 0) {
    console.error('usage: node assemble.mjs PROGRAMS_DIR MANDOC MANUALS TRANSLATED PAGE SINGLE PROGRAM...');
    process.exit(2);
}
const source = join(dirname(fileURLToPath(import.meta.url)), 'page');
const require = createRequire(import.meta.url);
const read = (path) => readFileSync(path, 'utf8');
const {pageWords, pageLanguages} = require('./page/words.js');

const files = new Map(); // name: contents, in the folder
for (const name of readdirSync(source).sort())
    files.set(name, /\.(png|ico)$/.test(name) ? readFileSync(join(source, name)) : read(join(source, name)));
const worker = files.get('sw.js');
files.delete('sw.js');

// The page's words, in English but where an element has a lang of its own.
const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');
function word(language, key) {
    const text = pageWords[language][key];
    if (typeof text !== 'string') throw new Error(`index.html: no word "${key}" in page/words.js`);
    return escaped(text);
}
let indexHtml = files
    .get('index.html')
    .replace(/<(\w+)([^>]*) data-word="([^"]+)"([^>]*)><\/\1>/g, (whole, tag, before, key, after) => {
        const language = /\blang="(\w+)"/.exec(before + after)?.[1] ?? 'en';
        return `<${tag}${before} data-word="${key}"${after}>${word(language, key)}</${tag}>`;
    })
    .replace(
        / data-word-(aria-label|content)="([^"]+)"/g,
        (whole, name, key) => `${whole} ${name}="${word('en', key)}"`,
    )
    .replace(
        /( data-speaks="(\w+)">[^<]*<span class="speaks">)(<\/span>)/g,
        (whole, before, speaks, after) => `${before}${word('en', `speaks.${speaks}`)}${after}`,
    );
const unfilled = /<(\w+)[^>]* data-word="[^"]*"[^>]*><\/\1>|<span class="speaks"><\/span>/.exec(indexHtml);
if (unfilled) throw new Error(`index.html: no text filled in at ${unfilled[0]}`);
files.set('index.html', indexHtml);

// The manifest in each language, named manifest.LANGUAGE.webmanifest but
// the English one.
const manifest = JSON.parse(files.get('manifest.webmanifest'));
for (const language of pageLanguages) {
    const words = pageWords[language];
    files.set(
        language === 'en' ? 'manifest.webmanifest' : `manifest.${language}.webmanifest`,
        `${JSON.stringify({lang: language, name: words.title, short_name: words.shortName, description: words.description, ...manifest}, null, 4)}\n`,
    );
}

const offered = Array.from(files.get('index.html').matchAll(/data-program="([^"]+)"/g), (match) => match[1]);
if (offered.join(' ') !== programs.join(' ')) {
    throw new Error(
        `the programs built (${programs.join(', ')}) are not those that index.html offers ` + `(${offered.join(', ')})`,
    );
}

// A script or style taken into the single file must not end its element early.
function inlinable(name, text) {
    if (/<\/script|<!--|<\/style/i.test(text))
        throw new Error(`${name} holds text that would end its element in the single file`);
    return text;
}

// What mandoc writes in English into a translated manual page: the first
// section's name and the date, which its lint wants so in the installed
// page, the header's volume, which it writes itself, and ‘…’ around a
// literal. On the page, in the page's language; each must be found, so that
// a change in mandoc's HTML fails the assembly rather than leave English.
const manualWords = {
    hu: {
        NAME: 'NÉV',
        'General Commands Manual': 'Általános parancsok kézikönyve',
        months: [
            'január',
            'február',
            'március',
            'április',
            'május',
            'június',
            'július',
            'augusztus',
            'szeptember',
            'október',
            'november',
            'december',
        ],
        date: (year, month, day) => `${year}. ${month} ${day}.`,
        quotes: ['\u201e', '\u201d'],
    },
};
const englishMonths = [
    'January',
    'February',
    'March',
    'April',
    'May',
    'June',
    'July',
    'August',
    'September',
    'October',
    'November',
    'December',
];

function inLanguage(html, language, file) {
    const words = manualWords[language];
    if (words === undefined) return html;
    const replace = (text, pattern, by) => {
        const replaced = text.replace(pattern, by);
        if (replaced === text) throw new Error(`${file}: mandoc's HTML has no ${pattern} to put in ${language}`);
        return replaced;
    };
    html = replace(html, /(<h1 class="Sh"[^>]*>(?:<a [^>]*>)?)NAME(<)/, `$1${words.NAME}$2`);
    html = replace(
        html,
        /(<td class="head-vol">)General Commands Manual(<)/,
        `$1${words['General Commands Manual']}$2`,
    );
    html = replace(html, /(<td class="foot-date">)(\w+) (\d+), (\d+)(<)/, (whole, before, month, day, year, after) => {
        const index = englishMonths.indexOf(month);
        if (index < 0) throw new Error(`${file}: ${month} is no month`);
        return `${before}${words.date(year, words.months[index], day)}${after}`;
    });
    const [open, close] = words.quotes;
    return html.replace(/&#x2018;(<code class="Li">[\s\S]*?<\/code>)&#x2019;/g, `${open}$1${close}`);
}

// Each program as a classic script that adds it to consolePrograms: the
// module that emscripten wrote (kept in a function of its own, so that its
// names stay its own) and its manual page, in each of the page's
// languages, as an HTML fragment. JSON with
// every < escaped is a JavaScript string that no HTML parser can end early.
function programScript(name) {
    const module = read(join(programsDir, `${name}.js`));
    const source = (language) =>
        language === 'en' ? join(manuals, name, `${name}.1`) : join(translated, language, `${name}.1`);
    const manual = Object.fromEntries(
        pageLanguages.map((language) => [
            language,
            inLanguage(
                execFileSync(mandoc, ['-T', 'html', '-O', 'fragment', source(language)], {encoding: 'utf8'}),
                language,
                source(language),
            ),
        ]),
    );
    const text = JSON.stringify(manual).replace(/</g, '\\u003c');
    return `// ${name}: its module and its manual page, for the page.
(function () {
${module.trim()}
(self.consolePrograms = self.consolePrograms || new Map()).set(${JSON.stringify(name)}, {
    create: Module,
    manual: ${text},
});
})();
`;
}

// Its WebAssembly, which a served page compiles as it downloads, and as a
// classic script, in base64, for a page that a file: address opens.
const wasm = (name) => readFileSync(join(programsDir, `${name}.wasm`));
const wasmScript = (name) => `// ${name}: its WebAssembly, for the page opened from the disk.
(self.consoleWasm = self.consoleWasm || new Map()).set(${JSON.stringify(name)}, '${wasm(name).toString('base64')}');
`;

files.set('xterm.js', read(require.resolve('@xterm/xterm/lib/xterm.js')));
files.set('xterm.css', read(require.resolve('@xterm/xterm/css/xterm.css')));
files.set('widths.js', widthsScript());
for (const name of programs) {
    files.set(`${name}.js`, programScript(name));
    files.set(`${name}.wasm`, wasm(name));
    files.set(`${name}.wasm.js`, wasmScript(name));
}

// The folder's scripts that after-paint.js loads, joined into one, page.js,
// in their order, strict as each of them is: on a slow phone, each script
// of its own was a request, a compile and a task, and the start's blocking
// time their sum.
const afterPaint = /(<script src="after-paint\.js" defer data-scripts=")([^"]+)("><\/script>)/;
const later = afterPaint.exec(files.get('index.html'));
if (later === null) throw new Error('index.html: no after-paint.js with its data-scripts');
const laterScripts = later[2].split(' ');
const folder = new Map(files);
folder.set('page.js', `'use strict';\n${laterScripts.map((name) => files.get(name)).join('\n')}`);
for (const name of laterScripts) folder.delete(name);
folder.set('index.html', files.get('index.html').replace(afterPaint, '$1page.js$3'));
rmSync(page, {recursive: true, force: true});
mkdirSync(page, {recursive: true});
for (const [name, contents] of folder) writeFileSync(join(page, name), contents);
writeFileSync(join(page, 'sw.js'), serviceWorker(worker, folder));

// The single file: the same page, its styles and scripts within it: those
// that run at once (the words) where they stand, the rest at the end of the
// body in the order that the folder runs them: those that after-paint.js
// loads (which it needs not itself), the terminal's and each program's and
// its WebAssembly's before app.js, which loads them there; and no service
// worker or manifest (app.js), which a single file cannot have.
let html = files.get('index.html');
const atOnce = Array.from(html.matchAll(/<script src="([^"]+)"><\/script>/g), (m) => m[1]);
const order = [
    ...Array.from(html.matchAll(/<script src="([^"]+)" defer blocking="render"><\/script>/g), (m) => m[1]),
    ...laterScripts,
];
if (order[order.length - 1] !== 'app.js') throw new Error('index.html: app.js is not its last script');
const programScripts = programs.flatMap((name) => [`${name}.js`, `${name}.wasm.js`]);
const scripts = [...order.slice(0, -1), 'xterm.js', ...programScripts, 'app.js'].map((name) =>
    inlinable(name, files.get(name)),
);
const hashes = [...atOnce.map((name) => inlinable(name, files.get(name))), ...scripts]
    .map((text) => `'sha256-${sha256(text)}'`)
    .join(' ');
html = fillOnce('index.html', html, "script-src 'self'", `script-src ${hashes}`);
html = fillOnce('index.html', html, "default-src 'self'", "default-src 'none'; img-src data:");
html = fillOnce(
    'index.html',
    html,
    'href="icon-192.png"',
    `href="data:image/png;base64,${files.get('icon-192.png').toString('base64')}"`,
);
for (const name of ['xterm.css', 'style.css']) {
    html = fillOnce(
        'index.html',
        html,
        `<link rel="stylesheet" href="${name}">`,
        `<style>\n${inlinable(name, files.get(name))}</style>`,
    );
}
for (const name of atOnce)
    html = fillOnce(
        'index.html',
        html,
        `<script src="${name}"></script>`,
        `<script>${inlinable(name, files.get(name))}</script>`,
    );
html = html.replace(/<script src="[^"]*" defer( blocking="render"| data-scripts="[^"]*")><\/script>\n/g, '');
html = fillOnce(
    'index.html',
    html,
    '</body>',
    `${scripts.map((text) => `<script>${text}</script>\n`).join('')}</body>`,
);
writeFileSync(single, html);
