// The page: choose a program, and it runs in the terminal as on a console
// in cooked mode. Every program, its WebAssembly compiled, and its manual
// page are loaded at the start, so that nothing is fetched afterwards.
// The programs are those that the page's navigation names.
const links = Array.from(document.querySelectorAll('nav a'));
const names = links.map((link) => link.dataset.program);
const encoder = new TextEncoder();
const statusLine = document.getElementById('status');
const manual = document.getElementById('manual');

const terminal = new window.Terminal({
    convertEol: true, // a program's line feed starts a new line, as a console's driver does
    cursorBlink: true,
    rows: 24,
    cols: 80,
    fontFamily: 'monospace',
});
terminal.open(document.getElementById('terminal'));

// A run of one program: the line that is being typed, the lines typed
// ahead, and the read that waits for them. Once another run starts, this
// one is abandoned: its program stays unwound where it waited, and goes
// with it.
class Run {
    constructor(name) {
        this.name = name;
        this.line = ''; // typed, not yet sent
        this.queue = []; // sent, not yet read: Uint8Arrays, an empty one for end of input
        this.waiting = null; // a read for which nothing was there: {capacity, deliver}
        this.over = false;
        this.lastPause = performance.now();
    }

    // From the terminal: what was typed or pasted.
    type(data) {
        if (this.over || data.startsWith('\x1b'))
            return; // arrows, function keys and the like do nothing here
        for (const c of data) {
            if (c === '\r' || c === '\n') {
                terminal.write('\r\n');
                this.send(this.line + '\n');
            } else if (c === '\x7f' || c === '\b') {
                if (this.line !== '') {
                    this.line = Array.from(this.line).slice(0, -1).join('');
                    terminal.write('\b \b');
                }
            } else if (c === '\x15') { // Ctrl-U
                terminal.write('\b \b'.repeat(Array.from(this.line).length));
                this.line = '';
            } else if (c === '\x04') { // Ctrl-D: the line as it stands, or the end of input
                this.send(this.line);
            } else if (c >= ' ' || c === '\t') {
                this.line += c;
                terminal.write(c);
            }
        }
        this.answer();
    }

    send(text) {
        this.queue.push(encoder.encode(text));
        this.line = '';
    }

    // From the program (console_library.js).
    write(fd, bytes) {
        if (!this.over)
            terminal.write(bytes);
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

const programs = new Map(); // name: {create, wasm, page}
let current = null;

async function load(name) {
    const [module, wasm, page] = await Promise.all([
        import(`./${name}.js`),
        fetch(`${name}.wasm`).then((response) => response.arrayBuffer()).then(WebAssembly.compile),
        fetch(`${name}.html`).then((response) => response.text()),
    ]);
    programs.set(name, {create: module.default, wasm, page});
}

function start(name) {
    const program = programs.get(name);
    if (current !== null)
        current.over = true;
    const run = new Run(name);
    current = run;
    // A clean screen and no scrollback, written in order after all that
    // went before. (terminal.reset() would do it at once, but xterm.js then
    // loses the viewport's position, and shows nothing, when it is called
    // again before the screen has been drawn after a long output.)
    terminal.write('\x1b[0m\x1b[H\x1b[2J\x1b[3J');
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

Promise.all(names.map(load)).then(
    () => {
        statusLine.textContent = 'Choose a program.';
        document.body.dataset.ready = 'true';
        startFromAddress();
    },
    (error) => {
        statusLine.textContent = `The programs could not be loaded: ${error}`;
    });
