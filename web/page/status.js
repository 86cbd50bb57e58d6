// The status line: what the page says last, in the page's words, said
// again in another language. What it says of a run, the log said already,
// as the line that ends the turn (transcript.js says why): for that, the
// line has two halves, of which it shows one. What the log said goes in the
// quiet half; the rest in the live half, a status that a screen reader
// hears. Neither half ever changes whether it is live: a screen reader may
// keep what it learnt of an element (Orca keeps its attributes until its
// next page event), and would then hear a quiet text as live.

import {FileNotLoaded} from './fetch.js';

const saidInLog = new Set(['running', 'waiting', 'ended', 'interrupted', 'failedToStart', 'failed']);

// What the status line says of key, filled in with values, in words (the
// page's, in its language), and whether it is live: a file that did not
// come is named in the page's words, not the browser's.
export function statusOf(words, key, values = {}) {
    const filled =
        values.detail instanceof FileNotLoaded
            ? {...values, detail: words.say('fileNotLoaded', {file: values.detail.file})}
            : values;
    return {text: words.say(key, filled), live: !saidInLog.has(key)};
}

export class Status {
    // line: the status line, whose #status-live and #status-quiet are its
    // halves.
    constructor(line, words) {
        this.live = line.querySelector('#status-live');
        this.quiet = line.querySelector('#status-quiet');
        this.words = words;
        this.told = {key: 'loading', values: {}};
    }

    tell(key, values = {}) {
        this.told = {key, values};
        const {text, live} = statusOf(this.words, key, values);
        (live ? this.quiet : this.live).textContent = '';
        (live ? this.live : this.quiet).textContent = text;
    }

    // Unless it says that already: one failure met twice is told once.
    tellOnce(key, values = {}) {
        const told = this.told;
        const same =
            told.key === key &&
            Object.keys(values).length === Object.keys(told.values).length &&
            Object.entries(values).every(([name, value]) => told.values[name] === value);
        if (!same) this.tell(key, values);
    }

    // What it said last, in the page's language now.
    again() {
        this.tell(this.told.key, this.told.values);
    }
}
