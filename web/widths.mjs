// The code points that Unicode's East Asian Width data calls wide (W) or
// full-width (F), as the npm package get-east-asian-width holds it, pinned by
// the lockfile: [first, last] pairs, in order. The page's layout takes them
// (the module widths.js, which assemble.mjs makes), and so does its test.
import {eastAsianWidthType} from 'get-east-asian-width';

export function wideRanges() {
    const ranges = [];
    for (let codePoint = 0; codePoint <= 0x10ffff; codePoint++) {
        const type = eastAsianWidthType(codePoint);
        if (type !== 'wide' && type !== 'fullwidth') continue;
        const last = ranges[ranges.length - 1];
        if (last !== undefined && last[1] === codePoint - 1) last[1] = codePoint;
        else ranges.push([codePoint, codePoint]);
    }
    return ranges;
}

// The module that gives the page the ranges.
export function widthsModule() {
    const pairs = wideRanges().map(([first, last]) => `[0x${first.toString(16)}, 0x${last.toString(16)}]`);
    return `// Made by assemble.mjs from Unicode's East Asian Width data: the code points
// that take two columns on the screen, as [first, last] pairs.
export const wideRanges = [${pairs.join(', ')}];
`;
}
