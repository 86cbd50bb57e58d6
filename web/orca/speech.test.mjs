// speech.mjs without Orca: on debug logs kept from runs of heard.sh (the
// log's SPEECH OUTPUT entries, each with the line after it, from the last
// keys of the page's address to the page's "copied"), each with the
// session that the page copied in that run: calculator's dialogue on the
// English page with Chromium, and triangle_check's on the Hungarian page
// with Firefox ESR (which names the log before its rows).
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, test} from 'node:test';
import {dialogueSaid, heard, utterances, wrong} from './speech.mjs';
import {fillWords, pageWords} from '../page/words.js';

const fixture = (name) => readFileSync(new URL(`fixtures/${name}`, import.meta.url), 'utf8');
const say = (language, key, name) => fillWords(pageWords[language][key], {name, status: 0});
const kept = [
    {
        file: 'chromium-en-calculator',
        dialogue: {name: 'calculator', typed: ['3 + 5', 'y', '1 / 0', 'n']},
        language: 'en',
    },
    {file: 'firefox-hu-triangle_check', dialogue: {name: 'triangle_check', typed: ['3', '4', '5']}, language: 'hu'},
].map((run) => ({...run, log: fixture(`${run.file}.log`), terminal: fixture(`${run.file}.terminal.txt`)}));

// Orca's names of a key, as it echoes the keys that typed a line.
const keyNames = {' ': 'space', '+': 'plus', '/': 'slash'};
const keysOf = (line) =>
    [...line].flatMap((character) => [...(character === '+' ? ['left shift'] : []), keyNames[character] ?? character]);

describe("Orca's debug log read", () => {
    for (const {file, log, dialogue, language} of kept) {
        test(`${file}: the keys echoed are the keys typed, in order, each marked, and only with keys asked for`, () => {
            const said = utterances(log, true);
            const typed = said.slice(said.indexOf('(key) return') + 1, said.indexOf('(key) escape'));
            const keys = typed.filter((text) => text.startsWith('(key) ')).map((text) => text.slice('(key) '.length));
            assert.deepEqual(
                keys,
                dialogue.typed.flatMap((line) => [...keysOf(line), 'return']),
            );
            assert.ok(utterances(log).every((text) => !text.startsWith('(key) ') && text === text.trim()));
        });

        test(`${file}: an utterance of several lines is one, its lines without the log's indent`, () => {
            const first = utterances(log).find((text) => text.includes(say(language, 'running', dialogue.name)));
            const lines = first.split('\n');
            assert.ok(lines.length >= 3);
            assert.ok(lines.every((line) => line !== '' && line === line.trim()));
            assert.equal(lines.at(-1), say(language, 'waiting', dialogue.name));
        });

        test(`${file}: what the log's other lines say (speech-dispatcher's copy of each utterance) is not taken`, () => {
            const loaded = `Finished loading ${pageWords[language].title}.`;
            assert.equal(utterances(log).filter((said) => said === loaded).length, 1);
        });
    }
});

describe('what should be heard, from what the terminal showed', () => {
    const cases = [
        {
            what: 'a prompt with a blank at its end, an answer after the line, the status at the end',
            terminal: 'Number: 7\nSeven.',
            typed: ['7'],
            heard: ['Number:', 'waiting', '7', 'Seven.', 'ended'],
        },
        {
            what: 'a prompt without a blank, and reads with no prompt at all: the line alone in its row',
            terminal: 'Sides:3\n4\n5\nA triangle',
            typed: ['3', '4', '5'],
            heard: ['Sides:', 'waiting', '3', 'waiting', '4', 'waiting', '5', 'A triangle', 'ended'],
        },
        {
            what: 'blank rows left out; an answer and the next prompt in one row',
            terminal: '\nNumber: x\n\nNot a number!Number: 97\n\n97 is prime.',
            typed: ['x', '97'],
            heard: ['Number:', 'waiting', 'x', 'Not a number!Number:', 'waiting', '97', '97 is prime.', 'ended'],
        },
        {
            what: 'a line typed that the prompt holds too: the end of the row',
            terminal: 'Like 3 + 5: 3 + 5\n8',
            typed: ['3 + 5'],
            heard: ['Like 3 + 5:', 'waiting', '3 + 5', '8', 'ended'],
        },
    ];
    for (const {what, terminal: shown, typed, heard: expected} of cases)
        test(what, () => {
            const statuses = {waiting: say('en', 'waiting', 'it'), ended: say('en', 'ended', 'it')};
            assert.deepEqual(heard(shown, {name: 'it', typed}, 'en'), [
                say('en', 'running', 'it'),
                ...expected.map((line) => statuses[line] ?? line),
            ]);
        });

    test('a line typed that the terminal does not show, from where the last one was, is told', () => {
        assert.throws(() => heard('Number: 7\nSeven.', {name: 'it', typed: ['7', '7']}, 'en'), /ends with "7"/);
        assert.throws(() => heard('Number: 8', {name: 'it', typed: ['7']}, 'en'), /ends with "7"/);
    });

    test("in Hungarian, the page's words in Hungarian", () => {
        const lines = heard('Szam: 7', {name: 'it', typed: ['7']}, 'hu');
        assert.deepEqual(lines, [
            say('hu', 'running', 'it'),
            'Szam:',
            say('hu', 'waiting', 'it'),
            '7',
            say('hu', 'ended', 'it'),
        ]);
        assert.notDeepEqual(lines, heard('Szam: 7', {name: 'it', typed: ['7']}, 'en'));
    });
});

describe('what Orca said, compared', () => {
    for (const {file, log, terminal, dialogue, language} of kept)
        test(`${file}: as the terminal showed, every line once, in order`, () => {
            const expected = heard(terminal, dialogue, language);
            assert.deepEqual(dialogueSaid(utterances(log), expected), expected);
            assert.deepEqual(wrong(utterances(log), expected, language), []);
        });

    const [{log, terminal, dialogue}] = kept;
    const said = utterances(log);
    const expected = heard(terminal, dialogue, 'en');

    const row = (line) => said.findIndex((text) => text.split('\n').includes(line));
    const faults = [
        {what: 'the row of an answer not heard', said: said.filter((_, i) => i !== row('The result: 8.000000'))},
        {
            what: 'a row heard twice',
            said: said.flatMap((text, i) => (i === row('Cannot be divide by 0!') ? [text, text] : [text])),
        },
        {
            what: 'two rows heard in the other order',
            said: said.map((text, i, all) =>
                i === row('1 / 0') ? all[row('n')] : i === row('n') ? all[row('1 / 0')] : text,
            ),
        },
        {
            what: 'the status of a read missing from its row',
            said: said.map((text, i) =>
                i === row('y') ? text.replace(`\n${say('en', 'waiting', 'calculator')}`, '') : text,
            ),
        },
        {what: 'the end not heard', said: said.filter((text) => !text.includes(say('en', 'ended', 'calculator')))},
    ];
    for (const fault of faults)
        test(`found wrong: ${fault.what}`, () => {
            assert.notDeepEqual(fault.said, said);
            assert.equal(wrong(fault.said, expected, 'en').length, 1);
        });

    test("the page's English title, heard where the page is in Hungarian, is found; in English it is not", () => {
        const titled = [`Finished loading ${pageWords.en.title}.`, ...said];
        assert.deepEqual(wrong(titled, expected, 'en'), []);
        assert.match(wrong(titled, expected, 'hu').join('\n'), /English title/);
    });
});
