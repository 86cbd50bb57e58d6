// What the page's test reads of it, and nothing else of its insides: the
// terminal's columns, its input, its surface and its rows as drawn (null
// until a program is first chosen and the terminal made), whether a row of
// the screen continues the one above, and what the run sent to its program.

// screen: the Screen; current(): the run that has it, or null.
export function openToTest(screen, current) {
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
    };
}
