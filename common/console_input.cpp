#include "console_input.hpp"

#include <cctype>
#include <climits>
#include <cstdio>

// The next character of standard input, or EOF. Once standard output has
// failed, nobody sees the answers any more, and input counts as ended: the
// dialogue then stops as it would there instead of going on unseen. (Where
// the reads of stdin are hooked, the hook ends them too; this also covers
// the builds without one.)
static int
next_char(void)
{
    if (ferror(stdout))
        return EOF;
    return getchar();
}

int
read_int(int *value)
{
    int c;
    int negative = 0;
    // Whether a digit was seen, not how many: a count could overflow on a
    // long enough run of digits.
    int seen_digit = 0;
    long long magnitude = 0;
    // One past INT_MAX: the magnitude of INT_MIN. Anything beyond it is out of
    // range, so accumulating stops there and the sum can never overflow.
    const long long limit = static_cast<long long>(INT_MAX) + 1;

    do {
        c = next_char();
    } while (c != EOF && isspace(c));
    if (c == EOF)
        return EOF;

    if (c == '+' || c == '-') {
        negative = c == '-';
        c = next_char();
    }
    while (c != EOF && isdigit(c)) {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (c - '0');
        seen_digit = 1;
        c = next_char();
    }
    // One character read can always be pushed back.
    if (c != EOF)
        (void)ungetc(c, stdin);

    if (!seen_digit)
        return 0;
    if (negative)
        magnitude = -magnitude;
    if (magnitude < INT_MIN || magnitude > INT_MAX)
        return 0;
    *value = static_cast<int>(magnitude);
    return 1;
}

int
discard_rest_of_line(void)
{
    int c;

    while ((c = next_char()) != EOF) {
        if (c == '\n')
            return 1;
    }
    return 0;
}
