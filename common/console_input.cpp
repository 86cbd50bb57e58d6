#include "console_input.hpp"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>

// Whether input counts as ended because standard output has failed. (Where
// the console hooks the reads of stdin, the hook ends them too; this holds
// where it cannot, and between two reads of one buffer.)
static int
output_failed(void)
{
    return ferror(stdout);
}

// The next character of standard input, or EOF.
static int
next_char(void)
{
    if (output_failed())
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

// A C-style variadic function, since vscanf, which does the reading, takes
// a va_list; the compiler checks each call's items against its format.
int
scan_input(const char *format, ...) // NOLINT(cert-dcl50-cpp)
{
    if (output_failed())
        return EOF;

    va_list items;
    va_start(items, format);
    // va_start has set the list: clang-tidy 14's checker loses track of it
    // when it checks this file among others.
    int converted = vscanf(format, items); // NOLINT(clang-analyzer-valist.Uninitialized)
    va_end(items);
    return converted;
}
