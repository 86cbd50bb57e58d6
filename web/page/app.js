// The page: choose a program, and it runs in the terminal as on a console
// in cooked mode. The terminal (xterm.js) is made when a program is first
// wanted, not before: its making is the heaviest step of the page's start,
// and a page opened to read or to choose does without it. The program that
// the address names is loaded at once, beside the terminal's script; the
// terminal's script and the other programs follow one by one in idle time,
// so that a slow phone shows the prompt asked for at once, and, once they
// are all loaded, every WebAssembly compiled (the page is ready), the page
// fetches nothing more (served, its service worker then caches the release
// for a visit with no network). A program chosen before that is loaded at
// once.
// The programs are those that the page's navigation names; each is a
// classic script that adds itself to consolePrograms, and its WebAssembly
// a file, or a classic script that adds it to consoleWasm (as a file:
// address can load a script, but not fetch a file or import a module),
// already run where the page is a single file.
/* global screenLayout, Run, Transcript -- layout.js, run.js and transcript.js, loaded before this */
/* global Terminal -- xterm.js, loaded by this */
'use strict';
const words = self.pageWords; // words.js: the page's words, in the reader's language
const servedFolder = document.currentScript.src !== '' && /^https?:$/.test(location.protocol);
self.consolePrograms = self.consolePrograms || new Map();
const links = Array.from(document.querySelectorAll('nav a'));
const names = links.map((link) => link.dataset.program);
const statusLine = document.getElementById('status');
const manual = document.getElementById('manual');
const transcriptLog = document.getElementById('transcript');
const main = document.querySelector('main');
const keysBar = document.getElementById('keys');
const keys = Array.from(keysBar.querySelectorAll('button[data-key]'));
const end = document.getElementById('end');
const endSaid = document.getElementById('end-said');
const again = document.getElementById('again');

// The screen's layout (layout.js), with the widths of Unicode's data
// (widths.js): the terminal draws by its width function, so that the line
// editor always knows where each character stands.
const layout = screenLayout(self.wideRanges);
const {width} = layout;

// As many columns as the page's width holds, at most 80, and at least the
// terminal's least, 2, however large the reader's text; a line longer than
// that wraps.
const columnsThatFit = (cellWidth) => Math.max(2, Math.min(80, Math.floor(main.clientWidth / cellWidth)));

// The terminal and its own elements, once made: the surface that it draws
// on (which a tap focuses), its rows of text as drawn, and its input.
const box = document.getElementById('terminal');
let terminal = null;
let surface = null;
let drawnRows = null;
let input = null;

// The reader's colours, as the page's (style.css), each text at least 7:1
// against its background; and a cursor that blinks only where the reader
// has not asked for less motion.
const darkScheme = matchMedia('(prefers-color-scheme: dark)');
const lessMotion = matchMedia('(prefers-reduced-motion: reduce)');
function followPreferences() {
    if (terminal === null) return;
    const style = getComputedStyle(document.documentElement);
    const background = style.getPropertyValue('--terminal-background').trim();
    const text = style.getPropertyValue('--terminal-text').trim();
    terminal.options.theme = {background, foreground: text, cursor: text, cursorAccent: background};
    terminal.options.cursorBlink = !lessMotion.matches;
}
darkScheme.addEventListener('change', followPreferences);
lessMotion.addEventListener('change', followPreferences);

// The terminal's font, at the size of the room that the page keeps for it
// (style.css), which follows the reader's text size; and as many columns as
// fit, measured as the terminal measures its font, so that it opens at its
// size and has nothing to draw again.
const fontSize = () => parseFloat(getComputedStyle(box).fontSize);
function firstColumns() {
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = `${fontSize()}px monospace`;
    return columnsThatFit(measure.measureText('W').width);
}

