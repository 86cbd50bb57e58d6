// The page's own words, in English and in Hungarian, and the language that
// the page speaks: the reader's own choice, remembered; else the address's
// lang parameter; else the first of the two in the browser's languages;
// else English. Every text that the page shows or a screen reader speaks
// of it is here, and nowhere else: index.html marks where each goes
// (data-word for an element's text, data-word-aria-label and
// data-word-content for those attributes), the assembly fills in the English (an element with a lang of
// its own, that language's), and this script puts in the reader's language
// as the page starts and whenever the reader switches; beside each
// program's name (data-speaks, the one place that states it), the language
// that the program speaks. {name}-like
// placeholders are filled in by say(). It runs first of the page's
// scripts, before the page's <title> (index.html): the title is in the
// reader's language from the first moment, and the rest once the page is
// read, before it is first drawn. The programs' own dialogues are not
// the page's words: each program speaks its own language. A classic
// script, which a file: page can load.
/* global module -- Node's, where the assembly and words.test.mjs load this */
'use strict';

const pageWords = {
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
            'lezárja a bemenetet, a Ctrl+C megszakítja a programot. Az Esc, majd a Tab kilép a terminálból. Ha egy ' +
            'programot újra kiválaszt, elölről indul.',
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
const sameInEveryLanguage = [];

const pageLanguages = Object.keys(pageWords);

// The words of text filled in: each {key} by values[key].
function fillWords(text, values = {}) {
    return text.replace(/\{(\w+)\}/g, (whole, key) => (key in values ? String(values[key]) : whole));
}

// stored: the reader's choice, or null; address: the address's lang
// parameter, or null; preferred: the browser's languages, in order.
function chooseLanguage(stored, address, preferred) {
    for (const choice of [stored, address]) if (pageLanguages.includes(choice)) return choice;
    for (const tag of preferred) {
        const language = tag.toLowerCase().split('-')[0];
        if (pageLanguages.includes(language)) return language;
    }
    return 'en';
}

if (typeof module === 'object') {
    module.exports = {pageWords, pageLanguages, sameInEveryLanguage, fillWords, chooseLanguage};
} else {
    // In the page: the language chosen, the page's words in it, and the
    // switch. Storage may be refused (a sandbox, a private window): the
    // choice then lasts as long as the page.
    const storageKey = 'console-programs-language';
    const stored = () => {
        try {
            return localStorage.getItem(storageKey);
        } catch {
            return null;
        }
    };
    const listeners = [];
    const words = {
        language: chooseLanguage(
            stored(),
            new URLSearchParams(location.search).get('lang'),
            navigator.languages || [navigator.language],
        ),
        say: (key, values) => fillWords(pageWords[words.language][key], values),
        // callback(language), after each switch.
        onSwitch: (callback) => listeners.push(callback),
        switchTo(language) {
            try {
                localStorage.setItem(storageKey, language);
            } catch {
                // remembered for this page only
            }
            if (language === words.language) return;
            words.language = language;
            show();
            for (const callback of listeners) callback(language);
        },
    };
    // Every marked text and attribute, but the texts that keep a language
    // of their own (the switch's, and the text shown where no script runs);
    // and beside each program's name, the language that it speaks.
    // (What already reads so is left alone: the English page, as assembled,
    // is not laid out again.)
    // (An element may come before its children while the page is read.)
    const put = (element, text) => {
        if (element !== null && element.textContent !== text) element.textContent = text;
    };
    const putAttribute = (element, name, text) => {
        if (element.getAttribute(name) !== text) element.setAttribute(name, text);
    };
    const show = () => {
        putAttribute(document.documentElement, 'lang', words.language);
        for (const element of document.querySelectorAll('[data-word]:not([lang])'))
            put(element, words.say(element.dataset.word));
        for (const element of document.querySelectorAll('[data-word-aria-label]'))
            putAttribute(element, 'aria-label', words.say(element.dataset.wordAriaLabel));
        for (const element of document.querySelectorAll('[data-word-content]'))
            putAttribute(element, 'content', words.say(element.dataset.wordContent));
        for (const link of document.querySelectorAll('[data-speaks]'))
            put(link.querySelector('.speaks'), words.say(`speaks.${link.dataset.speaks}`));
        for (const button of document.querySelectorAll('[data-language]'))
            putAttribute(button, 'aria-pressed', String(button.dataset.language === words.language));
    };
    const start = () => {
        for (const button of document.querySelectorAll('[data-language]'))
            button.addEventListener('click', () => words.switchTo(button.dataset.language));
        show();
        // The title put in below, which the page's own now holds.
        for (const title of document.querySelectorAll('title:not([data-word])')) title.remove();
    };
    // The title at once, where the page's, not yet read, holds the English
    // (a title of its own, which comes first); the rest once the page is read.
    if (words.language !== 'en') document.title = words.say('title');
    putAttribute(document.documentElement, 'lang', words.language);
    // Each word as soon as the parser puts its element in, before the page
    // can be drawn with the English of the assembly (observers run before
    // any frame), so that nothing moves when the words change; the switch
    // once the page is read.
    if (document.readyState === 'loading') {
        const parsed = new MutationObserver(show);
        parsed.observe(document, {childList: true, subtree: true});
        document.addEventListener('DOMContentLoaded', () => {
            parsed.disconnect();
            start();
        });
    } else start();
    self.pageWords = words;
}
