// Assembles the page, afresh, in two forms:
// - a folder for any static host, or to be opened from the disk: the page's
//   own files, the terminal, a service worker and a web app manifest, and one
//   classic script per program (its module, its WebAssembly and its manual
//   page), which a file: address can load where it could not fetch;
// - one self-contained HTML file of the same page, every script in it
//   pinned by its hash in the Content-Security-Policy, to be mailed or put on
//   a USB stick.
// Run by the build:
//   node assemble.mjs SOURCE MODULES PROGRAMS_DIR MANDOC MANUALS PAGE SINGLE PROGRAM...
// SOURCE is web/; MODULES the node_modules that npm ci made; PROGRAMS_DIR
// where emscripten built each PROGRAM.js and PROGRAM.wasm; MANUALS the
// project's sources, with PROGRAM/PROGRAM.1; PAGE the folder and SINGLE the
// file to make. Every output depends only on its inputs: the same bytes
// from the same sources.
import {createHash} from 'node:crypto';
import {execFileSync} from 'node:child_process';
import {mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const [source, modules, programsDir, mandoc, manuals, page, single, ...programs] = process.argv.slice(2);
if (!single || programs.length === 0) {
    console.error('usage: node assemble.mjs SOURCE MODULES PROGRAMS_DIR MANDOC MANUALS PAGE SINGLE PROGRAM...');
    process.exit(2);
}

const read = (path) => readFileSync(path, 'utf8');
// A script or style taken into the single file must not end its element early.
function inlinable(name, text) {
    if (/<\/script|<!--|<\/style/i.test(text))
        throw new Error(`${name} holds text that would end its element in the single file`);
    return text;
}
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('base64');

// Each program as a classic script that adds it to consolePrograms: the
// module that emscripten wrote (kept in a function of its own, so that its
// names stay its own), its WebAssembly as base64, and its manual page as an
// HTML fragment. JSON with every < escaped is a JavaScript string that no
// HTML parser can end early.
function programScript(name) {
    const module = read(join(programsDir, `${name}.js`));
    const wasm = readFileSync(join(programsDir, `${name}.wasm`)).toString('base64');
    const manual = execFileSync(mandoc, ['-T', 'html', '-O', 'fragment', join(manuals, name, `${name}.1`)], {
        encoding: 'utf8',
    });
    const text = JSON.stringify(manual).replace(/</g, '\\u003c');
    return `// ${name}: its module, its WebAssembly and its manual page, for the page.
(function () {
${module.trim()}
(self.consolePrograms = self.consolePrograms || new Map()).set(${JSON.stringify(name)}, {
    create: Module,
    wasm: '${wasm}',
    manual: ${text},
});
})();
`;
}

const files = new Map(); // name: contents, in the folder
for (const name of ['index.html', 'app.js', 'style.css', 'favicon.svg', 'manifest.webmanifest'])
    files.set(name, read(join(source, name)));
for (const name of ['icon-192.png', 'icon-512.png'])
    files.set(name, readFileSync(join(source, name)));
files.set('xterm.js', read(join(modules, '@xterm/xterm/lib/xterm.js')));
files.set('xterm.css', read(join(modules, '@xterm/xterm/css/xterm.css')));
for (const name of programs)
    files.set(`${name}.js`, programScript(name));

// The service worker names this release by the digest of all its files, and
// holds each file's own: it caches a release only when every file it fetched
// is that release's, and deletes the others' caches once it takes over.
const digests = {};
for (const [name, contents] of files)
    digests[name] = sha256(contents);
digests['./'] = digests['index.html'];
const release = createHash('sha256').update(JSON.stringify(digests)).digest('hex').slice(0, 16);
files.set('sw.js', read(join(source, 'sw.js'))
    .replace("'RELEASE'", `'console-programs-${release}'`)
    .replace('{/* FILES */}', JSON.stringify(digests, null, 4)));

rmSync(page, {recursive: true, force: true});
mkdirSync(page, {recursive: true});
for (const [name, contents] of files)
    writeFileSync(join(page, name), contents);

// The single file: the same page, its styles and scripts within it, the
// scripts at the end of the body in the order that the folder runs them,
// and no service worker or manifest (app.js), which a single file cannot have.
function replaceOnce(text, pattern, replacement) {
    const matches = text.match(new RegExp(pattern, 'g'));
    if (matches === null || matches.length !== 1)
        throw new Error(`index.html: ${pattern} is not there once`);
    return text.replace(pattern, replacement);
}
const scripts = ['xterm.js', ...programs.map((name) => `${name}.js`), 'app.js'].map((name) =>
    inlinable(name, files.get(name)));
let html = files.get('index.html');
html = replaceOnce(html, /script-src 'self'/, `script-src ${scripts.map((s) => `'sha256-${sha256(s)}'`).join(' ')}`);
html = replaceOnce(html, /default-src 'self'/, "default-src 'none'; img-src data:");
html = replaceOnce(html, /href="favicon.svg"/, `href="data:image/svg+xml;base64,${Buffer.from(files.get('favicon.svg')).toString('base64')}"`);
for (const name of ['xterm.css', 'style.css'])
    html = replaceOnce(html, new RegExp(`<link rel="stylesheet" href="${name}">`),
        () => `<style>\n${inlinable(name, files.get(name))}</style>`);
html = html.replace(/<script src="[^"]*" defer><\/script>\n/g, '');
html = replaceOnce(html, /<\/body>/, () => `${scripts.map((s) => `<script>${s}</script>\n`).join('')}</body>`);
writeFileSync(single, html);
