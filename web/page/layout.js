// The screen's layout, as the terminal draws it: how many columns each
// character takes, where the cursor stands after some text, what of a typed
// line is shown, and how the cursor goes back to an earlier point of its
// line. Pure: it knows no terminal, so that Node tests it as it is
// (layout.test.mjs).

// wideRanges: the code points that East Asian Width calls wide or
// full-width, as [first, last] pairs in order (widths.js, made with the page
// from Unicode's data).
export function screenLayout(wideRanges) {
    // Hangul's medial vowels and final consonants join the syllable's
    // initial consonant (Unicode's Hangul_Syllable_Type V and T, which a
    // JavaScript regular expression cannot name).
    const joining = /[\p{Mn}\p{Me}\p{Cf}\u1160-\u11ff\ud7b0-\ud7ff]/u;
    const widths = new Map();

    function isWide(codePoint) {
        let low = 0;
        let high = wideRanges.length - 1;
        while (low <= high) {
            const middle = (low + high) >> 1;
            const [first, last] = wideRanges[middle];
            if (codePoint < first) high = middle - 1;
            else if (codePoint > last) low = middle + 1;
            else return true;
        }
        return false;
    }

    // How many columns a character takes on the screen: 0 for controls,
    // combining marks and other characters that join the one before, 2 for
    // wide ones, 1 for the rest. The terminal draws by this same function.
    function width(codePoint) {
        if (codePoint < 0x300) return codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0) ? 0 : 1;
        let w = widths.get(codePoint);
        if (w === undefined) {
            if (joining.test(String.fromCodePoint(codePoint))) w = 0;
            else w = isWide(codePoint) ? 2 : 1;
            widths.set(codePoint, w);
        }
        return w;
    }

    // Where the cursor stands after text is written at a point of the
    // screen that is cols wide: row (counted from anywhere: only
    // differences count), col (cols itself where a character filled the
    // row's last cell, and the next one goes to the next row), the
    // characters written since the last line feed, and the last character
    // drawn with its width.
    const lineFeed = Object.freeze({row: 0, col: 0, text: '', last: '', lastWidth: 0});

    function advance(at, text, cols) {
        let {row, col, last, lastWidth} = at;
        for (const c of text) {
            if (c === '\n') {
                row++;
                col = 0;
                last = '';
                lastWidth = 0;
            } else if (c === '\r') {
                col = 0;
            } else if (c === '\t') {
                // To the next stop, but never past the last column, nor from past it.
                if (col < cols) col = Math.min(cols - 1, (Math.floor(col / 8) + 1) * 8);
            } else {
                const w = width(c.codePointAt(0));
                if (w === 0) {
                    last += c;
                    continue;
                }
                if (col + w > cols) {
                    row++;
                    col = 0;
                }
                col += w;
                last = c;
                lastWidth = w;
            }
        }
        const newline = text.lastIndexOf('\n');
        return {row, col, last, lastWidth, text: newline < 0 ? at.text + text : text.slice(newline + 1)};
    }

    // What of a typed line is shown: all but a character of no width with
    // nothing in the line to join (which would mark the prompt, or a tab's
    // blanks). shownNext gives what one more character shows, from whether
    // the line so far ends in something to join, and whether it then does;
    // shownOf, the same for a whole line.
    function shownNext(c, joinable) {
        const w = c === '\t' ? -1 : width(c.codePointAt(0));
        return {text: w !== 0 || joinable ? c : '', joinable: w > 0 || (w === 0 && joinable)};
    }

    function shownOf(line) {
        let text = '';
        let joinable = false;
        for (const c of line) {
            const next = shownNext(c, joinable);
            text += next.text;
            joinable = next.joinable;
        }
        return {text, joinable};
    }

    // The line without its last character as the screen draws it: a
    // character with the marks that join it. Read from the end, so that it
    // takes as long as that character, not the line.
    function withoutLast(line) {
        let end = line.length;
        const before = (i) =>
            i >= 2 && /[\udc00-\udfff]/.test(line[i - 1]) && /[\ud800-\udbff]/.test(line[i - 2]) ? 2 : 1;
        while (end > 0) {
            const size = before(end);
            const c = line.slice(end - size, end);
            end -= size;
            if (c === '\t' || width(c.codePointAt(0)) !== 0) break;
        }
        return line.slice(0, end);
    }

    // What moves the cursor from where it stands back to an earlier point
    // of the same line, and erases all that was written after it. Where that
    // point is past the row's last cell, its last character is written
    // again, which puts the cursor there as it was.
    function eraseBack(cursor, at, cols) {
        const up = cursor.row - at.row;
        const pastTheEnd = at.col === cols;
        let moves = up > 0 ? `\x1b[${up}A` : '';
        moves += `\x1b[${(pastTheEnd ? at.col - at.lastWidth : at.col) + 1}G\x1b[J`;
        if (pastTheEnd) moves += at.last;
        return moves;
    }

    // A line of the screen with each Tab as the blanks that it takes there.
    function withoutTabs(line) {
        let text = '';
        let col = 0;
        for (const c of line) {
            if (c === '\t') {
                const stop = (Math.floor(col / 8) + 1) * 8;
                text += ' '.repeat(stop - col);
                col = stop;
            } else {
                text += c;
                col += width(c.codePointAt(0));
            }
        }
        return text;
    }

    return {width, lineFeed, advance, shownNext, shownOf, withoutLast, eraseBack, withoutTabs};
}
