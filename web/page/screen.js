// The Screen: what a run writes to and takes keys from, with two kinds
// behind it: the plain first screen (first-screen.js), and the terminal
// (terminal.js), which takes over once the frame that shows the first
// screen is drawn. Here alone is it known which of the two shows. What the
// page writes is laid out as the terminal draws it (layout.js), so that
// the line editor always knows where each character stands; and every key
// typed, wherever it comes from, reaches the run by one route (onKey).
import {FirstScreen} from './first-screen.js';
import {afterFrame} from './frames.js';
import {keyData} from './keys.js';
import {makeTerminal} from './terminal.js';

export class Screen {
    // box: the terminal's room; page: the element whose width the columns
    // follow; layout: screenLayout's functions; words: the page's;
    // terminalLoaded(): the terminal's script run; focusIsFree(): whether
    // the focus is where the terminal would have it (nowhere else).
    constructor({box, page, layout, words, terminalLoaded, focusIsFree}) {
        this.box = box;
        this.page = page;
        this.layout = layout;
        this.words = words;
        this.focusIsFree = focusIsFree;
        this.first = new FirstScreen(box);
        // Whether the whole room is in sight, as the browser last found it
        // after a frame: what started() would otherwise ask by laying out
        // the page at once, in the middle of a run's start, only to lay it
        // out again for the frame that shows the prompt. The observer sees
        // the layout's viewport; where the visual viewport shows less of it
        // (a pinch's zoom, a soft keyboard that shrinks only the visual
        // viewport, as on iOS), the room is not taken to be in sight.
        this.inSight = false;
        new IntersectionObserver(
            (entries) => {
                this.inSight = entries[entries.length - 1].intersectionRatio >= 0.999;
            },
            {threshold: [0, 1]},
        ).observe(box);
        this.visualWhole = true;
        const visual = self.visualViewport;
        visual?.addEventListener('resize', () => {
            this.visualWhole = visual.scale === 1 && visual.height >= document.documentElement.clientHeight - 1;
        });
        this.made = null; // the terminal and its elements, once made (terminal.js)
        this.inUse = false; // whether a run has started
        // columns: the columns that what is written now meets: the
        // terminal's, or those of a resize that waits behind what was
        // written before it (fit); cursor: where what was written leaves it.
        this.columns = 0;
        this.cursor = layout.lineFeed;
        // What the page hands each key typed, tells of the screen laid out
        // again, of a terminal that could not be made, and of a key's echo
        // drawn.
        this.onKey = () => {};
        this.onRelayout = () => {};
        this.onFailed = () => {};
        this.onTypedShown = () => {};
        // The terminal, once the frame that shows the first screen is
        // drawn: its script run, then, in a task of its own, made (each a
        // long task on a slow phone, which a tap would wait for, but not
        // for both).
        this.wanted = false;
        this.ready = new Promise((resolve) => {
            this.makeNow = resolve;
        })
            .then(terminalLoaded)
            .then(() => new Promise((resolve) => setTimeout(resolve)))
            .then(() => {
                if (this.made === null) this.make();
            });
        // Keys typed while the first screen shows, where the terminal
        // would have the focus.
        document.addEventListener(
            'keydown',
            (event) => {
                if (this.made !== null || !this.inUse || !focusIsFree()) return;
                const data = keyData(event);
                if (data === null) return;
                event.preventDefault();
                this.key(data);
            },
            true,
        );
        // The columns follow the page's width.
        window.addEventListener('resize', () => this.fit());
    }

    // As many columns as the page's width holds, at most 80, and at least
    // the terminal's least, 2, however large the reader's text; a line
    // longer than that wraps.
    columnsThatFit(cellWidth) {
        return Math.max(2, Math.min(80, Math.floor(this.page.clientWidth / cellWidth)));
    }

    // The terminal's font, at the size of the room that the page keeps for
    // it (style.css), which follows the reader's text size; and as many
    // columns as fit, measured as the terminal measures its font, so that it
    // opens at its size and has nothing to draw again.
    fontSize() {
        return parseFloat(getComputedStyle(this.box).fontSize);
    }

    firstColumns() {
        const measure = document.createElement('canvas').getContext('2d');
        measure.font = `${this.fontSize()}px monospace`;
        return this.columnsThatFit(measure.measureText('W').width);
    }

    // A run starts: a clean screen and no scrollback, written in order after
    // all that went before. (terminal.reset() would do it at once, but
    // xterm.js then loses the viewport's position, and shows nothing, when
    // it is called again before the screen has been drawn after a long
    // output.) A terminal is made only once a run has written, so one that
    // is there is not clean.
    clear() {
        if (this.made !== null) this.made.terminal.write('\x1b[0m\x1b[H\x1b[2J\x1b[3J');
        this.first.clear();
        if (this.columns === 0) this.columns = this.firstColumns();
        this.cursor = this.layout.lineFeed;
        this.inUse = true;
    }

    // Where the cursor stands after text written at a point of the screen.
    advance(at, text) {
        return this.layout.advance(at, text, this.columns);
    }

    write(text) {
        if (this.made === null) {
            this.first.write(text);
            this.soon();
        } else {
            this.made.terminal.write(text);
        }
        this.cursor = this.advance(this.cursor, text);
    }

