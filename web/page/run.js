// The line discipline of one run of a program, as a console's in cooked
// mode: the line being typed, echoed and edited (Backspace, Ctrl-U), the
// lines typed ahead, and the read that waits for them; Ctrl-D hands over
// the line as it stands, or the end of input; Ctrl-C interrupts. Once
// another run starts, this one is abandoned: its program stays unwound
// where it waited, and goes with it. Its state is its own: the page asks,
// and tells it of a resize; it writes none of its fields.
//
// screen: what the run writes to, with write(text), eraseBackTo(point),
// cursor (the point where the cursor stands, as the layout gives it) and
// whenDrawn(callback); layout: screenLayout's functions; transcript: the
// session's Transcript; report(key, values): says that the program waits
// for input, or how the run ended, once the screen shows all that it wrote,
// in the page's words (words.js) of key, filled in with values. The
// transcript's log is given the turn, with that line last, at the same
// moment, but may hold it a while (transcript.js says why): what a person
// sees does not wait for it.

const isControl = (c) => c < ' ' || (c >= '\x7f' && c <= '\x9f');

export class Run {
    constructor(name, screen, layout, transcript, report) {
        this.name = name;
        this.screen = screen;
        this.layout = layout;
        this.transcript = transcript;
        this.report = report;
        this.line = ''; // typed, not yet sent
        this.joinable = false; // whether the line ends in something that a combining mark joins
        this.lineStart = screen.cursor; // where its echo begins
        this.queue = []; // sent, not yet read: Uint8Arrays, an empty one for end of input
        this.sent = []; // every text sent, in order
        this.waiting = null; // a read for which nothing was there: {capacity, deliver}
        this.over = false;
        this.lastPause = performance.now();
        this.encoder = new TextEncoder();
        this.decoder = new TextDecoder();
    }

    // From the terminal: what was typed or pasted. Text is echoed as it
    // comes, in one write, so that a long paste takes as long as its length.
    type(data) {
        if (this.over || data.startsWith('\x1b')) return; // arrows, function keys and the like do nothing here
        let echo = '';
        const echoed = () => {
            if (echo !== '') this.screen.write(echo);
            echo = '';
        };
        for (const c of data) {
            if (c === '\t' || !isControl(c)) {
                if (this.line === '') {
                    echoed();
                    this.lineStart = this.screen.cursor;
                }
                const next = this.layout.shownNext(c, this.joinable);
                echo += next.text;
                this.joinable = next.joinable;
                this.line += c;
                continue;
            }
            echoed();
            if (c === '\r' || c === '\n') {
                this.screen.write('\n');
                this.transcript.sent(`${this.shownLine()}\n`);
                this.send(`${this.line}\n`);
            } else if (c === '\x7f' || c === '\b') {
                this.edit(this.layout.withoutLast(this.line));
            } else if (c === '\x15') {
                // Ctrl-U
                this.edit('');
            } else if (c === '\x04') {
                // Ctrl-D: the line as it stands, or the end of input
                this.transcript.sent(this.shownLine());
                this.send(this.line);
            } else if (c === '\x03') {
                // Ctrl-C
                this.screen.write('^C');
                this.transcript.sent(`${this.shownLine()}^C`);
                this.end('interrupted', {name: this.name});
                return;
            }
        }
        echoed();
        this.answer();
    }

    // The line becomes line, a beginning of it, and the screen shows it so.
    edit(line) {
        if (this.line === '') return; // its start is not known yet, and nothing is to be erased
        const shown = this.layout.shownOf(line);
        this.screen.eraseBackTo(this.screen.advance(this.lineStart, shown.text));
        this.line = line;
        this.joinable = shown.joinable;
    }

    send(text) {
        this.queue.push(this.encoder.encode(text));
        this.sent.push(text);
        this.line = '';
        this.joinable = false;
    }

    // From the program (console_library.js). A line being typed moves to
    // after what the program wrote, as it stands.
    write(fd, bytes) {
        if (this.over) return;
        const typed = this.line;
        if (typed !== '') this.edit('');
        const text = this.decoder.decode(bytes, {stream: true});
        this.screen.write(text);
        this.transcript.wrote(text);
        this.lineStart = this.screen.cursor;
        const shown = this.layout.shownOf(typed);
        this.screen.write(shown.text);
        this.line = typed;
        this.joinable = shown.joinable;
    }

    // A read that finds nothing typed says so, once the prompt is drawn.
    read(capacity, deliver) {
        this.waiting = {capacity, deliver};
        this.answer();
        if (this.waiting === null) return;
        this.screen.whenDrawn(() => {
            if (this.over || this.waiting === null) return;
            this.transcript.endsTurn('waiting', {name: this.name});
            this.report('waiting', {name: this.name});
        });
    }

    // Gives the waiting read what it can take of the first line typed ahead.
    // A program that reads one line after another without ever waiting (a
    // long paste) pauses now and then, so that the page keeps drawing.
    answer() {
        if (this.over || this.waiting === null || this.queue.length === 0) return;
        const {capacity, deliver} = this.waiting;
        this.waiting = null;
        const bytes = this.queue[0].subarray(0, capacity);
        if (bytes.length === this.queue[0].length) this.queue.shift();
        else this.queue[0] = this.queue[0].subarray(bytes.length);
        if (performance.now() - this.lastPause < 50) {
            deliver(bytes);
            return;
        }
        setTimeout(() => {
            this.lastPause = performance.now();
            if (!this.over) deliver(bytes);
        });
    }

    // Once the terminal has shown all that the program wrote.
    end(key, values) {
        this.over = true;
        this.screen.whenDrawn(() => {
            this.transcript.endsTurn(key, values);
            this.report(key, values);
        });
    }

    // The line being typed, as the screen shows it.
    shownLine() {
        return this.layout.shownOf(this.line).text;
    }

    // The session to keep: the transcript's text, with the line being typed.
    session() {
        return this.transcript.text(this.shownLine());
    }

    // The screen was laid out again at other columns, from the start of the
    // cursor's line: the echo's start stands where that line now puts it.
    relayout() {
        this.lineStart = this.screen.advance(this.layout.lineFeed, this.lineStart.text);
    }

    // It can go no further (the terminal to type in could not be made):
    // nothing more is read or written.
    stop() {
        this.over = true;
    }

    // Another run has the screen and the log.
    abandon() {
        this.over = true;
        this.transcript.abandon();
    }
}
