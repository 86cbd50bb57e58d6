// What the page's test types, and what a person must then see, with what
// makes it for a number of columns. The programs' own texts come from
// programs.mjs, the page's words from page/words.js.
import {calculator, circle_calc, prime_check, triangle_check} from './programs.mjs';
import {pageLanguages, pageWords} from '../page/words.js';

// The calculator's prompt, and its question, as a row of the screen shows
// them: after the line feed that each begins with.
export const calculatorPrompt = calculator.prompt.trimStart();
export const question = calculator.question.trimStart();

// What the screen shows of text that a program wrote, the line editor's
// echo in it: each line without the blanks at its end, and no empty lines
// at the end.
export const onScreen = (text) =>
    text
        .split('\n')
        .map((line) => line.trimEnd())
        .join('\n')
        .replace(/\n+$/, '');

export const desktop = {width: 1280, height: 800};
export const phone = {width: 360, height: 740};

// Each program's dialogue, typed key by key: [prompt, keys] steps, and the
// whole screen at the end. Keys: \r is Enter, \b Backspace, \t Tab, \x1b
// Esc, \x15 Ctrl-U, \x04 Ctrl-D, \x03 Ctrl-C; the rest is text.
export const dialogues = [
    {
        name: 'prime_check',
        steps: [[prime_check.prompt.trimEnd(), 'abc\x1512\b\b98\b7\r']],
        screen: onScreen(`${prime_check.prompt}97\n${prime_check.prime}`),
    },
    {
        name: 'circle_calc',
        steps: [[circle_calc.prompt.trimEnd(), '7\r']],
        screen: onScreen(
            `${circle_calc.prompt}7\n${circle_calc.circumference}43.982300${circle_calc.area}153.938049${circle_calc.end}`,
        ),
    },
    {
        name: 'triangle_check',
        steps: [[triangle_check.prompt.trimEnd(), '3 4 5\r']],
        screen: onScreen(`${triangle_check.prompt}3 4 5\n${triangle_check.triangle}`),
    },
    {
        name: 'calculator',
        steps: [
            [calculatorPrompt.trimEnd(), '3 + 5\r'],
            [question, 'y\r'],
            [calculatorPrompt.trimEnd(), '1 / 0\r'],
            [question, 'n\r'],
        ],
        screen: onScreen(
            `${calculator.prompt}3 + 5\n${calculator.the_result}8.000000${calculator.question}y\n` +
                `${calculator.prompt}1 / 0\n${calculator.zero_divisor}${calculator.question}n`,
        ),
    },
];

