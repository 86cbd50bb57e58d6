// The terminal (xterm.js, whose script has run): made in the room that the
// page keeps for it, drawing by the page's widths of characters, in the
// reader's colours, its input as a soft keyboard should leave it.

// The reader's colours, as the page's (style.css), each text at least 7:1
// against its background; and a cursor that blinks only where the reader
// has not asked for less motion (lessMotion: the media query's list).
function followPreferences(terminal, lessMotion) {
    const darkScheme = matchMedia('(prefers-color-scheme: dark)');
    const follow = () => {
        const style = getComputedStyle(document.documentElement);
        const background = style.getPropertyValue('--terminal-background').trim();
        const text = style.getPropertyValue('--terminal-text').trim();
        terminal.options.theme = {background, foreground: text, cursor: text, cursorAccent: background};
        terminal.options.cursorBlink = !lessMotion.matches;
    };
    darkScheme.addEventListener('change', follow);
    lessMotion.addEventListener('change', follow);
    follow();
}

// The cursor blinks as xterm.js's own does, shown half a second and hidden
// half a second, and shown afresh wherever the terminal draws it again; but
// by a class of the room (style.css) that a timer turns on and off while the
// terminal has the focus. xterm.js's own blink is a CSS animation, for
// which a browser draws frame after frame for as long as the terminal has
// the focus, though the cursor changes only twice a second: a cost to a
// phone's battery, and to a desktop's processor, for nothing seen.
function blinkCursor(terminal, box, lessMotion) {
    let timer;
    const restart = () => {
        clearInterval(timer);
        box.classList.remove('cursor-hidden');
        if (terminal.options.cursorBlink && document.activeElement === terminal.textarea)
            timer = setInterval(() => box.classList.toggle('cursor-hidden'), 500);
    };
    terminal.onRender(restart);
    terminal.textarea.addEventListener('focus', restart);
    terminal.textarea.addEventListener('blur', restart);
    // After followPreferences' own listener, which sets cursorBlink.
    lessMotion.addEventListener('change', restart);
}

// box: its room; cols: its columns; fontSize: its font's; width: the
// columns that a code point takes (layout.js); words: the page's, for its
// input's label. Gives the terminal, the surface that it draws on (which a
// tap focuses), its rows of text as drawn, and its input.
export function makeTerminal({box, cols, fontSize, width, words}) {
    const {Terminal} = self;
    Terminal.strings.promptLabel = words.say('terminalInput');
    const terminal = new Terminal({
        convertEol: true, // a program's line feed starts a new line, as a console's driver does
        rows: 24,
        cols,
        fontFamily: 'monospace',
        fontSize,
        allowProposedApi: true, // for the widths below
    });
    terminal.unicode.register({
        version: 'page',
        wcwidth: width,
        // As the terminal's own: a character of no width joins the one before.
        charProperties(codePoint, preceding) {
            let w = width(codePoint);
            let joins = w === 0 && preceding !== 0;
            if (joins) {
                const before = (preceding >> 1) & 3;
                if (before === 0) joins = false;
                else w = before;
            }
            return (w << 1) | (joins ? 1 : 0);
        },
    });
    terminal.unicode.activeVersion = 'page';
    const lessMotion = matchMedia('(prefers-reduced-motion: reduce)');
    followPreferences(terminal, lessMotion);
    terminal.open(box);
    blinkCursor(terminal, box, lessMotion);
    // A soft keyboard that leaves what is typed as typed: no capitals, no
    // corrections, no suggestions.
    const input = terminal.textarea;
    input.setAttribute('autocomplete', 'off');
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('autocorrect', 'off');
    input.setAttribute('spellcheck', 'false');
    input.setAttribute('enterkeyhint', 'send');
    // Its label is the page's, in the page's language, inside a terminal that
    // speaks its program's.
    input.lang = words.language;
    return {
        terminal,
        surface: terminal.element.querySelector('.xterm-screen'),
        rows: terminal.element.querySelector('.xterm-rows'),
        input,
    };
}