    // Back to an earlier point of the cursor's line, all after it erased.
    // (The first screen shows no line being edited: it shows the keys.)
    eraseBackTo(at) {
        const erase = this.layout.eraseBack(this.cursor, at, this.columns);
        if (this.made !== null) this.made.terminal.write(erase);
        this.cursor = at;
    }

    // callback, once all that was written is drawn.
    whenDrawn(callback) {
        if (this.made === null) setTimeout(callback);
        else this.made.terminal.write('', callback);
    }

    // The one route of a key typed, from the keyboard or the keys' bar, to
    // the run: while the first screen shows, it waits there, shown as
    // typed, and reaches the run, in order, once the terminal is made.
    key(data) {
        if (this.made === null) this.first.type(data);
        else this.onKey(data);
    }

    // A key that the terminal took. What is typed shows where it goes:
    // once its echo is drawn, the view is at the bottom, as a terminal's
    // view goes on a key (xterm.js's own goes there before the echo, and
    // does not always follow a long one after a clear of the scrollback).
    typed(data) {
        this.key(data);
        const {terminal} = this.made;
        terminal.write('', () => {
            terminal.scrollToBottom();
            this.onTypedShown();
        });
    }

    // The terminal has the focus, once it is made.
    focus() {
        if (this.made !== null) this.made.terminal.focus();
    }

    // A run has started: the terminal has the focus, or, not made yet, is
    // made all the same after a while (a run that writes nothing for a
    // while); and in sight, where the page is taller than the screen (a
    // phone, a zoom) and it is not: the terminal draws nothing while it is
    // out of sight.
    started() {
        if (!this.inSight || !this.visualWhole) this.box.scrollIntoView({block: 'nearest'});
        if (this.made !== null) this.focus();
        else setTimeout(() => this.soon(), 1000);
    }

    // The page back at its top (its test's reset): whether the room is in
    // sight is known again once the browser next says so.
    toTop() {
        scrollTo(0, 0);
        this.inSight = false;
    }

    // The terminal made as soon as a frame is drawn.
    soon() {
        if (this.wanted) return;
        this.wanted = true;
        afterFrame(this.makeNow);
        // Without it, the run waits for keys that cannot come.
        this.ready.catch((error) => this.onFailed(error));
    }

    // The terminal, in the room that the page keeps for it, at the columns
    // that the first screen was laid out for, showing what the first screen
    // showed; then the keys typed meanwhile.
    make() {
        this.made = makeTerminal({
            box: this.box,
            cols: this.columns,
            fontSize: this.fontSize(),
            width: this.layout.width,
            words: this.words,
        });
        const {terminal} = this.made;
        terminal.onData((data) => this.typed(data));
        terminal.attachCustomKeyEventHandler(leaving);
        const first = this.first.handOver();
        // What the first screen shows, under it until the terminal has drawn it.
        if (first.text !== '') terminal.write(first.text);
        if (first.shown !== null) {
            const drawn = terminal.onRender(() => {
                drawn.dispose();
                first.shown.remove();
            });
        }
        this.fit();
        // The focus where the run took it, unless the person has moved it.
        if (this.inUse && this.focusIsFree()) terminal.focus();
        for (const data of first.keys) this.typed(data);
    }

    // On a resize, the terminal rewraps every line but the one with its
    // cursor, which it leaves to the program to draw again, as a shell does:
    // the page draws it again from its start. The resize waits until all
    // that was written before it is drawn, so that each write meets the
    // columns that it was laid out for.
    fit() {
        if (this.made === null) return;
        const {terminal, surface} = this.made;
        const cellWidth = surface.getBoundingClientRect().width / terminal.cols;
        const cols = this.columnsThatFit(cellWidth);
        if (!(cols > 0) || cols === this.columns) return;
        const line = this.cursor.text;
        const up = this.advance(this.layout.lineFeed, line).row;
        this.columns = cols;
        terminal.write('', () => terminal.resize(cols, terminal.rows));
        terminal.write(`${up > 0 ? `\x1b[${up}A` : ''}\r\x1b[J`);
        this.cursor = this.layout.lineFeed;
        this.write(line);
        this.onRelayout();
    }

    // Where the row being typed stands, while the terminal has the focus:
    // its top and height on the screen; else null.
    typedRow() {
        if (this.made === null || document.activeElement !== this.made.input) return null;
        const {terminal, surface} = this.made;
        const screen = surface.getBoundingClientRect();
        const height = screen.height / terminal.rows;
        const buffer = terminal.buffer.active;
        return {top: screen.top + (buffer.baseY + buffer.cursorY - buffer.viewportY) * height, height};
    }

    // The language of what the run shows, as a screen reader reads it.
    speaks(language) {
        this.box.lang = language;
    }

    // Another language for the page: the input's label in it.
    switchedTo(language) {
        if (this.made === null) return;
        this.made.input.lang = language;
        this.made.input.setAttribute('aria-label', this.words.say('terminalInput'));
    }

    // What the page's test reads: the terminal's columns, its input, its
    // surface and its rows as drawn (null until it is made), and whether a
    // row of the screen continues the one above.
    get terminalColumns() {
        return this.made.terminal.cols;
    }

    part(name) {
        return this.made === null ? null : this.made[name];
    }

    wrapped(row) {
        const buffer = this.made.terminal.buffer.active;
        const line = buffer.getLine(buffer.viewportY + row);
        return line !== undefined && line.isWrapped;
    }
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
