#include "console_input.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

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

// The next character of standard input that is not white space (line feeds
// included), or EOF: where every reader here starts.
static int
next_non_space(void)
{
    int c;

    do {
        c = next_char();
    } while (c != EOF && isspace(c));
    return c;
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

    c = next_non_space();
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

int
read_char(char *value)
{
    int c = next_non_space();

    if (c == EOF)
        return EOF;
    *value = static_cast<char>(c);
    return 1;
}

// Reading real numbers. glibc's scanf collects the characters that can still
// begin a number, leaves the last one unread, and lets strtod convert the
// longest number at the start of what it collected; the rest is lost. Each C
// library collects differently (musl and MinGW refuse "1.5e+", say), so
// the collecting is done here, as glibc does it, and only a number in a
// spelling that every strtod reads alike and rounds correctly goes to the C
// library: "0.DIGITSeEXP", or "0x0.DIGITSpEXP" in hexadecimal.

// The significant digits that can decide how a number rounds to double: a
// number halfway between two doubles has at most 767 significant decimal
// digits, and 14 hexadecimal ones. Those beyond count only as zero or not.
static const int decimal_digits_kept = 800;
static const int hex_digits_kept = 30;

// Bounds positions and exponents far beyond any double's range, and far
// below where long long overflows, however long the input runs.
static const long long position_bound = 1LL << 50;
// Bounds the exponent written out: at most 800 digits, each of which could
// have shifted it, stand between this and the range of a double.
static const long long exponent_bound = 100000;

static long long
bounded(long long n, long long bound)
{
    return n < -bound ? -bound : n > bound ? bound : n;
}

static int
lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The value of c as a digit of the base (10 or 16), or -1.
static int
digit_value(int c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && lower(c) >= 'a' && lower(c) <= 'f')
        return lower(c) - 'a' + 10;
    return -1;
}

// The significant digits of a number, as 0.DIGITS times the base to the
// power of position.
struct Mantissa {
    char digits[decimal_digits_kept + 2];
    int count;
    int kept;
    int nonzero_beyond;
    long long position;
};

static void
add_digit(Mantissa *m, int digit, int after_point)
{
    // Zeros before the first significant digit only move the point.
    if (m->count == 0 && digit == 0) {
        if (after_point)
            m->position = bounded(m->position - 1, position_bound);
        return;
    }
    if (!after_point)
        m->position = bounded(m->position + 1, position_bound);
    if (m->count < m->kept)
        m->digits[m->count++] = "0123456789abcdef"[digit];
    else if (digit != 0)
        m->nonzero_beyond = 1;
}

// Reads the rest of a word whose first letter has been read, in any case.
// A letter that does not match is lost with those before it, as in glibc.
static int
read_rest_of_word(const char *rest)
{
    for (; *rest != '\0'; ++rest) {
        int c = next_char();
        if (c == EOF || lower(c) != *rest)
            return 0;
    }
    return 1;
}

int
read_double(double *value)
{
    int c;
    int negative = 0;
    int base = 10;
    int seen_digit = 0;
    int seen_point = 0;
    int seen_exponent = 0;
    // Whether the last character taken was the exponent's letter, which a
    // sign may follow.
    int sign_may_follow = 0;
    int exponent_negative = 0;
    int seen_exponent_digit = 0;
    long long exponent = 0;
    Mantissa m = {{0}, 0, decimal_digits_kept, 0, 0};
    // Sign, "0x0.", the digits, one more for those beyond, "p", the
    // exponent's sign and digits, and the end.
    char spelling[1 + 4 + decimal_digits_kept + 1 + 1 + 1 + 20 + 1];

    c = next_non_space();
    if (c == EOF)
        return EOF;

    if (c == '+' || c == '-') {
        negative = c == '-';
        c = next_char();
        if (c == EOF)
            return 0;
    }
    if (lower(c) == 'n') {
        if (!read_rest_of_word("an"))
            return 0;
        // The sign of a NaN is kept, as glibc keeps it.
        *value = std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
        return 1;
    }
    if (lower(c) == 'i') {
        if (!read_rest_of_word("nf"))
            return 0;
        // "inf" may go on to "infinity", and must then get there.
        c = next_char();
        if (lower(c) == 'i') {
            if (!read_rest_of_word("nity"))
                return 0;
        } else if (c != EOF) {
            (void)ungetc(c, stdin);
        }
        *value = negative ? -std::numeric_limits<double>::infinity()
                          : std::numeric_limits<double>::infinity();
        return 1;
    }

    if (c == '0') {
        c = next_char();
        if (lower(c) == 'x') {
            base = 16;
            m.kept = hex_digits_kept;
            c = next_char();
        } else {
            seen_digit = 1;
        }
    }
    // Takes characters for as long as they could continue a number, and
    // leaves the first that cannot unread.
    for (;; c = next_char()) {
        int digit = digit_value(c, seen_exponent ? 10 : base);
        if (digit >= 0 && seen_exponent) {
            if (exponent < position_bound)
                exponent = exponent * 10 + digit;
            seen_exponent_digit = 1;
        } else if (digit >= 0) {
            add_digit(&m, digit, seen_point);
            seen_digit = 1;
        } else if (sign_may_follow && (c == '+' || c == '-')) {
            exponent_negative = c == '-';
        } else if (seen_digit && !seen_exponent && lower(c) == (base == 16 ? 'p' : 'e')) {
            seen_exponent = 1;
            seen_point = 1;
            sign_may_follow = 1;
            continue;
        } else if (!seen_point && c == '.') {
            seen_point = 1;
        } else {
            if (c != EOF)
                (void)ungetc(c, stdin);
            break;
        }
        sign_may_follow = 0;
    }

    // A decimal number needs a digit; a hexadecimal one needs something after
    // its "0x", and is 0 when that is only a point.
    if (base == 10 ? !seen_digit : !seen_digit && !seen_point)
        return 0;
    if (seen_exponent_digit)
        exponent = exponent_negative ? -exponent : exponent;
    else
        exponent = 0;
    if (m.nonzero_beyond)
        m.digits[m.count++] = '1';
    m.digits[m.count] = '\0';
    if (m.count == 0) {
        (void)snprintf(spelling, sizeof spelling, "%s0", negative ? "-" : "");
    } else {
        long long scale = base == 16 ? 4 : 1;
        long long power = bounded(m.position * scale + exponent, exponent_bound);
        (void)snprintf(spelling, sizeof spelling, "%s%s0.%s%c%lld", negative ? "-" : "",
                       base == 16 ? "0x" : "", m.digits, base == 16 ? 'p' : 'e', power);
    }
    // strtod reports a number beyond the range of double in errno, which
    // the console keeps for its own failures.
    int saved_errno = errno;
    *value = std::strtod(spelling, nullptr);
    errno = saved_errno;
    return 1;
}
