// What the page's test reads of it, and nothing else of its insides: the
// terminal's columns, its input, its surface and its rows as drawn (null
// until a program is first chosen and the terminal made), whether a row of
// the screen continues the one above, and what the run sent to its program;
// and the one thing that it does to it: reset(), the page back to no
// program chosen, as it opened but for what a page open a while has (the
// terminal, once made; the programs, loaded; the log, which speaks at once;
// the last program's language on the terminal and the log, until the next
// starts), so that a check of what the terminal does may begin where the
// check before it ended, without loading the page again.

// screen: the Screen; current(): the run that has it, or null; reset():
// the page back to no program chosen.
export function openToTest(screen, current, reset) {
    self.pageUnderTest = {
        columns: () => screen.terminalColumns,
        get input() {
            return screen.part('input');
        },
        get surface() {
            return screen.part('surface');
        },
        get rows() {
            return screen.part('rows');
        },
        wrapped: (row) => screen.wrapped(row),
        sent: () => (current() === null ? [] : current().sent),
        reset,
    };
}
