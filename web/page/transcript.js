// The session as its lines, in the order that the screen shows them: what
// the program wrote, and each line that the person sent, as it was shown.
// It gives the text to keep (text()), and in the page it is a log that a
// screen reader reads (element, or null): each line of the program's is
// added as soon as it is complete, and the line that it leaves unfinished
// (a prompt) once the program waits for input, so each is announced once,
// in order; what the person sent joins its line marked as not to be
// announced, since the reader spoke it as it was typed. Every line stays,
// to be read again with the reader's keys. A classic script, which a file:
// page can load.
/* exported Transcript */
/* global module -- Node's, where transcript.test.mjs loads this */
'use strict';

class Transcript {
    // layout: screenLayout's functions, for the widths of what is kept.
    constructor(element, layout) {
        this.element = element;
        this.layout = layout;
        this.kept = ''; // all written and sent, in order
        this.unsaid = ''; // what the program wrote that is not yet in the log
        this.row = null; // the log's unfinished line
    }

    // From the program: its lines are added as each is complete.
    wrote(text) {
        this.kept += text;
        this.unsaid += text;
        const end = this.unsaid.lastIndexOf('\n');
        if (end >= 0) {
            this.add(this.unsaid.slice(0, end + 1), true);
            this.unsaid = this.unsaid.slice(end + 1);
        }
    }

    // The program waits for input, or has ended: what it left unfinished
    // is added.
    waits() {
        if (this.unsaid !== '') this.add(this.unsaid, true);
        this.unsaid = '';
    }

    // From the person: a line sent, as the screen showed it.
    sent(text) {
        this.waits();
        this.kept += text;
        this.add(text, false);
    }

    // Adds text to the log, line by line: said, or marked as not to be
    // said. A line feed ends the log's line, an empty one too. A new line
    // enters the log whole, in the log's language, so that a screen reader
    // hears one change for it, not an empty line and then its text.
    add(text, said) {
        if (this.element === null) return;
        text.split('\n').forEach((line, i) => {
            if (i > 0) {
                if (this.row === null) this.element.append(this.newRow());
                this.row = null;
            }
            if (line === '') return;
            let part = line;
            if (!said) {
                part = document.createElement('span');
                part.setAttribute('aria-live', 'off');
                part.textContent = line;
            }
            if (this.row !== null) {
                this.row.append(part);
                return;
            }
            this.row = this.newRow();
            this.row.append(part);
            this.element.append(this.row);
        });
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
