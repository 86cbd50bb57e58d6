// The page's words (page/words.js): every entry in every language, none
// empty, each with the same placeholders; every word that index.html marks
// is there; and the language chosen, in its order.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, it} from 'node:test';
import {chooseLanguage, fillWords, pageLanguages, pageWords, sameInEveryLanguage, wordsOf} from './page/words.js';
const placeholders = (text) => (text.match(/\{\w+\}/g) || []).sort();

describe('the words', () => {
    const keys = Object.keys(pageWords.en);
    for (const language of pageLanguages) {
        it(`${language} has every entry, none empty, each with the placeholders of English`, () => {
            assert.deepEqual(Object.keys(pageWords[language]).sort(), keys.slice().sort());
            for (const key of keys) {
                const text = pageWords[language][key];
                assert.ok(typeof text === 'string' && text.trim() !== '', `${language}: ${key} is empty`);
                assert.deepEqual(placeholders(text), placeholders(pageWords.en[key]), `${language}: ${key}`);
            }
        });
    }

    it('every entry but the names that the table keeps is translated: none reads as its English', () => {
        for (const key of sameInEveryLanguage) assert.ok(key in pageWords.en, `${key} is no entry`);
        for (const language of pageLanguages.filter((language) => language !== 'en'))
            for (const key of Object.keys(pageWords.en).filter((key) => !sameInEveryLanguage.includes(key)))
                assert.notEqual(pageWords[language][key], pageWords.en[key], `${language}: ${key} is English`);
    });

    it('Hungarian names keys as its users read them, Ctrl+D, not Ctrl-D', () => {
        const all = Object.values(pageWords.hu).join('\n');
        assert.doesNotMatch(all, /\bCtrl-/);
        assert.match(all, /\bCtrl\+D\b/);
    });

    it('Hungarian is written with its own quotation marks and accents, not ASCII stand-ins', () => {
        const all = Object.values(pageWords.hu).join('\n');
        assert.doesNotMatch(all, /["']/);
        assert.match(all, /„[^”]*”/);
    });

    it('holds every word that index.html marks, and each program says which language it speaks', () => {
        const html = readFileSync(new URL('page/index.html', import.meta.url), 'utf8');
        const marked = Array.from(html.matchAll(/data-word(?:-[a-z-]+)?="([^"]+)"/g), (match) => match[1]);
        const speaks = Array.from(html.matchAll(/data-speaks="(\w+)"/g), (match) => `speaks.${match[1]}`);
        assert.equal(speaks.length, 4);
        for (const key of [...marked, ...speaks]) assert.ok(key in pageWords.en, key);
    });

    it('fills in placeholders', () => {
        assert.equal(
            fillWords(pageWords.hu.saved, {name: 'calculator', file: 'calculator.txt'}),
            'calculator: a munkamenet mentve „calculator.txt” néven.',
        );
        assert.equal(fillWords('{name} {other}', {name: 'x'}), 'x {other}');
    });
});

describe('the language chosen', () => {
    // [the reader's choice, the address's lang, the browser's languages, chosen]
    const cases = [
        ['en', 'hu', ['hu-HU', 'hu'], 'en'],
        [null, 'hu', ['en-GB'], 'hu'],
        ['de', 'fr', ['de-DE', 'hu-HU', 'en'], 'hu'],
        [null, null, ['de', 'en-US', 'hu'], 'en'],
        [null, null, ['HU'], 'hu'],
        [null, null, ['de', 'fr'], 'en'],
        [null, null, [], 'en'],
    ];
    for (const [stored, address, preferred, chosen] of cases) {
        it(`${JSON.stringify({stored, address, preferred})}: ${chosen}`, () => {
            assert.equal(chooseLanguage(stored, address, preferred), chosen);
        });
    }
});

describe('the words that go on a marked element, for the page and its assembly alike', () => {
    // [what, the element's attributes, the page's language, what goes on it]
    const rows = [
        ['a text', {'data-word': 'copy'}, 'hu', {text: pageWords.hu.copy, attributes: {}}],
        [
            "a text in the element's own language",
            {lang: 'en', 'data-word': 'languageName'},
            'hu',
            {text: 'English', attributes: {}},
        ],
        [
            'a label and a text',
            {'data-word-aria-label': 'endOfInput', 'data-word': 'keyEndOfInput'},
            'en',
            {text: pageWords.en.keyEndOfInput, attributes: {'aria-label': pageWords.en.endOfInput}},
        ],
        [
            'a content',
            {name: 'description', 'data-word-content': 'description'},
            'hu',
            {attributes: {content: pageWords.hu.description}},
        ],
        [
            'the language that a program speaks',
            {'data-speaks': 'en'},
            'hu',
            {attributes: {}, speaks: pageWords.hu['speaks.en']},
        ],
        ['nothing', {id: 'status'}, 'en', {attributes: {}}],
    ];
    for (const [what, attributes, language, put] of rows) {
        it(what, () => {
            assert.deepEqual(wordsOf(attributes, language), put);
        });
    }

    it('fails on a word that is not there, naming it', () => {
        assert.throws(() => wordsOf({'data-word': 'nowhere'}, 'en'), /"nowhere"/);
    });
});