// The line editor at the calculator's prompt, where it needs a terminal on
// screen (the rest is in layout.test.mjs): what is typed, what the screen
// then shows after the prompt, and what the program is sent on Enter.
// wrap(cols) is text that runs past the end of the prompt's row by three
// columns; fill(cols), text that ends in the row's last column.
const promptEnd = (cols) => ((calculatorPrompt.length - 1) % cols) + 1;
const wrap = (cols) => '1'.repeat(cols - promptEnd(cols) + 3);
const fill = (cols) => '1'.repeat(cols - promptEnd(cols));
// The blanks that a Tab typed at the prompt's end makes, at each number of
// columns that the test's pages have (a phone's differ with the engine's
// font). The prompt's 36 columns leave the cursor in column 36 (from 0),
// whose next tab stop is 40: at 80 and 47 columns, 4 blanks. At 38, the
// row's last column, 37, comes first: 1 blank. At 36, the prompt fills its
// row, and the cursor waits at the row's end, where a Tab moves it nowhere.
const tabBlanks = {80: 4, 47: 4, 38: 1, 36: 0};
const blanksOfTab = (cols) => {
    if (!(cols in tabBlanks)) throw new Error(`tables.mjs: no blanks of a Tab written for ${cols} columns`);
    return ' '.repeat(tabBlanks[cols]);
};
export const editorRows = [
    {what: 'Backspace after a Tab', keys: () => '7\t\b+ 1', shows: '7+ 1', sent: '7+ 1\n'},
    {
        what: 'Backspace after two Tabs and text',
        keys: () => '\t7\t+\b\b+ 1',
        shows: (cols) => `${blanksOfTab(cols)}7+ 1`,
        sent: '\t7+ 1\n',
    },
    {what: 'Backspace after a wide character', keys: () => '3中\b + 4', shows: '3 + 4', sent: '3 + 4\n'},
    {what: 'Backspace after an emoji', keys: () => '3😀\b + 4', shows: '3 + 4', sent: '3 + 4\n'},
    {what: 'Backspace after a combining mark', keys: () => '5e\u0301\b - 1', shows: '5 - 1', sent: '5 - 1\n'},
    {what: 'a combining mark kept, with its letter', keys: () => '9 e\u0301', shows: '9 e\u0301', sent: '9 e\u0301\n'},
    {what: 'a combining mark alone marks nothing', keys: () => '\u03012', shows: '2', sent: '\u03012\n'},
    {what: 'multi-byte text, Hungarian and CJK', keys: () => 'ő 中', shows: 'ő 中', sent: 'ő 中\n'},
    {
        what: 'Ctrl-U after a Tab, a wide character and a combining mark',
        keys: () => '8\t中e\u0301\x152 * 2',
        shows: '2 * 2',
        sent: '2 * 2\n',
    },
    {
        what: 'Backspace back across the end of a wrapped row',
        keys: (cols) => `${wrap(cols)}\b\b\b\b`,
        shows: (cols) => wrap(cols).slice(0, -4),
        sent: (cols) => `${wrap(cols).slice(0, -4)}\n`,
    },
    {
        what: "Backspace to a line that ends in the row's last column",
        keys: (cols) => `${fill(cols)}2\b3`,
        shows: (cols) => `${fill(cols)}3`,
        sent: (cols) => `${fill(cols)}3\n`,
    },
    {what: 'Ctrl-U on a wrapped line', keys: (cols) => `${wrap(cols)}中\x156 * 7`, shows: '6 * 7', sent: '6 * 7\n'},
];

// The widths that a phone and a tablet give the page, from WCAG's 320 CSS px.
export const sizes = [
    ['320 portrait', {width: 320, height: 568}],
    ['360 portrait', phone],
    ['740 landscape', {width: 740, height: 360}],
    ['tablet portrait', {width: 768, height: 1024}],
    ['tablet landscape', {width: 1024, height: 768}],
];

// What axe-core runs: every WCAG 2.x A and AA rule (2.2's AA, which its
// default leaves out, too), and its best practice.
export const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

// The colour schemes that a reader may prefer.
export const schemes = ['light', 'dark'];

// What assistive technology is told of the page: each region and control,
// by the selector that finds it, with its role and its accessible name: the
// key of the page's words (page/words.js) that names it, in each of the
// page's languages; a program's link, its name and the language it speaks.
const named = [
    ['nav', 'navigation', 'programs'],
    ['nav a[data-program=prime_check]', 'link', (words) => `prime_check ${words['speaks.hu']}`],
    ['nav a[data-program=calculator]', 'link', (words) => `calculator ${words['speaks.en']}`],
    ['#languages', 'group', 'language'],
    ['#console', 'region', 'terminal'],
    ['#console textarea', 'textbox', 'terminalInput'],
    ['button[data-key=d]', 'button', 'endOfInput'],
    ['button[data-key=c]', 'button', 'interrupt'],
    ['#copy', 'button', 'copy'],
    ['#save', 'button', 'save'],
    ['#transcript', 'log', 'transcript'],
    ['#manual', 'region', 'manual'],
];
export const accessibleElements = Object.fromEntries(
    pageLanguages.map((language) => {
        const words = pageWords[language];
        return [
            language,
            named.map(([selector, role, name]) => [
                selector,
                role,
                typeof name === 'function' ? name(words) : words[name],
            ]),
        ];
    }),
);

// What each program's manual page shows in Hungarian (its first two
// sections' names, the header's volume and the date's form), and what mandoc
// writes in English, which it must not show: the manual's own words, not the
// page's, which are page/words.js's.
export const hungarian = {
    manualShows: ['NÉV', 'LEÍRÁS', 'Általános parancsok kézikönyve', /\b2026\. december 1\d\./],
    manualNotEnglish: ['NAME', 'DESCRIPTION', 'General Commands Manual', 'December'],
};
