#include "console_input.hpp"

#include <cctype>
#include <climits>
#include <cstdio>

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
        c = getchar();
    } while (c != EOF && isspace(c));
    if (c == EOF)
        return EOF;

    if (c == '+' || c == '-') {
        negative = c == '-';
        c = getchar();
    }
    while (c != EOF && isdigit(c)) {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (c - '0');
        seen_digit = 1;
        c = getchar();
    }
    if (c != EOF)
        ungetc(c, stdin);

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

    while ((c = getchar()) != EOF) {
        if (c == '\n')
            return 1;
    }
    return 0;
}
