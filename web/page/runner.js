// The runner: the program chosen last runs, once it is loaded, on the
// Screen, in the language that it speaks, with its manual page beside it;
// choosing the one that runs starts it afresh. Each run is a Run (run.js)
// with a Transcript (transcript.js) of its own; the one that had the screen
// before is abandoned.
import {afterFrame} from './frames.js';
import {Run} from './run.js';
import {Transcript} from './transcript.js';

const endings = new Set(['ended', 'interrupted', 'failedToStart', 'failed']);

export class Runner {
    // screen: the Screen; layout: screenLayout's functions; words: the
    // page's; status: the status line; keysBar: the KeysBar; loaded(name):
    // the program loaded (loader.js); links: the navigation's links; log:
    // the transcript's element; manual: the manual page's.
    constructor({screen, layout, words, status, keysBar, loaded, links, log, manual}) {
        Object.assign(this, {screen, layout, words, status, keysBar, loaded, links, log, manual});
        this.current = null; // the Run of the program chosen last
        this.program = null; // and that program, loaded
        this.wanted = null; // the program chosen last, while it loads
    }

    // The program chosen last starts once it is loaded, unless another was
    // chosen meanwhile.
    choose(name) {
        this.wanted = name;
        this.loaded(name).then(
            (program) => {
                if (this.wanted !== name) return;
                this.wanted = null;
                this.start(name, program);
            },
            (error) => this.status.tell('notLoaded', {name: error.program, detail: error.cause}),
        );
    }

    // The manual page of the program that runs, in the page's language.
    showManual(program) {
        this.manual.innerHTML = program.manual[this.words.language];
        this.manual.lang = this.words.language;
        // The page's address names the program: the manual's own anchors stay put.
        for (const anchor of this.manual.querySelectorAll('a.permalink')) anchor.removeAttribute('href');
    }

    start(name, program) {
        const {screen, words, status, manual} = this;
        // The terminal and the log speak the program's language; a screen
        // reader reads them so.
        const speaks = this.links.find((link) => link.dataset.program === name).dataset.speaks;
        screen.speaks(speaks);
        this.log.lang = speaks;
        if (this.current !== null) this.current.abandon();
        screen.clear();
        this.log.replaceChildren();
        const transcript = new Transcript(this.log, this.layout, words);
        let manualShown = false;
        const run = new Run(name, screen, this.layout, transcript, (key, values) => {
            if (this.current !== run) return;
            status.tell(key, values);
            // The manual page once the frame with the prompt is drawn: its
            // layout, the page's largest, would hold the prompt back on a slow
            // phone.
            if (!manualShown) {
                manualShown = true;
                afterFrame(() => {
                    if (this.current === run && manual.lang === '') this.showManual(program);
                });
            }
            if (endings.has(key)) this.keysBar.show({key, values});
        });
        this.current = run;
        this.program = program;
        this.keysBar.show(null);
        manual.replaceChildren();
        manual.removeAttribute('lang');
        for (const link of this.links)
            link.setAttribute('aria-current', link.dataset.program === name ? 'page' : 'false');
        status.tell('running', {name});
        transcript.says('running', {name});
        program
            .create({
                console: run,
                // An instance that cannot be made (no memory for it, say) ends
                // the run: emscripten would wait for it for ever.
                instantiateWasm: (imports, receive) => {
                    WebAssembly.instantiate(program.wasm, imports).then(
                        (instance) => receive(instance),
                        (error) => {
                            if (this.current === run) run.end('failedToStart', {name, error});
                        },
                    );
                    return {};
                },
            })
            .then((instance) => instance.ccall('main', 'number', [], [], {async: true}))
            .then(
                (status) => {
                    if (this.current === run) run.end('ended', {name, status});
                },
                (error) => {
                    if (this.current === run) run.end('failed', {name, error});
                },
            );
        screen.started();
    }

    // Back to no program chosen, as the page opened (its test's reset,
    // seam.js): the run abandoned, the screen, the log and the manual page
    // emptied, no link current, the keys in the keys' bar.
    reset() {
        if (this.current !== null) this.current.abandon();
        this.current = null;
        this.program = null;
        this.wanted = null;
        this.screen.clear();
        this.log.replaceChildren();
        this.manual.replaceChildren();
        this.manual.removeAttribute('lang');
        for (const link of this.links) link.removeAttribute('aria-current');
        this.keysBar.show(null);
    }

    // Another language: the manual page of the program that runs in it.
    switchedTo() {
        if (this.current !== null && this.manual.lang !== '') this.showManual(this.program);
    }
}
