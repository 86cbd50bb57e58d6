// The page: choose a program, and it runs in the terminal as on a console
// in cooked mode. Every program, its WebAssembly compiled, and its manual
// page are loaded at the start, so that nothing is fetched afterwards.
// The programs are those that the page's navigation names; each is a
// classic script that adds itself to consolePrograms (as a file: address
// can load a script, but not fetch a file or import a module), already run
// where the page is a single file.
'use strict';
const servedFolder = document.currentScript.src !== '' && /^https?:$/.test(location.protocol);
self.consolePrograms = self.consolePrograms || new Map();
const links = Array.from(document.querySelectorAll('nav a'));
const names = links.map((link) => link.dataset.program);
const encoder = new TextEncoder();
const statusLine = document.getElementById('status');
const manual = document.getElementById('manual');
const main = document.querySelector('main');

// How many columns a character takes on the screen: 0 for combining marks
// and other characters that join the one before, 2 for wide ones (East
// Asian, emoji). The terminal draws by this same function, so that the line
// editor always knows where each character stands.
const wideRanges = [
    [0x1100, 0x115f], [0x2e80, 0x303e], [0x3041, 0x33ff], [0x3400, 0x4dbf], [0x4e00, 0x9fff],
    [0xa000, 0xa4cf], [0xac00, 0xd7a3], [0xf900, 0xfaff], [0xfe10, 0xfe19], [0xfe30, 0xfe6f],
    [0xff00, 0xff60], [0xffe0, 0xffe6], [0x1f300, 0x1f64f], [0x1f900, 0x1f9ff], [0x20000, 0x2fffd],
    [0x30000, 0x3fffd],
];
const widths = new Map();
function width(codePoint) {
    if (codePoint < 0x300)
        return codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0) ? 0 : 1;
    let w = widths.get(codePoint);
    if (w === undefined) {
        const c = String.fromCodePoint(codePoint);
        if (/[\p{Mn}\p{Me}\p{Cf}\u1160-\u11ff]/u.test(c))
            w = 0;
        else if (/\p{Emoji_Presentation}/u.test(c) || wideRanges.some(([a, b]) => a <= codePoint && codePoint <= b))
            w = 2;
        else
            w = 1;
        widths.set(codePoint, w);
    }
    return w;
}

const terminal = new window.Terminal({
    convertEol: true, // a program's line feed starts a new line, as a console's driver does
    cursorBlink: true,
    rows: 24,
    cols: 80,
    fontFamily: 'monospace',
    allowProposedApi: true, // for the widths above
});
terminal.unicode.register({
    version: 'page',
    wcwidth: width,
    // As the terminal's own: a character of no width joins the one before.
    charProperties(codePoint, preceding) {
        let w = width(codePoint);
        let joins = w === 0 && preceding !== 0;
        if (joins) {
            const before = (preceding >> 1) & 3;
            if (before === 0)
                joins = false;
            else
                w = before;
        }
        return (w << 1) | (joins ? 1 : 0);
    },
});
terminal.unicode.activeVersion = 'page';
terminal.open(document.getElementById('terminal'));
// A soft keyboard that leaves what is typed as typed: no capitals, no
// corrections, no suggestions.
const input = terminal.textarea;
input.setAttribute('autocomplete', 'off');
input.setAttribute('autocapitalize', 'off');
input.setAttribute('autocorrect', 'off');
input.setAttribute('spellcheck', 'false');
input.setAttribute('enterkeyhint', 'send');

// Where the terminal's cursor stands after what was written to it, as the
// terminal places it: row (counted from anywhere: only differences count),
// column (the width of the screen where a character filled the row's last
// cell and the next one goes to the next row), the characters written since
// the last line feed, and the last character drawn with its width.
const lineFeed = {row: 0, col: 0, text: '', last: '', lastWidth: 0};
// The columns that what is written now meets: the terminal's, or those of a
// resize that waits behind what was written before it (fitColumns).
let columns = terminal.cols;
function advance(at, text) {
    let {row, col, last, lastWidth} = at;
    const cols = columns;
    for (const c of text) {
        if (c === '\n') {
            row++;
            col = 0;
            last = '';
            lastWidth = 0;
        } else if (c === '\r') {
            col = 0;
        } else if (c === '\t') { // to the next stop, but never past the last column, nor from past it
            if (col < cols)
                col = Math.min(cols - 1, (Math.floor(col / 8) + 1) * 8);
        } else {
            const w = width(c.codePointAt(0));
            if (w === 0) {
                last += c;
                continue;
            }
            if (col + w > cols) {
                row++;
                col = 0;
            }
            col += w;
            last = c;
            lastWidth = w;
        }
    }
    const newline = text.lastIndexOf('\n');
    return {row, col, last, lastWidth, text: newline < 0 ? at.text + text : text.slice(newline + 1)};
}
let cursor = lineFeed;

function write(text) {
    terminal.write(text);
    cursor = advance(cursor, text);
}