// Until the terminal is made, what a run writes shows on a plain screen of
// the same font and colours, and the keys typed wait, shown as typed:
// making the terminal (running its script, opening it) is the page's
// heaviest step, which would keep a slow phone's first prompt waiting. Once
// the terminal is made, it shows the same, and the keys typed meanwhile
// reach the run, in order.
const firstScreen = {
    shown: null, // its element, while it shows
    text: '',
    keys: [],
    type(data) {
        this.keys.push(data);
        if (this.shown !== null) this.draw();
    },
    draw() {
        // Only text: what moves the cursor otherwise is the terminal's to draw.
        let typing = '';
        for (const key of this.keys) {
            if (key === '\r') typing += '\n';
            else if (key === '\x7f') typing = typing.endsWith('\n') ? typing : [...typing].slice(0, -1).join('');
            else if (key >= ' ') typing += key;
        }
        const text = [...this.text].filter((c) => (c >= ' ' && c !== '\x7f') || c === '\n' || c === '\t');
        this.shown.firstChild.data = text.join('') + typing;
    },
    write(text) {
        if (this.shown === null) {
            this.shown = document.createElement('pre');
            this.shown.id = 'first-screen';
            // The log says it to a screen reader, as it does what the terminal shows.
            this.shown.setAttribute('aria-hidden', 'true');
            const cursorCell = document.createElement('span');
            cursorCell.textContent = ' ';
            this.shown.append(document.createTextNode(''), cursorCell);
            box.append(this.shown);
        }
        this.text += text;
        this.draw();
        terminalSoon();
    },
    clear() {
        this.text = '';
        this.keys = [];
        if (this.shown !== null) this.shown.firstChild.data = '';
    },
};

// A key typed while the first screen shows, as the terminal would send it;
// null for one that the page or the browser keeps (Tab, shortcuts).
function keyData(event) {
    if (event.isComposing || event.altKey || event.metaKey) return null;
    if (event.ctrlKey) return {d: '\x04', c: '\x03'}[event.key.toLowerCase()] ?? null;
    if (event.key === 'Enter') return '\r';
    if (event.key === 'Backspace') return '\x7f';
    return [...event.key].length === 1 ? event.key : null;
}
document.addEventListener(
    'keydown',
    (event) => {
        if (terminal !== null || current === null) return;
        // Where the terminal would have the focus: not in another control.
        const at = document.activeElement;
        if (at !== null && at !== document.body && !links.includes(at)) return;
        const data = keyData(event);
        if (data === null) return;
        event.preventDefault();
        firstScreen.type(data);
    },
    true,
);

// The terminal, once the frame that shows the first screen is drawn: its
// script run, then, in a task of its own, made (each some 0.2 to 0.5 s of a
// slow phone's, which a tap would wait for, but not for both).
let makeTerminalNow = null;
const terminalMade = new Promise((resolve) => {
    makeTerminalNow = resolve;
})
    .then(terminalLoaded)
    .then(() => new Promise((resolve) => setTimeout(resolve)))
    .then(() => {
        if (terminal === null) makeTerminal();
    });
let terminalWanted = false;
function terminalSoon() {
    if (terminalWanted) return;
    terminalWanted = true;
    afterFrame(makeTerminalNow);
    // Without it, the run waits for keys that cannot come.
    terminalMade.catch((error) => {
        if (current === null) return;
        current.over = true;
        tell('notLoaded', {name: current.name, detail: error});
    });
}

// After the next frame is drawn; where no frame is drawn (a page behind
// others), in a while all the same.
function afterFrame(callback) {
    let called = false;
    const once = () => {
        if (called) return;
        called = true;
        callback();
    };
    requestAnimationFrame(() => setTimeout(once));
    setTimeout(once, 500);
}

// The terminal, in the room that the page keeps for it, at the columns
// that the first screen was laid out for.
function makeTerminal() {
    Terminal.strings.promptLabel = words.say('terminalInput');
    terminal = new Terminal({
        convertEol: true, // a program's line feed starts a new line, as a console's driver does
        rows: 24,
        cols: columns,
        fontFamily: 'monospace',
        fontSize: fontSize(),
        allowProposedApi: true, // for the widths below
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
                if (before === 0) joins = false;
                else w = before;
            }
            return (w << 1) | (joins ? 1 : 0);
        },
    });
    terminal.unicode.activeVersion = 'page';
    followPreferences();
    terminal.open(box);
    surface = terminal.element.querySelector('.xterm-screen');
    drawnRows = terminal.element.querySelector('.xterm-rows');
    // A soft keyboard that leaves what is typed as typed: no capitals, no
    // corrections, no suggestions.
    input = terminal.textarea;
    input.setAttribute('autocomplete', 'off');
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('autocorrect', 'off');
    input.setAttribute('spellcheck', 'false');
    input.setAttribute('enterkeyhint', 'send');
    // Its label is the page's, in the page's language, inside a terminal that
    // speaks its program's.
    input.lang = words.language;
    terminal.onData(typed);
    terminal.attachCustomKeyEventHandler(leaving);
    // What the first screen shows, under it until the terminal has drawn it.
    if (firstScreen.text !== '') terminal.write(firstScreen.text);
    const shown = firstScreen.shown;
    if (shown !== null) {
        const drawn = terminal.onRender(() => {
            drawn.dispose();
            shown.remove();
        });
    }
    firstScreen.shown = null;
    firstScreen.text = '';
    fitColumns();
    // The focus where the run took it, unless the person has moved it.
    const at = document.activeElement;
    if (current !== null && (at === null || at === document.body || links.includes(at))) terminal.focus();
    const keysTyped = firstScreen.keys;
    firstScreen.keys = [];
    for (const data of keysTyped) typed(data);
}

