// The plain first screen: until the terminal is made, what a run writes
// shows on a plain screen of the same font and colours, and the keys typed
// wait, shown as typed. Making the terminal (running its script, opening
// it) is the page's heaviest step, which would keep a slow phone's first
// prompt waiting. Only text: what moves the cursor otherwise is the
// terminal's to draw.

// What the keys typed show: Enter a new line, Backspace the last character
// of the line being typed (not one that the program wrote, nor past a line
// sent), other controls nothing.
export function typedText(keys) {
    let typing = '';
    for (const key of keys) {
        if (key === '\r') typing += '\n';
        else if (key === '\x7f') typing = typing.endsWith('\n') ? typing : [...typing].slice(0, -1).join('');
        else if (key >= ' ') typing += key;
    }
    return typing;
}

// What of a run's output shows: its text, line feeds and Tabs, no other
// control.
export const shownText = (text) =>
    [...text].filter((c) => (c >= ' ' && c !== '\x7f') || c === '\n' || c === '\t').join('');

export class FirstScreen {
    // box: the element that it shows in, the terminal's room.
    constructor(box) {
        this.box = box;
        this.shown = null; // its element, while it shows
        this.text = '';
        this.keys = [];
    }

    type(data) {
        this.keys.push(data);
        if (this.shown !== null) this.draw();
    }

    draw() {
        this.shown.firstChild.data = shownText(this.text) + typedText(this.keys);
    }

    write(text) {
        if (this.shown === null) {
            this.shown = document.createElement('pre');
            this.shown.id = 'first-screen';
            // The log says it to a screen reader, as it does what the terminal shows.
            this.shown.setAttribute('aria-hidden', 'true');
            const cursorCell = document.createElement('span');
            cursorCell.textContent = ' ';
            this.shown.append(document.createTextNode(''), cursorCell);
            this.box.append(this.shown);
        }
        this.text += text;
        this.draw();
    }

    clear() {
        this.text = '';
        this.keys = [];
        if (this.shown !== null) this.shown.firstChild.data = '';
    }

    // What it showed and what was typed, for the terminal that takes over;
    // its element stays until the terminal has drawn the same.
    handOver() {
        const given = {text: this.text, keys: this.keys, shown: this.shown};
        this.shown = null;
        this.text = '';
        this.keys = [];
        return given;
    }
}
