// The wording of the status line (page/status.js), without a browser: in
// the page's words, a file that did not come named in them, and live but
// where the log has said it already; which of its halves shows it.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import {FileNotLoaded} from './page/fetch.js';
import {Status, statusOf} from './page/status.js';
import {fillWords, pageLanguages, pageWords} from './page/words.js';

const wordsIn = (language) => ({language, say: (key, values) => fillWords(pageWords[language][key], values)});

describe('the status line', () => {
    for (const language of pageLanguages) {
        const words = wordsIn(language);
        it(`in ${language}, names a file that did not come in the page's words, not the error's`, () => {
            const {text, live} = statusOf(words, 'notLoaded', {
                name: 'calculator',
                detail: new FileNotLoaded('calculator.wasm'),
            });
            const detail = fillWords(pageWords[language].fileNotLoaded, {file: 'calculator.wasm'});
            assert.equal(text, fillWords(pageWords[language].notLoaded, {name: 'calculator', detail}));
            assert.doesNotMatch(text, /Error/);
            assert.equal(live, true);
        });
    }

    it("gives another error's own text as the detail", () => {
        const words = wordsIn('en');
        const {text} = statusOf(words, 'notLoaded', {name: 'calculator', detail: new TypeError('no memory')});
        assert.equal(text, fillWords(pageWords.en.notLoaded, {name: 'calculator', detail: 'TypeError: no memory'}));
    });

    // [key, values, live]: what the log says already is not said again
    const rows = [
        ['running', {name: 'calculator'}, false],
        ['waiting', {name: 'calculator'}, false],
        ['ended', {name: 'calculator', status: 0}, false],
        ['interrupted', {name: 'calculator'}, false],
        ['failedToStart', {name: 'calculator', error: 'x'}, false],
        ['failed', {name: 'calculator', error: 'x'}, false],
        ['loading', {}, true],
        ['choose', {}, true],
        ['noSession', {}, true],
        ['copied', {name: 'calculator'}, true],
        ['saved', {name: 'calculator', file: 'calculator.txt'}, true],
    ];
    for (const [key, values, live] of rows) {
        it(`${key}: ${live ? 'live' : 'said by the log, not live'}`, () => {
            const said = statusOf(wordsIn('hu'), key, values);
            assert.deepEqual(said, {text: fillWords(pageWords.hu[key], values), live});
        });
    }
});

// The status line as the page has it: its two halves, each keeping what it
// shows and every text put in it that a screen reader hears (an empty one,
// which clears it, aside).
const line = () => {
    const half = () => {
        const kept = {shown: '', heard: []};
        return Object.defineProperty(kept, 'textContent', {
            set(text) {
                kept.shown = text;
                if (text !== '') kept.heard.push(text);
            },
        });
    };
    const halves = {'#status-live': half(), '#status-quiet': half()};
    return {...halves, querySelector: (selector) => halves[selector]};
};

describe("the status line's halves", () => {
    it('shows what the log said in its quiet half, the rest in its live half, one at a time', () => {
        const element = line();
        const status = new Status(element, wordsIn('en'));
        const shown = () => [element['#status-live'].shown, element['#status-quiet'].shown];
        status.tell('running', {name: 'calculator'});
        assert.deepEqual(shown(), ['', fillWords(pageWords.en.running, {name: 'calculator'})]);
        status.tell('copied', {name: 'calculator'});
        assert.deepEqual(shown(), [fillWords(pageWords.en.copied, {name: 'calculator'}), '']);
        status.tell('waiting', {name: 'calculator'});
        assert.deepEqual(shown(), ['', fillWords(pageWords.en.waiting, {name: 'calculator'})]);
    });
});

describe('a failure met twice', () => {
    const cause = new FileNotLoaded('circle_calc.js');

    it('is told once: what was told is recorded', () => {
        const element = line();
        const status = new Status(element, wordsIn('en'));
        status.tell('notLoaded', {name: 'circle_calc', detail: cause});
        status.tellOnce('notLoaded', {name: 'circle_calc', detail: cause});
        assert.equal(element['#status-live'].heard.length, 1);
    });

    it('is told again after something else was told, or where it differs', () => {
        const element = line();
        const status = new Status(element, wordsIn('en'));
        status.tell('notLoaded', {name: 'circle_calc', detail: cause});
        status.tellOnce('notLoaded', {name: 'calculator', detail: cause});
        status.tellOnce('notLoaded', {name: 'calculator', detail: new FileNotLoaded('calculator.wasm')});
        status.tell('choose');
        status.tellOnce('notLoaded', {name: 'calculator', detail: cause});
        assert.equal(element['#status-live'].heard.length, 5);
    });
});