// Moves the cursor back to where it stood at an earlier point of the same
// line, and erases all that was written after it. Where that point is past
// the row's last cell, its last character is written again, which puts the
// cursor there as it was.
function eraseBackTo(at) {
    const up = cursor.row - at.row;
    const pastTheEnd = at.col === columns;
    let moves = up > 0 ? `\x1b[${up}A` : '';
    moves += `\x1b[${(pastTheEnd ? at.col - at.lastWidth : at.col) + 1}G\x1b[J`;
    if (pastTheEnd)
        moves += at.last;
    terminal.write(moves);
    cursor = at;
}

// What of a line is shown: all but a character of no width with nothing in
// the line to join (which would mark the prompt, or a tab's blanks).
function shownOf(line) {
    let shown = '';
    let joinable = false;
    for (const c of line) {
        const w = c === '\t' ? -1 : width(c.codePointAt(0));
        if (w !== 0 || joinable)
            shown += c;
        joinable = w > 0 || (w === 0 && joinable);
    }
    return shown;
}

// The line without its last character as the screen draws it: a
// character with the marks that join it.
function withoutLast(line) {
    const codePoints = Array.from(line);
    while (codePoints.length > 0 && width(codePoints[codePoints.length - 1].codePointAt(0)) === 0 &&
           codePoints[codePoints.length - 1] !== '\t')
        codePoints.pop();
    codePoints.pop();
    return codePoints.join('');
}

const programs = new Map(); // name: {create, wasm, page}
let current = null; // the Run of the program chosen last

const isControl = (c) => c < ' ' || (c >= '\x7f' && c <= '\x9f');

// A run of one program: the line that is being typed, the lines typed
// ahead, and the read that waits for them. Once another run starts, this
// one is abandoned: its program stays unwound where it waited, and goes
// with it.
class Run {
    constructor(name) {
        this.name = name;
        this.line = ''; // typed, not yet sent
        this.lineStart = cursor; // where its echo begins
        this.queue = []; // sent, not yet read: Uint8Arrays, an empty one for end of input
        this.waiting = null; // a read for which nothing was there: {capacity, deliver}
        this.over = false;
        this.lastPause = performance.now();
        this.decoder = new TextDecoder();
    }

    // From the terminal: what was typed or pasted.
    type(data) {
        if (this.over || data.startsWith('\x1b'))
            return; // arrows, function keys and the like do nothing here
        for (const c of data) {
            if (c === '\r' || c === '\n') {
                write('\n');
                this.send(this.line + '\n');
            } else if (c === '\x7f' || c === '\b') {
                this.edit(withoutLast(this.line));
            } else if (c === '\x15') { // Ctrl-U
                this.edit('');
            } else if (c === '\x04') { // Ctrl-D: the line as it stands, or the end of input
                this.send(this.line);
            } else if (c === '\x03') { // Ctrl-C
                write('^C');
                this.end(`${this.name} was interrupted`);
                return;
            } else if (c === '\t' || !isControl(c)) {
                if (this.line === '')
                    this.lineStart = cursor;
                write(shownOf(this.line + c).slice(shownOf(this.line).length));
                this.line += c;
            }
        }
        this.answer();
    }

    // The line becomes line, a beginning of it, and the screen shows it so.
    edit(line) {
        if (this.line === '')
            return; // its start is not known yet, and nothing is to be erased
        eraseBackTo(advance(this.lineStart, shownOf(line)));
        this.line = line;
    }

    send(text) {
        this.queue.push(encoder.encode(text));
        this.line = '';
    }

    // From the program (console_library.js). A line being typed moves to
    // after what the program wrote, as it stands.
    write(fd, bytes) {
        if (this.over)
            return;
        const typed = this.line;
        if (typed !== '')
            this.edit('');
        write(this.decoder.decode(bytes, {stream: true}));
        this.lineStart = cursor;
        write(shownOf(typed));
        this.line = typed;
    }

    read(capacity, deliver) {
        this.waiting = {capacity, deliver};
        this.answer();
    }

    // Gives the waiting read what it can take of the first line typed ahead.
    // A program that reads one line after another without ever waiting (a
    // long paste) pauses now and then, so that the page keeps drawing.
    answer() {
        if (this.over || this.waiting === null || this.queue.length === 0)
            return;
        const {capacity, deliver} = this.waiting;
        this.waiting = null;
        const bytes = this.queue[0].subarray(0, capacity);
        if (bytes.length === this.queue[0].length)
            this.queue.shift();
        else
            this.queue[0] = this.queue[0].subarray(bytes.length);
        if (performance.now() - this.lastPause < 50) {
            deliver(bytes);
            return;
        }
        setTimeout(() => {
            this.lastPause = performance.now();
            if (!this.over)
                deliver(bytes);
        });
    }

    // Once the terminal has shown all that the program wrote.
    end(text) {
        this.over = true;
        terminal.write('', () => {
            if (current === this)
                statusLine.textContent = text;
        });
    }
}

