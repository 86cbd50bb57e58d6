// What Orca said, read from its debug log, and what it should say of a
// dialogue, made from what the page's terminal showed of it: heard.mjs
// compares the two, speech.test.mjs tests them on a log kept from a run.
import {fillWords, pageWords} from '../page/words.js';

// Orca's utterances in its debug log: each SPEECH OUTPUT line's text (then
// the voice's settings, or a list of them). The echo of a key typed ends in
// a blank, which tells it from a line of the log: left out, or with keys,
// marked "(key)".
export function utterances(log, keys = false) {
    return Array.from(log.matchAll(/ - SPEECH OUTPUT: '([^]*?)' ?\[?\{/g), (match) => match[1])
        .map((said) => said.replace(/\n\s*/g, '\n')) // the log's indent of an utterance's later lines
        .filter((said) => said.trim() !== '' && (keys || !said.endsWith(' ')))
        .map((said) => (said.endsWith(' ') ? `(key) ${said.trim()}` : said.trim()));
}

// What the page says of a run of name, in language, as it says it of a
// normal one: its words of key, filled in (an exit status of 0).
export const pageSays = (language, key, name) => fillWords(pageWords[language][key], {name, status: 0});

// What a screen reader should say of a dialogue, in order, given what the
// terminal showed of it (its rows, as the page copies them) and the lines
// typed: the status as the program starts; each row that the program wrote
// (blank rows aside), a row that the person then completed as far as the
// program wrote it; at each read, the status, then the line sent (once,
// after its keys); and the status once the program has ended. A line typed
// is found at the end of the first row, from where the last one was, that
// ends with it; throws where the terminal shows none.
export function heard(terminal, {name, typed}, language) {
    const say = (key) => pageSays(language, key, name);
    const rows = terminal.split('\n').map((row) => row.trim());
    const lines = [say('running')];
    const written = (row) => {
        if (row !== '') lines.push(row);
    };
    let at = 0;
    for (const line of typed) {
        const row = rows.findIndex((text, i) => i >= at && text.endsWith(line));
        if (row === -1)
            throw new Error(`the terminal shows no row, from its row ${at + 1} on, that ends with "${line}"`);
        rows.slice(at, row).forEach(written);
        written(rows[row].slice(0, rows[row].length - line.length).trim());
        lines.push(say('waiting'), line);
        at = row + 1;
    }
    rows.slice(at).forEach(written);
    lines.push(say('ended'));
    return lines;
}

// What Orca said of the dialogue, in order (its keys left out): each line
// of each utterance (a row of the log is one, its lines apart) that is a
// line of what it should say, whole, the log's name before it dropped (Orca
// names a live region before what changed in it, where that is the region
// itself); the rest (the page's other names, the window's) left out.
export function dialogueSaid(said, expected) {
    const logName = new RegExp(`^(${pageWords.en.transcript}|${pageWords.hu.transcript}) `);
    return said
        .flatMap((text) => text.replace(logName, '').split('\n'))
        .map((line) => line.trim())
        .filter((line) => expected.includes(line));
}

// What is wrong with what Orca said (its utterances, keys aside) of a
// dialogue, given what it should say: a list of sentences, empty where
// nothing is. The page in another language than English is never named
// by its English title.
export function wrong(said, expected, language) {
    const found = [];
    const got = dialogueSaid(said, expected);
    if (JSON.stringify(got) !== JSON.stringify(expected))
        found.push(
            `heard ${JSON.stringify(got, null, 1)}\nwhere the terminal shows\n${JSON.stringify(expected, null, 1)}`,
        );
    const english = said.find((text) => text.includes(pageWords.en.title));
    if (language !== 'en' && english !== undefined) found.push(`the page's English title heard: "${english}"`);
    return found;
}
