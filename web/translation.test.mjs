// Every Hungarian text, the page's words (page/words.js), the manual pages'
// and the README's translation (po/hu.po) and README.hu.md, holds to the
// glossary (po/glossary.txt): where the English names a thing that the
// glossary lists, the Hungarian names it by the glossary's word, and no
// Hungarian text uses a word that the glossary rules out.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, it} from 'node:test';
import {pageWords} from './page/words.js';

const read = (path) => readFileSync(new URL(path, import.meta.url), 'utf8');

const glossary = read('../po/glossary.txt')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'));
const terms = glossary
    .filter((line) => !line.startsWith('!'))
    .map((line) => line.split(' — ')[0].split(' = '))
    .map(([english, hungarian]) => ({english, hungarian, forms: hungarian.split(' | ')}));
const ruledOut = glossary.filter((line) => line.startsWith('!')).map((line) => line.slice(1).split(' — ')[0].trim());

// The PO file's translations, [English, Hungarian], each string joined.
function translations(po) {
    const unquote = (lines) => lines.map((line) => JSON.parse(line.replace(/^msg\w+ /, ''))).join('');
    return po
        .split('\n\n')
        .map((entry) => entry.split('\n').filter((line) => line !== '' && !line.startsWith('#')))
        .map((lines) => {
            const at = lines.findIndex((line) => line.startsWith('msgstr '));
            return [unquote(lines.slice(0, at)), unquote(lines.slice(at))];
        })
        .filter(([english]) => english !== '');
}

// A manual page's Hungarian as it reads: groff's accented letters (\['E],
// \('e, \(:o) as letters, its lines joined.
const asRead = (text) =>
    text
        .replace(/\\\['([A-Za-z])\]|\\\('([A-Za-z])/g, (whole, capital, small) => `${capital ?? small}\u0301`)
        .replace(/\\\(:([A-Za-z])/g, '$1\u0308')
        .replace(/\\&/g, '')
        .normalize('NFC')
        .replace(/\s+/g, ' ');

// A word of the glossary as it stands inflected in a Hungarian sentence:
// a final a or e lengthens (mappá-ban, vég-én), and a long word's suffixes
// may change its end (munkamen-etet, megszakít-ja).
const stem = (term) =>
    term
        .toLowerCase()
        .replace(/[ae]$/u, '')
        .replace(/(\p{L}{5,})\p{L}{2}$/u, '$1');
// A term where it begins a word.
const pattern = (term, flags = 'iu') => new RegExp(`(?<!\\p{L})${term.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}`, flags);

// The glossary's things that an English text names, the longest first, so
// that "shell's prompt" is not taken for "prompt" too.
function thingsNamed(english) {
    const found = [];
    english = english.replace(/`[^`]*`/g, ' '); // code, file names
    for (const term of [...terms].sort((a, b) => b.english.length - a.english.length)) {
        if (pattern(term.english).test(english)) found.push(term);
        english = english.replace(pattern(term.english, 'giu'), ' ');
    }
    return found;
}

const po = translations(read('../po/hu.po'));

describe('the Hungarian words hold to the glossary', () => {
    it('the glossary has terms and words ruled out, and what reads them reads them', () => {
        assert.ok(terms.length > 20 && ruledOut.length > 5);
        for (const [term, inflected] of [
            ['munkamenet', 'munkamenetet'],
            ['megszakítás', 'megszakítja'],
            ['mappa', 'mappájában'],
            ['a bemenet vége', 'a bemenet végén'],
            ['kilépési kód', 'kilépési kóddal'],
        ])
            assert.ok(inflected.includes(stem(term)), term);
        assert.equal(asRead("KIL\\['E]P\\['E]SI\nk\\(:oz"), 'KILÉPÉSI köz');
        assert.deepEqual(
            thingsNamed("the shell's prompt, then the prompt").map((term) => term.english),
            ["shell's prompt", 'prompt'],
        );
    });

    it("where the English names a glossary's thing, the Hungarian uses the glossary's word", () => {
        // Text that stays as it is (commands, the dialogues, names) is no translation.
        const pairs = [
            ...Object.keys(pageWords.en).map((key) => [`words.js ${key}`, pageWords.en[key], pageWords.hu[key]]),
            ...po
                .filter(([english, hungarian]) => english !== hungarian)
                .map(([english, hungarian]) => [`hu.po "${english.slice(0, 40)}"`, english, asRead(hungarian)]),
        ];
        const wrong = [];
        for (const [where, english, hungarian] of pairs)
            for (const term of thingsNamed(english))
                if (!term.forms.some((form) => hungarian.toLowerCase().includes(stem(form))))
                    wrong.push(`${where}: "${term.english}" is not "${term.hungarian}"`);
        assert.deepEqual(wrong, []);
    });

    it('no Hungarian text uses a word that the glossary rules out', () => {
        const texts = {
            'words.js': Object.values(pageWords.hu).join('\n'),
            'hu.po': po.map(([, hungarian]) => asRead(hungarian)).join('\n'),
            'README.hu.md': read('../README.hu.md'),
        };
        const found = [];
        for (const [where, text] of Object.entries(texts))
            for (const word of ruledOut) if (pattern(word).test(text)) found.push(`${where}: ${word}`);
        assert.deepEqual(found, []);
    });
});