// As many columns as the page's width holds, at most 80; a line longer
// than that wraps. On a resize, the terminal rewraps every line but the one
// with its cursor, which it leaves to the program to draw again, as a shell
// does: the page draws it again from its start. The resize waits until
// all that was written before it is drawn, so that each write meets the
// columns that it was laid out for.
function fitColumns() {
    const cellWidth = terminal.element.querySelector('.xterm-screen').getBoundingClientRect().width / terminal.cols;
    const cols = Math.max(20, Math.min(80, Math.floor(main.clientWidth / cellWidth)));
    if (!(cols > 0) || cols === columns)
        return;
    const line = cursor.text;
    const up = advance(lineFeed, line).row;
    columns = cols;
    terminal.write('', () => terminal.resize(cols, terminal.rows));
    terminal.write(`${up > 0 ? `\x1b[${up}A` : ''}\r\x1b[J`);
    cursor = lineFeed;
    write(line);
    if (current !== null)
        current.lineStart = advance(lineFeed, current.lineStart.text);
}
fitColumns();
window.addEventListener('resize', fitColumns);

function loadScript(name) {
    return new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = `${name}.js`;
        script.onload = resolve;
        script.onerror = () => reject(new Error(`${name}.js could not be loaded`));
        document.head.append(script);
    });
}

async function load(name) {
    if (!self.consolePrograms.has(name))
        await loadScript(name);
    const {create, wasm, manual: page} = self.consolePrograms.get(name);
    const bytes = Uint8Array.from(atob(wasm), (c) => c.charCodeAt(0));
    programs.set(name, {create, wasm: await WebAssembly.compile(bytes), page});
}

function start(name) {
    const program = programs.get(name);
    if (current !== null)
        current.over = true;
    // A clean screen and no scrollback, written in order after all that
    // went before. (terminal.reset() would do it at once, but xterm.js then
    // loses the viewport's position, and shows nothing, when it is called
    // again before the screen has been drawn after a long output.)
    terminal.write('\x1b[0m\x1b[H\x1b[2J\x1b[3J');
    cursor = lineFeed;
    const run = new Run(name);
    current = run;
    manual.innerHTML = program.page;
    // The page's address names the program: the manual's own anchors stay put.
    for (const anchor of manual.querySelectorAll('a.permalink'))
        anchor.removeAttribute('href');
    for (const link of links)
        link.setAttribute('aria-current', link.dataset.program === name ? 'page' : 'false');
    statusLine.textContent = `${name} is running`;
    program
        .create({
            console: run,
            // An instance that cannot be made (no memory for it, say) ends
            // the run: emscripten would wait for it for ever.
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(program.wasm, imports).then(
                    (instance) => receive(instance),
                    (error) => {
                        if (current === run)
                            run.end(`${name} failed to start: ${error}`);
                    });
                return {};
            },
        })
        .then((instance) => instance.ccall('main', 'number', [], [], {async: true}))
        .then(
            (status) => {
                if (current === run)
                    run.end(`${name} ended with exit status ${status}`);
            },
            (error) => {
                if (current === run)
                    run.end(`${name} failed: ${error}`);
            });
    terminal.focus();
}

terminal.onData((data) => {
    if (current !== null)
        current.type(data);
});

// Tab goes to the program, as on a console; Esc then Tab leaves the
// terminal, so that the keyboard alone reaches the rest of the page.
let escaped = false;
terminal.attachCustomKeyEventHandler((event) => {
    if (event.type !== 'keydown')
        return true;
    if (event.key === 'Tab' && escaped) {
        escaped = false;
        return false;
    }
    escaped = event.key === 'Escape';
    return true;
});

// The keys that a soft keyboard lacks. A press keeps the focus, and the
// soft keyboard, in the terminal.
for (const button of document.querySelectorAll('#keys button')) {
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
        if (current !== null)
            current.type(button.dataset.key === 'd' ? '\x04' : '\x03');
        terminal.focus();
    });
}

// A link to #NAME starts that program; choosing the one that runs starts it
// afresh.
function startFromAddress() {
    const name = location.hash.slice(1);
    if (programs.has(name))
        start(name);
}
for (const link of links) {
    link.addEventListener('click', (event) => {
        if (location.hash === `#${link.dataset.program}`) {
            event.preventDefault();
            start(link.dataset.program);
        }
    });
}
window.addEventListener('hashchange', startFromAddress);

// Served over http(s) from its folder (not as the single file, whose
// scripts are its own), the page is a web app to install, that works with
// no network after one visit. (A file: address can fetch neither.)
if (servedFolder) {
    const manifestLink = document.createElement('link');
    manifestLink.rel = 'manifest';
    manifestLink.href = 'manifest.webmanifest';
    document.head.append(manifestLink);
    if ('serviceWorker' in navigator)
        navigator.serviceWorker.register('sw.js').catch(() => {});
}

Promise.all(names.map(load)).then(
    () => {
        statusLine.textContent = 'Choose a program.';
        document.body.dataset.ready = 'true';
        startFromAddress();
    },
    (error) => {
        statusLine.textContent = `The programs could not be loaded: ${error}`;
    });
