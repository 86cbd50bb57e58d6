// The session as its lines, in the order that the screen shows them: what
// the program wrote, and each line that the person sent, as it was shown.
// It gives the text to keep (text()), and in the page it is a log that a
// screen reader reads (element, or null), one row a turn: the line that the
// person sent, with all that the program wrote after it up to where it
// waits again (its answer and its next prompt), or ends, each line its own
// line in the row. Every row stays, to be read again with the reader's keys.
//
// Why a row a turn, added whole, and so late: Orca (with Firefox) speaks a
// row added to the log as one utterance, but of two rows added to it before
// it has taken the first, it speaks only the later; the line sent, put in
// the prompt's row, was heard after the answer; a live region beside the
// log that changes in the same moment may be heard first. So what the
// page says of the run (whenSaid) waits a while after the row. And while
// Orca takes in a page just loaded, a second or so after the page's load
// event, the flood of events from it makes Orca drop what live regions
// said in the meantime: the first row waits until the page has been loaded
// for a while (what came by then, one row). A classic script, which a
// file: page can load.
/* exported Transcript */
/* global module -- Node's, where transcript.test.mjs loads this */
'use strict';

// How long the status waits after a row, for the reader to have taken it.
const rowHeard = 500;
// How long after the page's load the log starts to speak: twice the
// longest that Orca was seen to take, on a busy machine.
const pageTaken = 3000;

// callback, once the page has been loaded for pageTaken ms.
function whenPageTaken(callback) {
    const loaded = () => {
        const [navigation] = performance.getEntriesByType('navigation');
        const at =
            navigation !== undefined && navigation.loadEventEnd > 0 ? navigation.loadEventEnd : performance.now();
        setTimeout(callback, Math.max(0, at + pageTaken - performance.now()));
    };
    if (document.readyState === 'complete') loaded();
    else window.addEventListener('load', loaded, {once: true});
}

// Whether the page has been loaded for pageTaken ms (a load event that has
// not ended yet, not).
function pageIsTaken() {
    const [navigation] = performance.getEntriesByType('navigation');
    if (document.readyState !== 'complete') return false;
    if (navigation === undefined) return true;
    return navigation.loadEventEnd > 0 && performance.now() - navigation.loadEventEnd >= pageTaken;
}

class Transcript {
    // layout: screenLayout's functions, for the widths of what is kept.
    constructor(element, layout) {
        this.element = element;
        this.layout = layout;
        this.kept = ''; // all written and sent, in order
        this.turn = ''; // what the log is yet to gain: the line sent, and what the program wrote since
        this.coming = []; // the turns' texts, waiting for the page to be taken
        this.afterwards = []; // what waits for the log
        this.settling = false; // whether a row was added a moment ago, or rows wait
        this.onTaken = []; // what is to be said before the first row
        this.abandoned = false;
        this.taken = element === null || pageIsTaken();
        if (!this.taken)
            whenPageTaken(() => {
                // What is said first, a while before the row: Firefox may
                // tell of a row before a text that changed with it.
                for (const callback of this.onTaken) callback();
                setTimeout(
                    () => {
                        this.taken = true;
                        this.flush();
                    },
                    this.onTaken.length > 0 ? rowHeard : 0,
                );
            });
    }

    // From the program.
    wrote(text) {
        this.kept += text;
        this.turn += text;
    }

    // The program waits for input, or has ended: the turn enters the log.
    waits() {
        if (this.turn === '') return;
        const text = this.turn;
        this.turn = '';
        if (this.element === null) return;
        this.coming.push(text.replace(/\n$/, ''));
        this.settling = true;
        this.flush();
    }

    // From the person: a line sent, as the screen showed it.
    sent(text) {
        this.waits();
        this.kept += text;
        this.turn += text;
    }

    // callback, once the log holds all that it was given and a reader has
    // had time to take it, so that what the page says of the run is heard
    // after it.
    whenSaid(callback) {
        if (this.settling) this.afterwards.push(callback);
        else callback();
    }

    // callback, once the page is taken, before the log's first row; not
    // where it was taken already.
    onceTaken(callback) {
        if (!this.taken) this.onTaken.push(callback);
    }

    // Another run has the log: nothing more of this one enters it.
    abandon() {
        this.abandoned = true;
        this.coming = [];
        this.afterwards = [];
        clearTimeout(this.heard);
    }

    // What came, as one row (two rows at once, Orca would hear only the
    // later); a while after, what waits for it.
    flush() {
        if (this.abandoned || !this.taken || this.coming.length === 0) return;
        const row = this.newRow(this.coming.join('\n'));
        this.coming = [];
        this.element.append(row);
        clearTimeout(this.heard);
        this.heard = setTimeout(() => {
            this.settling = false;
            const afterwards = this.afterwards;
            this.afterwards = [];
            for (const callback of afterwards) callback();
        }, rowHeard);
    }

    // A row of the log: each line of text, a line break between lines (a
    // reader hears them as lines, and a blank line as nothing).
    newRow(text) {
        const row = document.createElement('div');
        if (this.element.lang !== '') row.lang = this.element.lang;
        text.split('\n').forEach((line, i) => {
            if (i > 0) row.append(document.createElement('br'));
            if (line !== '') row.append(line);
        });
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
