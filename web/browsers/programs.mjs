// Each program's texts, byte for byte, from where the programs' own tests
// spell them once: tests/programs.hpp, each program's namespace and in it
// each `inline const std::string NAME = "...";`. So no prompt or answer is
// written in the page's tests, and each is read as, say, prime_check.prompt.
import {readFileSync} from 'node:fs';

const header = readFileSync(new URL('../../tests/programs.hpp', import.meta.url), 'utf8');

// A C string literal's bytes, its escapes as C reads them, as UTF-8 text.
function literal(source) {
    const bytes = [];
    const simple = {n: 10, t: 9, r: 13, '"': 34, "'": 39, '\\': 92};
    for (let i = 0; i < source.length; i++) {
        if (source[i] !== '\\') {
            const character = String.fromCodePoint(source.codePointAt(i));
            bytes.push(...Buffer.from(character));
            i += character.length - 1;
        } else if (source[i + 1] === 'x') {
            const hex = /^[0-9A-Fa-f]+/.exec(source.slice(i + 2))[0];
            bytes.push(parseInt(hex, 16));
            i += 1 + hex.length;
        } else if (source[i + 1] in simple) {
            bytes.push(simple[source[++i]]);
        } else {
            throw new Error(`tests/programs.hpp: an escape that this reader does not know: \\${source[i + 1]}`);
        }
    }
    return new TextDecoder('utf-8', {fatal: true}).decode(Uint8Array.from(bytes));
}

function texts(name) {
    const block = new RegExp(`^namespace ${name}\\n\\{\\n([^]*?)^\\} // namespace ${name}$`, 'm').exec(header);
    if (block === null) throw new Error(`tests/programs.hpp: no namespace ${name}`);
    const found = {};
    for (const [, key, value] of block[1].matchAll(/^inline const std::string (\w+) = ((?:"(?:[^"\\]|\\.)*"\s*)+);/gm))
        found[key] = Array.from(value.matchAll(/"((?:[^"\\]|\\.)*)"/g), (part) => literal(part[1])).join('');
    return found;
}

export const prime_check = texts('prime_check');
export const circle_calc = texts('circle_calc');
export const triangle_check = texts('triangle_check');
export const calculator = texts('calculator');
