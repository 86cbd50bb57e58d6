// The page: choose a program, and it runs on the Screen as on a console in
// cooked mode. This entry makes the page's parts, each of one job, and
// hands each what it needs; they do not reach for one another. The
// terminal (xterm.js) is made when a program is first wanted, not before:
// its making is the heaviest step of the page's start, and a page opened to
// read or to choose does without it. The program that the address names is
// loaded at once, and the terminal's script once its prompt shows; then
// the terminal's script (where no program was named) and the other programs
// follow one by one in idle time, so that a slow phone shows the prompt
// asked for at once, and, once they are all loaded, every WebAssembly
// compiled (the page is ready), the page fetches nothing more (served, its
// service worker then caches the release for a visit with no network). A
// program chosen before that is loaded at once.
import {idle} from './frames.js';
import {cacheForOffline, offerManifest} from './install.js';
import {KeysBar} from './keys-bar.js';
import {screenLayout} from './layout.js';
import {ProgramNotLoaded, loaded, terminalFetched, terminalLoaded} from './loader.js';
import {addressedProgram, programLinks} from './opened.js';
import {Runner} from './runner.js';
import {Screen} from './screen.js';
import {openToTest} from './seam.js';
import {keepSessions} from './session.js';
import {Status} from './status.js';
import {keepInSight} from './viewport.js';
// Made by the assembly from Unicode's East Asian Width data (widths.mjs).
import {wideRanges} from './widths.js';

const words = self.pageWords; // language.js: the page's words, in the reader's language
const links = programLinks();
const keysElement = document.getElementById('keys');

// Where the terminal would have the focus: not in another control.
const focusIsFree = () => {
    const at = document.activeElement;
    return at === null || at === document.body || links.includes(at);
};

const layout = screenLayout(wideRanges);
const status = new Status(document.getElementById('status'), words);
const screen = new Screen({
    box: document.getElementById('terminal'),
    page: document.querySelector('main'),
    layout,
    words,
    terminalLoaded,
    focusIsFree,
});
const keysBar = new KeysBar(keysElement, words, {
    // Before the terminal is made, after the keys typed before it.
    onKey(data) {
        if (runner.current === null) return;
        screen.key(data);
        screen.focus();
    },
    onAgain() {
        if (runner.current !== null) runner.choose(runner.current.name);
    },
});
const runner = new Runner({
    screen,
    layout,
    words,
    status,
    keysBar,
    loaded,
    links,
    log: document.getElementById('transcript'),
    manual: document.getElementById('manual'),
});
const current = () => runner.current;

screen.onKey = (data) => {
    if (runner.current !== null) runner.current.type(data);
};
screen.onRelayout = () => {
    if (runner.current !== null) runner.current.relayout();
};
screen.onFailed = (error) => {
    if (runner.current === null) return;
    runner.current.stop();
    status.tell('notLoaded', {name: runner.current.name, detail: error});
};
screen.onTypedShown = keepInSight(keysElement, () => screen.typedRow());
keepSessions(document.getElementById('session'), words, status, current);

// A link to #NAME starts that program; choosing the one that runs starts it
// afresh.
function startFromAddress() {
    const name = addressedProgram();
    if (name !== null) runner.choose(name);
}
for (const link of links) {
    link.addEventListener('click', (event) => {
        if (location.hash === `#${link.dataset.program}`) {
            event.preventDefault();
            runner.choose(link.dataset.program);
        }
    });
}
window.addEventListener('hashchange', startFromAddress);

offerManifest(words);

// A program, and the terminal to run it in (made once the program has
// shown its first screen).
const readyToRun = (name) =>
    loaded(name).then(() =>
        screen.ready.catch((error) => {
            throw new ProgramNotLoaded(name, error);
        }),
    );

// The program that the address names at once, and its terminal once its
// prompt shows; then the terminal's script (terminalFetched, which has
// come where a program was named) and the programs, one by one, each
// when the page is idle, in tasks of their own: no one step keeps a slow
// phone from answering for long.
startFromAddress();
[terminalFetched, ...links.map((link) => () => loaded(link.dataset.program))]
    .reduce(
        (before, step) => before.then(idle).then(step),
        runner.wanted ? readyToRun(runner.wanted) : Promise.resolve(),
    )
    .then(
        () => {
            if (runner.current === null && runner.wanted === null) status.tell('choose');
            document.body.dataset.ready = 'true';
            cacheForOffline();
        },
        (error) => {
            // The program that the address names meets the same failure,
            // and its choice has said it: a screen reader hears it once.
            if (error instanceof ProgramNotLoaded)
                status.tellOnce('notLoaded', {name: error.program, detail: error.cause});
            else status.tellOnce('notLoaded', {name: error.file, detail: error});
        },
    );

// Another language, at once: the program that runs goes on.
words.onSwitch((language) => {
    screen.switchedTo(language);
    runner.switchedTo();
    keysBar.switchedTo();
    status.again();
});

// The page's test, between two checks of what the terminal does: no
// program chosen, the address without one, nothing in focus, the page at
// its top (seam.js says what stays).
openToTest(screen, current, () => {
    runner.reset();
    status.tell('choose');
    history.replaceState(null, '', location.pathname + location.search);
    document.activeElement?.blur();
    screen.toTop();
});
