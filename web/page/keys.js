// Keys as the terminal sends them: a key pressed, translated as the
// terminal would (for the first screen, before the terminal is made), and
// the control keys that the keys' bar offers, by the letter that names
// them.

// Ctrl and a letter: what the terminal sends for it. The keys' bar offers
// these (index.html's data-key), and the first screen takes them typed.
export const controlKeys = {d: '\x04', c: '\x03'};

// A key pressed (a keydown event's isComposing, altKey, metaKey, ctrlKey
// and key), as the terminal would send it; null for one that the page or
// the browser keeps (Tab, shortcuts).
export function keyData(event) {
    if (event.isComposing || event.altKey || event.metaKey) return null;
    if (event.ctrlKey) return controlKeys[event.key.toLowerCase()] ?? null;
    if (event.key === 'Enter') return '\r';
    if (event.key === 'Backspace') return '\x7f';
    return [...event.key].length === 1 ? event.key : null;
}
