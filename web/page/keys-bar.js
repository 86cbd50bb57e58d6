// The keys' bar: the keys that a soft keyboard lacks (index.html's
// buttons with a data-key, each sending what controlKeys gives for it), and
// in their place, once a run has ended, what became of it and a button
// that runs it again. The bar stays in sight beside the terminal where the
// status line may be out of it (a phone); the status line says the end to a
// screen reader. A press keeps the focus, and the soft keyboard, where it
// was: in the terminal, mostly.
import {controlKeys} from './keys.js';

export class KeysBar {
    // bar: its element; words: the page's; onKey(data): a key pressed;
    // onAgain(): the run again.
    constructor(bar, words, {onKey, onAgain}) {
        this.words = words;
        this.keys = Array.from(bar.querySelectorAll('button[data-key]'));
        this.end = bar.querySelector('#end');
        this.said = bar.querySelector('#end-said');
        this.again = bar.querySelector('#again');
        this.ending = null; // {key, values} of the run that ended, while it is shown
        for (const button of bar.querySelectorAll('button'))
            button.addEventListener('pointerdown', (event) => event.preventDefault());
        for (const button of this.keys) button.addEventListener('click', () => onKey(controlKeys[button.dataset.key]));
        this.again.addEventListener('click', onAgain);
    }

    // ending: how the run ended ({key, values}, values.name its program),
    // or null while it runs.
    show(ending) {
        this.ending = ending;
        for (const key of this.keys) key.hidden = ending !== null;
        this.end.hidden = ending === null;
        if (ending === null) return;
        this.said.textContent = this.words.say(ending.key, ending.values);
        this.again.textContent = this.words.say('again', {name: ending.values.name});
    }

    // Another language: the end said in it.
    switchedTo() {
        this.show(this.ending);
    }
}