// What the status line says last, to be said again in another language.
// What it says of a run, the log said already, as the line that ends the
// turn (transcript.js says why): for that, the status line is not live,
// and a screen reader hears it once.
let told = {key: 'loading', values: {}};
const saidInLog = new Set(['running', 'waiting', 'ended', 'interrupted', 'failedToStart', 'failed']);
function tell(key, values = {}) {
    told = {key, values};
    statusLine.setAttribute('aria-live', saidInLog.has(key) ? 'off' : 'polite');
    statusLine.textContent = words.say(key, values);
}

// A run's end, in the keys' bar, which stays in sight beside the terminal
// where the status line may be out of it (a phone): what became of it, and
// a button that runs it again, in place of the keys, which it needs no more.
// (The status line says it to a screen reader.)
let ending = null; // {key, values} of the run that ended, while it is shown
function showEnd() {
    for (const key of keys) key.hidden = ending !== null;
    end.hidden = ending === null;
    if (ending === null) return;
    endSaid.textContent = words.say(ending.key, ending.values);
    again.textContent = words.say('again', {name: ending.values.name});
}
const endings = new Set(['ended', 'interrupted', 'failedToStart', 'failed']);

// What the page writes to the terminal, in order, and where the cursor
// then stands (layout.advance). columns: the columns that what is written
// now meets: the terminal's, or those of a resize that waits behind what
// was written before it (fitColumns).
let columns = 0;
let cursor = layout.lineFeed;
const output = {
    get cursor() {
        return cursor;
    },
    advance: (at, text) => layout.advance(at, text, columns),
    write(text) {
        if (terminal === null) firstScreen.write(text);
        else terminal.write(text);
        cursor = layout.advance(cursor, text, columns);
    },
    eraseBackTo(at) {
        terminal.write(layout.eraseBack(cursor, at, columns));
        cursor = at;
    },
    whenDrawn(callback) {
        if (terminal === null) setTimeout(callback);
        else terminal.write('', callback);
    },
};

const programs = new Map(); // name: {create, wasm, page}
let current = null; // the Run of the program chosen last

// The columns follow the page's width. On a resize, the terminal rewraps
// every line but the one with its cursor, which it leaves to the program to
// draw again, as a shell does: the page draws it again from its start. The
// resize waits until all that was written before it is drawn, so that each
// write meets the columns that it was laid out for.
function fitColumns() {
    if (terminal === null) return;
    const cellWidth = surface.getBoundingClientRect().width / terminal.cols;
    const cols = columnsThatFit(cellWidth);
    if (!(cols > 0) || cols === columns) return;
    const line = cursor.text;
    const up = output.advance(layout.lineFeed, line).row;
    columns = cols;
    terminal.write('', () => terminal.resize(cols, terminal.rows));
    terminal.write(`${up > 0 ? `\x1b[${up}A` : ''}\r\x1b[J`);
    cursor = layout.lineFeed;
    output.write(line);
    if (current !== null) current.lineStart = output.advance(layout.lineFeed, current.lineStart.text);
}
window.addEventListener('resize', fitColumns);

// A file of the page that did not come: said in the page's language at
// each telling, as a detail of the sentence that says which program is
// missing (the browser's own errors, where it gives one, are in its words).
class FileNotLoaded extends Error {
    constructor(file) {
        super(file);
        this.file = file;
    }

    toString() {
        return words.say('fileNotLoaded', {file: this.file});
    }
}

function loadScript(file) {
    return new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = file;
        script.onload = resolve;
        script.onerror = () => reject(new FileNotLoaded(file));
        document.head.append(script);
    });
}

// A program's WebAssembly: served, compiled while it downloads (or, from a
// host that does not call it application/wasm, once it has); opened from the
// disk, or as the single file, from its script's base64.
async function compiled(name) {
    if (servedFolder) {
        try {
            return await WebAssembly.compileStreaming(fetch(`${name}.wasm`));
        } catch {
            const response = await fetch(`${name}.wasm`);
            if (!response.ok) throw new FileNotLoaded(`${name}.wasm`);
            return WebAssembly.compile(await response.arrayBuffer());
        }
    }
    if (!self.consoleWasm?.has(name)) await loadScript(`${name}.wasm.js`);
    return WebAssembly.compile(Uint8Array.from(atob(self.consoleWasm.get(name)), (c) => c.charCodeAt(0)));
}

