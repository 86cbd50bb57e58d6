// The screen's layout (page/layout.js) without a browser: node --test, in
// this folder. The line editor's cases that need no terminal on screen.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import {screenLayout} from './page/layout.js';
import {wideRanges} from './widths.mjs';

const layout = screenLayout(wideRanges());
const {width, lineFeed, advance, shownOf, withoutLast, eraseBack} = layout;

describe('the width of a character, as Unicode gives it', () => {
    const rows = [
        ['a', 1],
        ['ő', 1],
        ['\t', 0],
        ['\x1b', 0],
        ['\x85', 0],
        ['\u0301', 0, 'a combining mark'],
        ['\u200d', 0, 'a joiner'],
        ['\u1160', 0, 'a Hangul vowel'],
        ['中', 2],
        ['가', 2],
        ['\u3000', 2, 'an ideographic space'],
        ['Ａ', 2, 'a full-width letter'],
        ['😀', 2, 'an emoji'],
        ['\u{20000}', 2, 'a CJK extension B ideograph'],
        // Where a table written by hand had it wrong against East Asian Width.
        ['\u{1f321}', 1, 'a thermometer, narrow'],
        ['\u{1f32c}', 1, 'a wind face, narrow'],
        ['\u{1f32d}', 2, 'a hot dog, wide'],
        ['\ua960', 2, 'Hangul Jamo Extended-A'],
        ['\ua97c', 2],
        ['\u{17000}', 2, 'Tangut'],
        ['\u{187f7}', 2],
        ['\u{1b000}', 2, 'Kana Supplement'],
        ['\u{1b11e}', 2],
        ['\u{1f210}', 2, 'a squared CJK ideograph'],
        ['\u{1f23b}', 2],
    ];
    for (const [c, expected, what = ''] of rows) {
        it(`U+${c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')} ${what}`.trimEnd(), () => {
            assert.equal(width(c.codePointAt(0)), expected);
        });
    }
});

describe('where the cursor stands after text', () => {
    // [what, text, columns, row, column]
    const rows = [
        ['plain text', 'abc', 80, 0, 3],
        ['a line feed', 'ab\ncd', 80, 1, 2],
        ['a carriage return', 'abc\rd', 80, 0, 1],
        ['a Tab to the next stop', 'ab\t', 80, 0, 8],
        ['a Tab from a stop', '\t\t', 80, 0, 16],
        ['a Tab never past the last column', 'abcdefghijklmnopqrstuvw\t', 24, 0, 23],
        ['a Tab from past the last column stays', `${'x'.repeat(20)}\t`, 20, 0, 20],
        ['text that fills a row stays past its last cell', 'x'.repeat(20), 20, 0, 20],
        ['the next character wraps', 'x'.repeat(21), 20, 1, 1],
        ['a wide character that does not fit wraps whole', `${'x'.repeat(19)}中`, 20, 1, 2],
        ['wide characters', '中中', 80, 0, 4],
        ['a combining mark takes no column', 'e\u0301', 80, 0, 1],
        ['wrapped twice at 20', 'x'.repeat(45), 20, 2, 5],
        ['wrapped at 33', 'x'.repeat(70), 33, 2, 4],
        ['wrapped at 80', 'x'.repeat(161), 80, 2, 1],
    ];
    for (const [what, text, cols, row, col] of rows) {
        it(`${what} (${cols} columns)`, () => {
            const at = advance(lineFeed, text, cols);
            assert.deepEqual([at.row, at.col], [row, col]);
        });
    }

    it('keeps what was written since the last line feed, and the last character drawn', () => {
        const at = advance(advance(lineFeed, 'one\ntw', 80), 'o中e\u0301', 80);
        assert.deepEqual(at, {row: 1, col: 6, text: 'two中e\u0301', last: 'e\u0301', lastWidth: 1});
    });
});

describe('what of a typed line is shown', () => {
    const rows = [
        ['text', 'ő 中', 'ő 中'],
        ['a combining mark with its letter', '9 e\u0301', '9 e\u0301'],
        ['a combining mark alone marks nothing', '\u03012', '2'],
        ['a combining mark after a Tab marks nothing', '\t\u0301', '\t'],
    ];
    for (const [what, line, shown] of rows) {
        it(what, () => {
            assert.equal(shownOf(line).text, shown);
        });
    }
});

describe('Backspace takes the last character as drawn', () => {
    const rows = [
        ['a letter', '7+', '7'],
        ['a Tab', '7\t', '7'],
        ['a wide character', '3中', '3'],
        ['an emoji, two UTF-16 units', '3😀', '3'],
        ['a letter with its combining mark', '5e\u0301', '5'],
        ['a letter with two marks', 'ae\u0301\u0323', 'a'],
        ['marks alone', '\u0301\u0301', ''],
        ['nothing', '', ''],
    ];
    for (const [what, line, left] of rows) {
        it(what, () => assert.equal(withoutLast(line), left));
    }
});

describe('the way back to an earlier point of the line', () => {
    const prompt = advance(lineFeed, 'Enter: ', 20);
    const rows = [
        ['on the same row', 'abc', '', '\x1b[8G\x1b[J'],
        ['from the row below', 'x'.repeat(15), 'x', '\x1b[1A\x1b[9G\x1b[J'],
        // A point past the row's last cell: the cursor goes back onto the
        // last character, which is written again.
        ["to the row's last column", 'x'.repeat(14), 'x'.repeat(13), '\x1b[1A\x1b[20G\x1b[Jx'],
        [
            'to after a wide character in the last column',
            `${'x'.repeat(11)}中y`,
            `${'x'.repeat(11)}中`,
            '\x1b[1A\x1b[19G\x1b[J中',
        ],
    ];
    for (const [what, typed, kept, moves] of rows) {
        it(what, () => {
            const cursor = advance(prompt, typed, 20);
            assert.equal(eraseBack(cursor, advance(prompt, kept, 20), 20), moves);
        });
    }
});
