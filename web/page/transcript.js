// The session as its lines, in the order that the screen shows them: what
// the program wrote, and each line that the person sent, as it was shown.
// It gives the text to keep (text()), and in the page it is a log that a
// screen reader reads (element, or null), one row a turn: the line that the
// person sent, with all that the program wrote after it up to where it
// waits again (its answer and its next prompt), or ends, each line its own
// line in the row, and last what the page says of the run then (that the
// program waits for input, or how it ended; the first row opens with its
// start). Every row stays, to be read again with the reader's keys.
//
// Why a row a turn, added whole, with the run's status in it: Orca (with
// Firefox) speaks a row added to the log as one utterance, but of two rows
// added to it before it has taken the first, it speaks only the later; the
// line sent, put in the prompt's row, was heard after the answer; and a
// live region beside the log (the status line) is taken in its own turn,
// seconds later on a busy machine, before or after the row, or not at all
// where it changed again meanwhile. In one utterance the order is the
// page's. And while Orca takes in a page just loaded, a second or so after
// the page's load event, the flood of events from it makes Orca drop what
// live regions said in the meantime: the first row waits until the page
// has been loaded for a while (what came by then, one row).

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

export class Transcript {
    // layout: screenLayout's functions, for the widths of what is kept;
    // words: the page's (words.js), for what it says of the run, or null
    // where there is no log.
    constructor(element, layout, words = null) {
        this.element = element;
        this.layout = layout;
        this.words = words;
        this.kept = ''; // all written and sent, in order
        this.turn = []; // what the log is yet to gain: {text}, written and sent, or {key, values}, said
        this.coming = []; // the rows' parts, waiting for the page to be taken
        this.abandoned = false;
        this.taken = element === null || pageIsTaken();
        if (!this.taken)
            whenPageTaken(() => {
                this.taken = true;
                this.flush();
            });
    }

    // From the program.
    wrote(text) {
        this.kept += text;
        this.add(text);
    }

    // From the person: a line sent, as the screen showed it.
    sent(text) {
        this.kept += text;
        this.add(text);
    }

    add(text) {
        const last = this.turn[this.turn.length - 1];
        if (last !== undefined && last.text !== undefined) last.text += text;
        else this.turn.push({text});
    }

    // What the page says of the run, in its words of key filled in with
    // values: a line of the log, not of the session kept. Said as the run
    // starts, it opens the first row.
    says(key, values) {
        this.turn.push({key, values});
    }

    // The program waits for input, or has ended, as the page says (key,
    // values): the turn, that line last, enters the log.
    endsTurn(key, values) {
        this.says(key, values);
        const parts = this.turn;
        this.turn = [];
        if (this.element === null) return;
        this.coming.push(...parts);
        this.flush();
    }

    // Another run has the log: nothing more of this one enters it.
    abandon() {
        this.abandoned = true;
        this.coming = [];
    }

    // What came, as one row (two rows at once, Orca would hear only the
    // later).
    flush() {
        if (this.abandoned || !this.taken || this.coming.length === 0) return;
        this.element.append(this.newRow(this.coming));
        this.coming = [];
    }

    // A row of the log: each line of what was written and sent (the last
    // line break of each piece, before what the page says, is the line's
    // end), and each line that the page says, in the page's language; a
    // line break between lines (a reader hears them as lines, and a blank
    // line as nothing).
    newRow(parts) {
        const row = document.createElement('div');
        if (this.element.lang !== '') row.lang = this.element.lang;
        const lines = parts.flatMap((part) =>
            part.text !== undefined
                ? part.text.replace(/\n$/, '').split('\n')
                : [
                      Object.assign(document.createElement('span'), {
                          lang: this.words.language,
                          textContent: this.words.say(part.key, part.values),
                      }),
                  ],
        );
        lines.forEach((line, i) => {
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
