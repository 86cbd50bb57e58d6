// The page in the reader's language: the language chosen (the reader's
// own choice, remembered; else the address's lang parameter; else the first
// of the page's languages in the browser's; else English), the page's words
// (words.js) put in where index.html marks them, and the switch. It runs
// first of the page's scripts, before the page's <title> (index.html): the
// title is in the reader's language from the first moment, and the rest
// once the page is read, before it is first drawn. The page's other scripts
// (page.js, which runs later) take the words from self.pageWords.
import {chooseLanguage, fillWords, markedElements, pageWords, wordsOf} from './words.js';

// Storage may be refused (a sandbox, a private window): the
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
// Every marked text and attribute (words.js's wordsOf, as the assembly
// fills them in), but the texts that keep a language of their own (the
// switch's, and the text shown where no script runs), which stay as
// assembled; and beside each program's name, the language that it speaks.
// (What already reads so is left alone: the English page, as assembled,
// is not laid out again.)
// (An element may come before its children while the page is read.)
const putText = (element, text) => {
    if (element !== null && element.textContent !== text) element.textContent = text;
};
const putAttribute = (element, name, text) => {
    if (element.getAttribute(name) !== text) element.setAttribute(name, text);
};
const show = () => {
    putAttribute(document.documentElement, 'lang', words.language);
    for (const element of document.querySelectorAll(markedElements)) {
        const attributes = Object.fromEntries(Array.from(element.attributes, ({name, value}) => [name, value]));
        const put = wordsOf(attributes, words.language);
        if (put.text !== undefined && !element.hasAttribute('lang')) putText(element, put.text);
        for (const [name, text] of Object.entries(put.attributes)) putAttribute(element, name, text);
        if (put.speaks !== undefined) putText(element.querySelector('.speaks'), put.speaks);
    }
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