async function load(name) {
    try {
        const wasm = compiled(name);
        if (!self.consolePrograms.has(name)) await loadScript(`${name}.js`);
        const {create, manual: page} = self.consolePrograms.get(name);
        programs.set(name, {create, wasm: await wasm, page});
    } catch (error) {
        throw new Error(name, {cause: error});
    }
}

// The manual page of the program that runs, in the page's language.
function showManual() {
    manual.innerHTML = programs.get(current.name).page[words.language];
    manual.lang = words.language;
    // The page's address names the program: the manual's own anchors stay put.
    for (const anchor of manual.querySelectorAll('a.permalink')) anchor.removeAttribute('href');
}

function start(name) {
    const program = programs.get(name);
    // The terminal and the log speak the program's language; a screen
    // reader reads them so.
    const speaks = links.find((link) => link.dataset.program === name).dataset.speaks;
    box.lang = speaks;
    transcriptLog.lang = speaks;
    if (current !== null) {
        current.over = true;
        current.transcript.abandon();
    }
    // A clean screen and no scrollback, written in order after all that
    // went before. (terminal.reset() would do it at once, but xterm.js then
    // loses the viewport's position, and shows nothing, when it is called
    // again before the screen has been drawn after a long output.) A
    // terminal just made, which no run has written to, is clean.
    if (current !== null && terminal !== null) terminal.write('\x1b[0m\x1b[H\x1b[2J\x1b[3J');
    firstScreen.clear();
    if (columns === 0) columns = firstColumns();
    cursor = layout.lineFeed;
    transcriptLog.replaceChildren();
    const transcript = new Transcript(transcriptLog, layout, words);
    const run = new Run(name, output, layout, transcript, (key, values) => {
        if (current !== run) return;
        tell(key, values);
        // The manual page once the frame with the prompt is drawn: its
        // layout, the page's largest, would hold the prompt back on a slow
        // phone.
        if (!manualShown) {
            manualShown = true;
            afterFrame(() => {
                if (current === run && manual.lang === '') showManual();
            });
        }
        if (!endings.has(key)) return;
        ending = {key, values};
        showEnd();
    });
    let manualShown = false;
    current = run;
    ending = null;
    showEnd();
    manual.replaceChildren();
    manual.removeAttribute('lang');
    for (const link of links) link.setAttribute('aria-current', link.dataset.program === name ? 'page' : 'false');
    tell('running', {name});
    transcript.says('running', {name});
    program
        .create({
            console: run,
            // An instance that cannot be made (no memory for it, say) ends
            // the run: emscripten would wait for it for ever.
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(program.wasm, imports).then(
                    (instance) => receive(instance),
                    (error) => {
                        if (current === run) run.end('failedToStart', {name, error});
                    },
                );
                return {};
            },
        })
        .then((instance) => instance.ccall('main', 'number', [], [], {async: true}))
        .then(
            (status) => {
                if (current === run) run.end('ended', {name, status});
            },
            (error) => {
                if (current === run) run.end('failed', {name, error});
            },
        );
    // In sight, where the page is taller than the screen (a phone, a zoom):
    // the terminal draws nothing while it is out of sight.
    box.scrollIntoView({block: 'nearest'});
    if (terminal !== null) terminal.focus();
    // A run that writes nothing for a while has the terminal all the same.
    else setTimeout(terminalSoon, 1000);
}

// What is typed shows where it goes: once its echo is drawn, the view is
// at the bottom, as a terminal's view goes on a key (xterm.js's own goes
// there before the echo, and does not always follow a long one after a
// clear of the scrollback).
function typed(data) {
    if (current === null) return;
    if (terminal === null) {
        firstScreen.type(data);
        return;
    }
    current.type(data);
    terminal.write('', () => {
        terminal.scrollToBottom();
        cursorInSight();
    });
}

