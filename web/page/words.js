// The page's own words, in English and in Hungarian, and the language that
// the page speaks: the reader's own choice, remembered; else the address's
// lang parameter; else the first of the two in the browser's languages;
// else English. Every text that the page shows or a screen reader speaks
// of it is here, and nowhere else: index.html marks where each goes
// (data-word for an element's text, data-word-aria-label and
// data-word-content for those attributes), the assembly fills in the English (an element with a lang of
// its own, that language's), and language.js puts in the reader's language
// as the page starts and whenever the reader switches; beside each
// program's name (data-speaks, the one place that states it), the language
// that the program speaks. {name}-like placeholders are filled in by
// fillWords. The programs' own dialogues are not the page's words: each program
// speaks its own language.

export const pageWords = {
    en: {
        languageName: 'English',
        title: 'Console programs',
        shortName: 'Console',
        description:
            'Four small console programs in the browser: a prime checker, a circle calculator, a triangle checker ' +
            'and a calculator, each with its manual page.',
        programs: 'Programs',
        language: 'Language',
        'speaks.hu': 'in Hungarian',
        'speaks.en': 'in English',
        terminal: 'Terminal',
        terminalInput: 'Terminal input',
        endOfInput: 'Ctrl-D: end of input',
        interrupt: 'Ctrl-C: interrupt',
        keyEndOfInput: 'Ctrl-D',
        keyInterrupt: 'Ctrl-C',
        again: 'Run {name} again',
        copy: 'Copy the session',
        save: 'Save the session',
        transcript: 'Transcript',
        manual: 'Manual page',
        noScript: 'The programs need JavaScript, which is off here: open this page in a web browser.',
        footer:
            'Type as on a console: Backspace and Ctrl-U edit the line, Enter sends it, Ctrl-D ends the input, ' +
            'Ctrl-C interrupts the program. Esc then Tab leaves the terminal. Choose a program again to start it ' +
            'afresh.',
        loading: 'Loading the programs…',
        choose: 'Choose a program.',
        notLoaded:
            'The programs could not be loaded: {name} is missing or damaged. Reload the page to try again. ' +
            '({detail})',
        fileNotLoaded: '{file} did not load',
        running: '{name} is running',
        waiting: '{name} is waiting for input',
        ended: '{name} ended with exit status {status}',
        interrupted: '{name} was interrupted',
        failedToStart: '{name} could not be started. ({error})',
        failed: '{name} stopped with an error. ({error})',
        noSession: 'No session yet: choose a program.',
        copied: 'The session of {name} is copied.',
        notCopied: 'The session could not be copied to the clipboard. ({error})',
        refused: 'the browser did not allow it',
        saved: 'The session of {name} is saved as {file}.',
    },
    hu: {
        languageName: 'Magyar',
        title: 'Konzolprogramok',
        shortName: 'Konzol',
        description:
            'Négy kis konzolprogram a böngészőben: prímszámvizsgáló, körszámító, háromszögvizsgáló és ' +
            'számológép, mindegyik a kézikönyvoldalával.',
        programs: 'Programok',
        language: 'Nyelv',
        'speaks.hu': 'magyarul',
        'speaks.en': 'angolul',
        terminal: 'Terminál',
        terminalInput: 'A terminál bemenete',
        endOfInput: 'Ctrl+D: a bemenet vége',
        interrupt: 'Ctrl+C: megszakítás',
        keyEndOfInput: 'Ctrl+D',
        keyInterrupt: 'Ctrl+C',
        again: '{name}: újraindítás',
        copy: 'Munkamenet másolása',
        save: 'Munkamenet mentése',
        transcript: 'Leirat',
        manual: 'Kézikönyvoldal',
        noScript:
            'A programok futtatásához JavaScript szükséges, amely itt ki van kapcsolva: nyissa meg ezt az oldalt ' +
            'egy webböngészőben.',
        footer:
            'Gépeljen úgy, mint egy konzolon: a Backspace és a Ctrl+U a sort szerkeszti, az Enter elküldi, a Ctrl+D ' +
            'lezárja a bemenetet, a Ctrl+C megszakítja a programot. A terminálból az Esc, majd a Tab ' +
            'lenyomásával léphet ki. Ha újra kiválaszt egy programot, az elölről indul.',
        loading: 'A programok betöltése…',
        choose: 'Válasszon egy programot.',
        notLoaded:
            'A programokat nem sikerült betölteni, mert hiányzik vagy sérült ez a program: {name}. Töltse újra ' +
            'az oldalt, és próbálja meg ismét. ({detail})',
        fileNotLoaded: 'nem töltődött be: {file}',
        running: '{name}: fut',
        waiting: '{name}: bemenetre vár',
        ended: '{name}: véget ért, kilépési kód: {status}',
        interrupted: '{name}: megszakítva',
        failedToStart: '{name}: a programot nem sikerült elindítani. ({error})',
        failed: '{name}: a program hibával leállt. ({error})',
        noSession: 'Még nincs munkamenet: válasszon egy programot.',
        copied: '{name}: a munkamenet a vágólapra másolva.',
        notCopied: 'A munkamenetet nem sikerült a vágólapra másolni. ({error})',
        refused: 'a böngésző nem engedélyezte',
        saved: '{name}: a munkamenet mentve „{file}” néven.',
    },
};

// The entries meant to read the same in every language, names alone (a
// program's, a key's): none yet. words.test.mjs holds every other entry to
// differ from its English, so that none is left untranslated.
export const sameInEveryLanguage = [];

export const pageLanguages = Object.keys(pageWords);

// The words of text filled in: each {key} by values[key].
export function fillWords(text, values = {}) {
    return text.replace(/\{(\w+)\}/g, (whole, key) => (key in values ? String(values[key]) : whole));
}

// stored: the reader's choice, or null; address: the address's lang
// parameter, or null; preferred: the browser's languages, in order.
export function chooseLanguage(stored, address, preferred) {
    for (const choice of [stored, address]) if (pageLanguages.includes(choice)) return choice;
    for (const tag of preferred) {
        const language = tag.toLowerCase().split('-')[0];
        if (pageLanguages.includes(language)) return language;
    }
    return 'en';
}

// Where index.html marks the page's words: an element with any of these
// attributes.
export const markedElements = '[data-word], [data-word-aria-label], [data-word-content], [data-speaks]';

// The words that go on an element that index.html marks, from its
// attributes (name: value) in language, the page's: {text} for its own
// text (data-word, in the element's own lang where it has one), its
// attributes' values (data-word-aria-label, data-word-content), and the
// text of its .speaks child (data-speaks: the language that a program
// speaks). The page (language.js) and its assembly (assemble.mjs) fill
// them in by this.
export function wordsOf(attributes, language) {
    const say = (inLanguage, key) => {
        const text = pageWords[inLanguage]?.[key];
        if (typeof text !== 'string') throw new Error(`index.html: no word "${key}" in ${inLanguage}`);
        return text;
    };
    const put = {attributes: {}};
    if (attributes['data-word'] !== undefined) put.text = say(attributes.lang ?? language, attributes['data-word']);
    if (attributes['data-word-aria-label'] !== undefined)
        put.attributes['aria-label'] = say(language, attributes['data-word-aria-label']);
    if (attributes['data-word-content'] !== undefined)
        put.attributes.content = say(language, attributes['data-word-content']);
    if (attributes['data-speaks'] !== undefined) put.speaks = say(language, `speaks.${attributes['data-speaks']}`);
    return put;
}
