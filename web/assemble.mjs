// Assembles the page, afresh, in two forms:
// - a folder for any static host, or to be opened from the disk: every file
//   of page/ but its modules, the page's three scripts that esbuild makes
//   of those (classic scripts, which a file: address can load: language.js,
//   after-paint.js and page.js, each from the module of that name but
//   page.js, from app.js), the terminal, a service worker (release.mjs),
//   and for each program a classic script (its module and its manual page)
//   and its WebAssembly, both as a file and as a classic script, which a
//   file: address can load where it could not fetch;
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
import {build} from 'esbuild';
import {manifestFile, pageScript, programFiles, terminalScript} from './page/files.js';
import {pageLanguages, pageWords, wordsOf} from './page/words.js';
import {fillOnce, serviceWorker, sha256} from './release.mjs';
import {widthsModule} from './widths.mjs';

const [programsDir, mandoc, manuals, translated, page, single, ...programs] = process.argv.slice(2);
if (!single || programs.length === 0) {
    console.error('usage: node assemble.mjs PROGRAMS_DIR MANDOC MANUALS TRANSLATED PAGE SINGLE PROGRAM...');
    process.exit(2);
}
const source = join(dirname(fileURLToPath(import.meta.url)), 'page');
const require = createRequire(import.meta.url);
const read = (path) => readFileSync(path, 'utf8');

// The page's scripts, each made by esbuild of a module of page/ and all
// that it imports (and the widths of Unicode's data, widths.js, made here):
// a classic script, strict as its modules are.
const widths = {
    name: 'widths',
    setup(bundler) {
        bundler.onResolve({filter: /^\.\/widths\.js$/}, () => ({path: 'widths.js', namespace: 'widths'}));
        bundler.onLoad({filter: /.*/, namespace: 'widths'}, () => ({contents: widthsModule(), loader: 'js'}));
    },
};
async function bundled(entry) {
    const {outputFiles} = await build({
        entryPoints: [join(source, entry)],
        // The modules named from web/ in the script, wherever it is built.
        absWorkingDir: dirname(source),
        bundle: true,
        format: 'iife',
        banner: {js: "'use strict';"},
        charset: 'utf8',
        legalComments: 'none',
        write: false,
        logLevel: 'warning',
        plugins: [widths],
    });
    return outputFiles[0].text;
}
const scriptsOf = {'language.js': 'language.js', 'after-paint.js': 'after-paint.js', [pageScript]: 'app.js'};

const files = new Map(); // name: contents, in the folder
for (const name of readdirSync(source).sort()) {
    if (name.endsWith('.js')) continue;
    files.set(name, /\.(png|ico)$/.test(name) ? readFileSync(join(source, name)) : read(join(source, name)));
}
for (const [name, entry] of Object.entries(scriptsOf)) files.set(name, await bundled(entry));
const worker = read(join(source, 'sw.js'));

// The page's words, in English but where an element has a lang of its own,
// on each element that index.html marks (words.js's wordsOf, as the page
// fills them in): its text, where it is empty; its attributes; and the text
// of its empty .speaks.
const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');
const startTag = /<(\w+)((?:\s[\w-]+(?:="[^"]*")?)*)>/g;
const marked = files.get('index.html');
let indexHtml = '';
let copied = 0; // how much of the source is in indexHtml
for (const {0: tag, 1: name, 2: attributeText, index} of marked.matchAll(startTag)) {
    if (index < copied) continue;
    const attributes = Object.fromEntries(
        Array.from(attributeText.matchAll(/([\w-]+)(?:="([^"]*)")?/g), ([, attribute, value]) => [
            attribute,
            value ?? '',
        ]),
    );
    const put = wordsOf(attributes, 'en');
    const added = Object.entries(put.attributes).map(([attribute, text]) => ` ${attribute}="${escaped(text)}"`);
    indexHtml += `${marked.slice(copied, index)}<${name}${attributeText}${added.join('')}>`;
    copied = index + tag.length;
    const after = marked.slice(copied);
    if (put.text !== undefined) {
        if (!after.startsWith(`</${name}>`)) throw new Error(`index.html: ${tag} is not empty, for its word`);
        indexHtml += escaped(put.text);
    }
    if (put.speaks !== undefined) {
        const speaks = /^[^<]*<span class="speaks">(?=<\/span>)/.exec(after);
        if (speaks === null) throw new Error(`index.html: ${tag} has no empty <span class="speaks">`);
        indexHtml += `${speaks[0]}${escaped(put.speaks)}`;
        copied += speaks[0].length;
    }
}
indexHtml += marked.slice(copied);
const unfilled = /<(\w+)[^>]* data-word="[^"]*"[^>]*><\/\1>|<span class="speaks"><\/span>/.exec(indexHtml);
if (unfilled) throw new Error(`index.html: no text filled in at ${unfilled[0]}`);
files.set('index.html', indexHtml);

// The manifest in each language, named manifest.LANGUAGE.webmanifest but
// the English one.
const manifest = JSON.parse(files.get('manifest.webmanifest'));
for (const language of pageLanguages) {
    const words = pageWords[language];
    files.set(
        manifestFile(language),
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

// The terminal's script: xterm.js's module, made here into a classic script
// that gives the page self.Terminal. (The package's own classic script,
// lib/xterm.js, weighs half as much again, gzipped.)
const {outputFiles: terminal} = await build({
    stdin: {
        contents: "import {Terminal} from '@xterm/xterm';\nself.Terminal = Terminal;\n",
        resolveDir: dirname(source),
    },
    bundle: true,
    format: 'iife',
    charset: 'utf8',
    legalComments: 'inline',
    minify: true,
    write: false,
    logLevel: 'warning',
});
files.set(terminalScript, terminal[0].text);
files.set('xterm.css', read(require.resolve('@xterm/xterm/css/xterm.css')));
for (const name of programs) {
    const {script, wasm: wasmFile, wasmScript: wasmScriptFile} = programFiles(name);
    files.set(script, programScript(name));
    files.set(wasmFile, wasm(name));
    files.set(wasmScriptFile, wasmScript(name));
}

rmSync(page, {recursive: true, force: true});
mkdirSync(page, {recursive: true});
for (const [name, contents] of files) writeFileSync(join(page, name), contents);
writeFileSync(join(page, 'sw.js'), serviceWorker(worker, files));

// The single file: the same page, its styles and scripts within it: the
// words where they stand, and at the end of the body the terminal's, each
// program's and its WebAssembly's, and last the page's, which finds them
// there; not after-paint.js, which loads the page's script from the folder,
// and no service worker or manifest (install.js), which a single file
// cannot have.
let html = files.get('index.html');
const atOnce = ['language.js'];
const atEnd = [
    terminalScript,
    ...programs.flatMap((name) => [programFiles(name).script, programFiles(name).wasmScript]),
    pageScript,
];
const hashes = [...atOnce, ...atEnd].map((name) => `'sha256-${sha256(inlinable(name, files.get(name)))}'`).join(' ');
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
    html = fillOnce('index.html', html, `<script src="${name}"></script>`, `<script>${files.get(name)}</script>`);
html = fillOnce('index.html', html, '<script src="after-paint.js" defer></script>\n', '');
html = fillOnce(
    'index.html',
    html,
    '</body>',
    `${atEnd.map((name) => `<script>${files.get(name)}</script>\n`).join('')}</body>`,
);
writeFileSync(single, html);