// The row being typed in sight, above the keys' bar: a soft keyboard that
// opens takes half a phone's screen, and the bar, which stays at its
// bottom, covers the terminal's last rows. Where the keyboard shrinks only
// the visual viewport and leaves the layout's as it was (iOS), the bar
// follows the visual viewport's bottom, above the keyboard.
const visual = window.visualViewport;
function cursorInSight() {
    if (terminal === null || document.activeElement !== input) return;
    const top = visual ? visual.offsetTop : 0;
    const bottom = Math.min(
        visual ? visual.offsetTop + visual.height : innerHeight,
        keysBar.getBoundingClientRect().top,
    );
    const screen = surface.getBoundingClientRect();
    const rowHeight = screen.height / terminal.rows;
    const buffer = terminal.buffer.active;
    const rowTop = screen.top + (buffer.baseY + buffer.cursorY - buffer.viewportY) * rowHeight;
    if (rowTop + rowHeight > bottom) window.scrollBy(0, rowTop + rowHeight - bottom);
    else if (rowTop < top) window.scrollBy(0, rowTop - top);
}
// The bar follows every move of the visual viewport; the page scrolls to
// the typed row only when the viewport shrinks (the keyboard opens), never
// against the person's own scrolling (Firefox tells a scroll of the page as
// one of the visual viewport too).
function followVisualViewport() {
    const covered = document.documentElement.clientHeight - (visual.offsetTop + visual.height);
    keysBar.style.bottom = covered > 0 ? `${covered}px` : '';
}
if (visual) {
    visual.addEventListener('resize', () => {
        followVisualViewport();
        cursorInSight();
    });
    visual.addEventListener('scroll', followVisualViewport);
} else {
    window.addEventListener('resize', cursorInSight);
}

// Tab goes to the program, as on a console; Esc then Tab leaves the
// terminal, so that the keyboard alone reaches the rest of the page.
let escaped = false;
function leaving(event) {
    if (event.type !== 'keydown') return true;
    if (event.key === 'Tab' && escaped) {
        escaped = false;
        return false;
    }
    escaped = event.key === 'Escape';
    return true;
}

// The keys that a soft keyboard lacks, and the session's. A press keeps the
// focus, and the soft keyboard, where it was: in the terminal, mostly.
for (const button of document.querySelectorAll('#keys button, #session button'))
    button.addEventListener('pointerdown', (event) => event.preventDefault());
for (const button of keys) {
    button.addEventListener('click', () => {
        if (current === null) return;
        const data = button.dataset.key === 'd' ? '\x04' : '\x03';
        // Before the terminal is made, after the keys typed before it.
        if (terminal === null) {
            firstScreen.type(data);
            return;
        }
        current.type(data);
        terminal.focus();
    });
}
again.addEventListener('click', () => {
    if (current !== null) choose(current.name);
});

// The session to keep, until the next program starts: copied, or saved as
// NAME.txt, in UTF-8.
function session() {
    return current === null ? null : current.transcript.text(current.shownLine());
}

function copied(text) {
    if (navigator.clipboard !== undefined) return navigator.clipboard.writeText(text);
    // Where the page is no secure context: the way before the Clipboard API.
    const area = document.createElement('textarea');
    area.value = text;
    document.body.append(area);
    area.select();
    const done = document.execCommand('copy');
    area.remove();
    return done ? Promise.resolve() : Promise.reject(new Error(words.say('refused')));
}

document.getElementById('copy').addEventListener('click', () => {
    const text = session();
    if (text === null) {
        tell('noSession');
        return;
    }
    copied(text).then(
        () => tell('copied', {name: current.name}),
        (error) => tell('notCopied', {error: error.message}),
    );
});

document.getElementById('save').addEventListener('click', () => {
    const text = session();
    if (text === null) {
        tell('noSession');
        return;
    }
    const file = document.createElement('a');
    file.href = URL.createObjectURL(new Blob([`${text}\n`], {type: 'text/plain;charset=utf-8'}));
    file.download = `${current.name}.txt`;
    file.click();
    // Kept a while: a browser may read it after the click has returned.
    setTimeout(() => URL.revokeObjectURL(file.href), 60_000);
    tell('saved', {name: current.name, file: file.download});
});

// Each program loaded once, when first wanted: its loading, by name.
const loading = new Map();
function loaded(name) {
    if (!loading.has(name)) loading.set(name, load(name));
    return loading.get(name);
}

// The terminal's script, once: already run where the page is a single file.
let terminalLoading = null;
function terminalLoaded() {
    if (terminalLoading === null) terminalLoading = self.Terminal ? Promise.resolve() : loadScript('xterm.js');
    return terminalLoading;
}

