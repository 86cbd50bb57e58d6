// Keeping the session, until the next program starts: copied, or saved as
// NAME.txt, in UTF-8, from the Copy and Save buttons.

function copied(text, words) {
    if (navigator.clipboard !== undefined) return navigator.clipboard.writeText(text);
    // Where the page is no secure context: the way before the Clipboard API.
    const area = document.createElement('textarea');
    area.value = text;
    document.body.append(area);
    area.select();
    const done = document.execCommand('copy');
    area.remove();
    return done ? Promise.resolve() : Promise.reject(new Error(words.say('refused')));
}

function saved(name, text) {
    const file = document.createElement('a');
    file.href = URL.createObjectURL(new Blob([`${text}\n`], {type: 'text/plain;charset=utf-8'}));
    file.download = `${name}.txt`;
    file.click();
    // Kept a while: a browser may read it after the click has returned.
    setTimeout(() => URL.revokeObjectURL(file.href), 60_000);
    return file.download;
}

// buttons: the element that holds #copy and #save; words: the page's;
// status: the status line (status.js); current(): the run that has the
// screen, or null.
export function keepSessions(buttons, words, status, current) {
    // A press keeps the focus, and the soft keyboard, where it was.
    for (const button of buttons.querySelectorAll('button'))
        button.addEventListener('pointerdown', (event) => event.preventDefault());
    buttons.querySelector('#copy').addEventListener('click', () => {
        const run = current();
        if (run === null) {
            status.tell('noSession');
            return;
        }
        copied(run.session(), words).then(
            () => status.tell('copied', {name: run.name}),
            (error) => status.tell('notCopied', {error: error.message}),
        );
    });
    buttons.querySelector('#save').addEventListener('click', () => {
        const run = current();
        if (run === null) {
            status.tell('noSession');
            return;
        }
        status.tell('saved', {name: run.name, file: saved(run.name, run.session())});
    });
}
