// The session's text to keep (page/transcript.js) without a browser:
// node --test, in this folder.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';
import {screenLayout} from './page/layout.js';
import {Transcript} from './page/transcript.js';
import {wideRanges} from './widths.mjs';

const layout = screenLayout(wideRanges());

describe('the session as text to keep', () => {
    // [what, steps: [wrote|sent, text] or [says|endsTurn, a status's key], pending
    // line, text]: what the page says of the run is not kept
    const rows = [
        [
            'a prompt, the line sent, the answer',
            [
                ['says', 'running'],
                ['wrote', 'Adja meg a szamot:'],
                ['endsTurn', 'waiting'],
                ['sent', ' 97\n'],
                ['wrote', 'Az adott szam prim.\n'],
                ['endsTurn', 'ended'],
            ],
            '',
            'Adja meg a szamot: 97\nAz adott szam prim.',
        ],
        [
            'lines typed ahead, in the order the screen shows them',
            [
                ['wrote', '\nQ: '],
                ['sent', '2 * 3\n'],
                ['sent', 'y\n'],
                ['wrote', '\nThe result: 6.000000\n'],
            ],
            '',
            '\nQ: 2 * 3\ny\n\nThe result: 6.000000',
        ],
        [
            'a Ctrl-D after text: the answer on the same line',
            [
                ['wrote', 'r: '],
                ['sent', '5'],
                ['wrote', 'k = 31\n'],
            ],
            '',
            'r: 5k = 31',
        ],
        [
            'Ctrl-C',
            [
                ['wrote', 'n: '],
                ['sent', '12^C'],
            ],
            '',
            'n: 12^C',
        ],
        ['the line being typed, at the end', [['wrote', 'n: ']], '4', 'n: 4'],
        ['blanks at the ends of lines dropped', [['wrote', 'a   \nb \n\n\n']], '', 'a\nb'],
        [
            'a Tab as the blanks it takes',
            [
                ['wrote', 'Q: '],
                ['sent', '\t7\n'],
            ],
            '',
            'Q:      7',
        ],
        ['a wide character takes two columns before a Tab', [['wrote', '中\tx\n']], '', '中      x'],
    ];
    for (const [what, steps, pending, expected] of rows) {
        it(what, () => {
            const transcript = new Transcript(null, layout);
            for (const [step, text] of steps) transcript[step](text);
            assert.equal(transcript.text(pending), expected);
        });
    }
});