// The terminal's script ahead of need. Served, it is fetched, and run only
// when a program is first wanted: its running is the page's longest task,
// which a slow phone would spend in the middle of the reader's first taps.
// From the disk, where nothing is fetched ahead, loaded and run.
function terminalFetched() {
    if (self.Terminal || !servedFolder) return terminalLoaded();
    return new Promise((resolve, reject) => {
        const link = document.createElement('link');
        link.rel = 'preload';
        link.as = 'script';
        link.href = 'xterm.js';
        link.onload = resolve;
        link.onerror = () => reject(new FileNotLoaded('xterm.js'));
        document.head.append(link);
    });
}

// A program, and the terminal to run it in (made once the program has
// shown its first screen), as a failure names the program.
const readyToRun = (name) =>
    loaded(name).then(() =>
        terminalMade.catch((error) => {
            throw new Error(name, {cause: error});
        }),
    );

// The program chosen last starts once it is loaded, unless another was
// chosen meanwhile.
let wanted = null;
function choose(name) {
    wanted = name;
    loaded(name).then(
        () => {
            if (wanted !== name) return;
            wanted = null;
            start(name);
        },
        (error) => tell('notLoaded', {name: error.message, detail: error.cause}),
    );
}

// A link to #NAME starts that program; choosing the one that runs starts it
// afresh.
function startFromAddress() {
    const name = location.hash.slice(1);
    if (names.includes(name)) choose(name);
}
for (const link of links) {
    link.addEventListener('click', (event) => {
        if (location.hash === `#${link.dataset.program}`) {
            event.preventDefault();
            choose(link.dataset.program);
        }
    });
}
window.addEventListener('hashchange', startFromAddress);

// Served over http(s) from its folder (not as the single file, whose
// scripts are its own), the page is a web app to install, that works with
// no network after one visit. (A file: address can fetch neither.)
// Its manifest is in the page's language.
const manifestFile = (language) => (language === 'en' ? 'manifest.webmanifest' : `manifest.${language}.webmanifest`);
let manifestLink = null;
if (servedFolder) {
    manifestLink = document.createElement('link');
    manifestLink.rel = 'manifest';
    manifestLink.href = manifestFile(words.language);
    document.head.append(manifestLink);
}
// Its service worker fetches the whole release again, digests it and
// caches it (and the browser compiles each script it caches): once the
// page is ready, not beside its start, where on a slow phone it made every
// task of the start longer, and this visit needs none of it.
const cacheForOffline = () => {
    if (servedFolder && 'serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
};

// The program that the address names at once, with the terminal's script;
// then that script (terminalFetched) and the programs, one by one, each
// when the page is idle, in tasks of their own: no one step keeps a slow
// phone from answering for long. (Where no idle callback is, a moment
// after the last.)
const idle = () =>
    new Promise((resolve) =>
        self.requestIdleCallback ? requestIdleCallback(resolve, {timeout: 1000}) : setTimeout(resolve, 50),
    );
startFromAddress();
[terminalFetched, ...names.map((name) => () => loaded(name))]
    .reduce((before, step) => before.then(idle).then(step), wanted ? readyToRun(wanted) : Promise.resolve())
    .then(
        () => {
            if (current === null && wanted === null) tell('choose');
            document.body.dataset.ready = 'true';
            cacheForOffline();
        },
        (error) => {
            // The program that the address names meets the same failure,
            // and its choice has said it: a screen reader hears it once.
            const values = {name: error.message, detail: error.cause};
            if (statusLine.textContent !== words.say('notLoaded', values)) tell('notLoaded', values);
        },
    );

// Another language, at once: the program that runs goes on.
words.onSwitch((language) => {
    if (input !== null) {
        input.lang = language;
        input.setAttribute('aria-label', words.say('terminalInput'));
    }
    if (current !== null && manual.lang !== '') showManual();
    showEnd();
    if (manifestLink !== null) manifestLink.href = manifestFile(language);
    tell(told.key, told.values);
});

// What the page's test reads of it, and nothing else of its insides: the
// terminal's columns, its input, its surface and its rows as drawn (null
// until a program is first chosen and the terminal made), whether
// a row of the screen continues the one above, and what the run sent to
// its program.
self.pageUnderTest = {
    columns: () => terminal.cols,
    get input() {
        return input;
    },
    get surface() {
        return surface;
    },
    get rows() {
        return drawnRows;
    },
    wrapped(row) {
        const buffer = terminal.buffer.active;
        const line = buffer.getLine(buffer.viewportY + row);
        return line !== undefined && line.isWrapped;
    },
    sent: () => (current === null ? [] : current.sent),
};
