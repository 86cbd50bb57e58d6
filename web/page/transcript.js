// The session as its lines, in the order that the screen shows them: what
// the program wrote, and each line that the person sent, as it was shown.
// It gives the text to keep (text()), and in the page it is a log that a
// screen reader reads (element, or null): each line of the program's is
// added as soon as it is complete, and the line that it leaves unfinished
// (a prompt) once the program waits for input; what the person sent joins
// its line once sent. Each is announced once, in order, then what the page
// says of the run (whenSaid). Every line stays, to be read again with the
// reader's keys. asks (or null): an element that holds the program's first
// prompt until the person answers it, which the terminal's input names as
// its description, so that a reader who reaches the page after the program
// wrote it (a page that loads quickly) hears it there. (Orca speaks a
// focused input's description again whenever it changes: the later
// prompts are not put there, to be heard once, from the log.) A classic script, which a file: page
// can load.
//
// The lines enter the log one a frame, each whole, in its row: Orca (with
// Firefox) hears the text that the log gains in one frame as one run of
// text, with no break between its lines, and a live region beside the log
// that changes in the same frame may be heard first; what the page says of
// the run waits for the frame after the last line.
/* exported Transcript */
/* global module -- Node's, where transcript.test.mjs loads this */
'use strict';

// callback, at the next frame that the page draws; where no frame is drawn
// (a page hidden), in a while all the same.
function nextFrame(callback) {
    let done = false;
    const once = () => {
        if (done) return;
        done = true;
        callback();
    };
    requestAnimationFrame(once);
    setTimeout(once, 250);
}

class Transcript {
    // layout: screenLayout's functions, for the widths of what is kept.
    constructor(element, layout, asks = null) {
        this.element = element;
        this.layout = layout;
        this.asks = asks;
        this.kept = ''; // all written and sent, in order
        this.unsaid = ''; // what the program wrote that is not yet in the log
        this.row = null; // the log's unfinished line
        this.coming = []; // {row, text, added}: what the log is to gain, in order
        this.afterwards = []; // what waits for it
        this.adding = false; // whether the log is gaining it, a frame at a time
        this.answered = false; // whether the person has sent a line
    }

    // From the program: its lines are added as each is complete.
    wrote(text) {
        this.kept += text;
        this.unsaid += text;
        const end = this.unsaid.lastIndexOf('\n');
        if (end >= 0) {
            this.add(this.unsaid.slice(0, end + 1));
            this.unsaid = this.unsaid.slice(end + 1);
        }
    }

    // The program waits for input, or has ended: what it left unfinished
    // is added, and is what it asks.
    waits() {
        if (this.unsaid !== '') {
            this.add(this.unsaid);
            if (this.asks !== null && !this.answered) this.asks.textContent = this.unsaid.trim();
        }
        this.unsaid = '';
    }

    // From the person: a line sent, as the screen showed it.
    sent(text) {
        this.waits();
        if (this.asks !== null && !this.answered) this.asks.textContent = '';
        this.answered = true;
        this.kept += text;
        this.add(text);
    }

    // callback, once the log holds all that it was given, so that what the
    // page says of the run is heard after it.
    whenSaid(callback) {
        if (this.adding) this.afterwards.push(callback);
        else callback();
    }

    // Adds text to the log, line by line. A line feed ends the log's line,
    // an empty one too (a row with no text, which a reader skips).
    add(text) {
        if (this.element === null) return;
        text.split('\n').forEach((line, i) => {
            if (i > 0) {
                if (this.row === null) this.coming.push({row: this.newRow(), text: '', added: false});
                this.row = null;
            }
            if (line === '') return;
            const added = this.row !== null;
            if (!added) this.row = this.newRow();
            this.coming.push({row: this.row, text: line, added});
        });
        if (!this.adding && this.coming.length > 0) {
            this.adding = true;
            nextFrame(() => this.addLine());
        }
    }

    // One line of what is coming, the empty rows before it too, a new line
    // whole; once all is in, a frame later, what waits for it.
    addLine() {
        if (this.coming.length === 0) {
            this.adding = false;
            const afterwards = this.afterwards;
            this.afterwards = [];
            for (const callback of afterwards) callback();
            return;
        }
        for (;;) {
            const {row, text, added} = this.coming.shift();
            row.append(text);
            if (!added) this.element.append(row);
            if (text !== '' || this.coming.length === 0) break;
        }
        nextFrame(() => this.addLine());
    }

    newRow() {
        const row = document.createElement('div');
        if (this.element.lang !== '') row.lang = this.element.lang;
        return row;
    }

    // The session as text to keep: one line per line, as a terminal shows
    // it (Tabs as the blanks they take, no blanks at the ends of lines),
    // with pending (the line being typed, as shown) at its end.
    text(pending = '') {
        return `${this.kept}${pending}`
            .split('\n')
            .map((line) => this.layout.withoutTabs(line).trimEnd())
            .join('\n')
            .replace(/\n+$/, '');
    }
}

if (typeof module === 'object') module.exports = Transcript;
