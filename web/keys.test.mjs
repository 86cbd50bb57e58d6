// The keys before the terminal is made, without a browser: a key pressed as
// the terminal would send it (page/keys.js), and what the first screen shows
// of a run's output and of the keys typed (page/first-screen.js).
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import {keyData} from './page/keys.js';
import {shownText, typedText} from './page/first-screen.js';

describe('a key pressed, as the terminal sends it', () => {
    // [what, the keydown event's fields, what is sent (null: the page or the browser keeps it)]
    const rows = [
        ['a letter', {key: 'a'}, 'a'],
        ['a capital', {key: 'A', shiftKey: true}, 'A'],
        ['an accented letter', {key: 'ő'}, 'ő'],
        ['a character beyond the BMP', {key: '😀'}, '😀'],
        ['a blank', {key: ' '}, ' '],
        ['Enter', {key: 'Enter'}, '\r'],
        ['Backspace', {key: 'Backspace'}, '\x7f'],
        ['Ctrl-D', {key: 'd', ctrlKey: true}, '\x04'],
        ['Ctrl-C with Caps Lock', {key: 'C', ctrlKey: true}, '\x03'],
        ['Ctrl and another letter', {key: 'a', ctrlKey: true}, null],
        ['Tab', {key: 'Tab'}, null],
        ['an arrow', {key: 'ArrowLeft'}, null],
        ['Alt and a letter', {key: 'a', altKey: true}, null],
        ['Meta and a letter', {key: 'v', metaKey: true}, null],
        ['a key of a composition', {key: 'a', isComposing: true}, null],
    ];
    for (const [what, event, sent] of rows) {
        it(what, () => {
            assert.equal(keyData({isComposing: false, altKey: false, metaKey: false, ctrlKey: false, ...event}), sent);
        });
    }
});

describe('the first screen', () => {
    // [what, the keys typed, what they show]
    const typing = [
        ['letters as typed', ['4', '2'], '42'],
        ['Enter as a new line', ['4', '\r', '7'], '4\n7'],
        ['Backspace over the last character typed', ['4', '2', '\x7f'], '4'],
        ['Backspace over a character of two UTF-16 units', ['a', '😀', '\x7f'], 'a'],
        ['Backspace with nothing typed, which leaves what the program wrote', ['\x7f', '\x7f', '5'], '5'],
        ['Backspace stopped by a line sent', ['4', '\r', '\x7f', '\x7f'], '4\n'],
        ['Ctrl-D and Ctrl-C as nothing', ['1', '\x04', '\x03'], '1'],
    ];
    for (const [what, keys, shown] of typing) {
        it(`shows ${what}`, () => {
            assert.equal(typedText(keys), shown);
        });
    }

    it("shows a run's text, line feeds and Tabs, and no other control", () => {
        assert.equal(shownText('Adja meg:\t\x1b[1m\r\n\x7fszam\x07'), 'Adja meg:\t[1m\nszam');
    });
});
