// The status line: what the page says last, in the page's words, said
// again in another language. What it says of a run, the log said already,
// as the line that ends the turn (transcript.js says why): for that, the
// status line is not live then, and a screen reader hears it once.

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
    constructor(element, words) {
        this.element = element;
        this.words = words;
        this.told = {key: 'loading', values: {}};
    }

    tell(key, values = {}) {
        this.told = {key, values};
        const {text, live} = statusOf(this.words, key, values);
        this.element.setAttribute('aria-live', live ? 'polite' : 'off');
        this.element.textContent = text;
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
