#include "console_input.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// Whether input counts as ended because standard output has failed: nobody
// sees the answers any more. Each reader asks once, before it reads, not at
// every character: output fails only as it is written, and nothing is
// written while a reader reads, but by the console's hook on the reads of
// stdin, which flushes standard output before the stream fills again and
// itself ends input when that fails. So this holds where reads cannot be
// hooked, and for type-ahead read before the output failed.
static int
output_failed(void)
{
    return ferror(stdout);
}

// The next character of standard input, or EOF. glibc's getchar locks the
// stream for every character, and the programs have one thread.
static int
next_char(void)
{
#ifdef __GLIBC__
    return getchar_unlocked();
#else
    return getchar();
#endif
}

// The next character of standard input that is not white space (line feeds
// included), or EOF: where every reader here starts, when output has not
// failed.
static int
next_non_space(void)
{
    int c;

    if (output_failed())
        return EOF;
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

    if (output_failed())
        return 0;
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
// number halfway between two doubles has at most 768 significant decimal
// digits (between the two largest subnormals), and 15 hexadecimal ones
// (1 + 2^-53 is 0x1.00000000000008). Those beyond count only as zero or not.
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

// The significant digits of a number, as 0.DIGITS times the base (10 or 16)
// to the power of position.
struct Mantissa {
    // The digits kept, one more for those beyond, and the end.
    char digits[decimal_digits_kept + 2];
    int count;
    int kept;
    int nonzero_beyond;
    long long position;
    // Whether the digits that come now stand after the point.
    int after_point;
    int base;
};

static_assert(hex_digits_kept <= decimal_digits_kept, "Mantissa::digits holds the decimal count");

static void
add_digit(Mantissa *m, int digit)
{
    // Zeros before the first significant digit only move the point.
    if (m->count == 0 && digit == 0) {
        if (m->after_point)
            m->position = bounded(m->position - 1, position_bound);
        return;
    }
    if (!m->after_point)
        m->position = bounded(m->position + 1, position_bound);
    if (m->count < m->kept)
        m->digits[m->count++] = "0123456789abcdef"[digit];
    else if (digit != 0)
        m->nonzero_beyond = 1;
}

// A decimal number of at most 15 digits is a double exactly, and so is
// every power of ten up to 10^22: their product or quotient, one operation,
// is the number rounded correctly, as strtod would round it, at a fraction
// of its cost (Clinger's fast path), for the numbers that people type. It
// needs doubles computed in double precision, as the build sees to on
// 32-bit x86.
static const int exact_digits = 15;
static const double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
static const long long exact_power_bound =
    sizeof exact_powers_of_ten / sizeof exact_powers_of_ten[0] - 1;

// Stores in *value the decimal 0.DIGITS times ten to the power, and returns
// 1, where both of its parts are doubles exactly; returns 0 elsewhere, and
// for a hexadecimal number.
static int
converted_exactly(const Mantissa *m, long long power, double *value)
{
    // The digits as a whole number, and the power of ten that scales it.
    long long scale = power - m->count;
    long long whole = 0;

    if (m->base != 10 || m->count > exact_digits || scale < -exact_power_bound ||
        scale > exact_power_bound)
        return 0;
    for (int i = 0; i < m->count; i++)
        whole = whole * 10 + (m->digits[i] - '0');
    if (scale < 0)
        *value = static_cast<double>(whole) / exact_powers_of_ten[-scale];
    else
        *value = static_cast<double>(whole) * exact_powers_of_ten[scale];
    return 1;
}

// The positive number 0.DIGITS times the base to the power, by the C
// library's strtod, in the spelling that every strtod reads alike.
static double
converted(const Mantissa *m, long long power)
{
    // "0x0.", the digits, "p", the exponent's sign and digits, and the end.
    char spelling[4 + sizeof m->digits + 1 + 1 + 20 + 1];

    (void)snprintf(spelling, sizeof spelling, "%s0.%s%c%lld", m->base == 16 ? "0x" : "", m->digits,
                   m->base == 16 ? 'p' : 'e', power);
    // strtod reports a number beyond the range of double in errno, which
    // the console keeps for its own failures.
    int saved_errno = errno;
    double magnitude = std::strtod(spelling, nullptr);
    errno = saved_errno;
    return magnitude;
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
    int seen_digit = 0;
    int seen_exponent = 0;
    // Whether the last character taken was the exponent's letter, which a
    // sign may follow.
    int sign_may_follow = 0;
    int exponent_negative = 0;
    int seen_exponent_digit = 0;
    long long exponent = 0;
    Mantissa m = {{0}, 0, decimal_digits_kept, 0, 0, 0, 10};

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
            m.base = 16;
            m.kept = hex_digits_kept;
            c = next_char();
        } else {
            seen_digit = 1;
        }
    }
    // Takes characters for as long as they could continue a number, and
    // leaves the first that cannot unread.
    for (;; c = next_char()) {
        int digit = digit_value(c, seen_exponent ? 10 : m.base);
        if (digit >= 0 && seen_exponent) {
            if (exponent < position_bound)
                exponent = exponent * 10 + digit;
            seen_exponent_digit = 1;
        } else if (digit >= 0) {
            add_digit(&m, digit);
            seen_digit = 1;
        } else if (sign_may_follow && (c == '+' || c == '-')) {
            exponent_negative = c == '-';
        } else if (seen_digit && !seen_exponent && lower(c) == (m.base == 16 ? 'p' : 'e')) {
            seen_exponent = 1;
            // No point may follow.
            m.after_point = 1;
            sign_may_follow = 1;
            continue;
        } else if (!m.after_point && c == '.') {
            m.after_point = 1;
        } else {
            if (c != EOF)
                (void)ungetc(c, stdin);
            break;
        }
        sign_may_follow = 0;
    }

    // A decimal number needs a digit; a hexadecimal one needs something after
    // its "0x", and is 0 when that is only a point.
    if (m.base == 10 ? !seen_digit : !seen_digit && !m.after_point)
        return 0;
    if (seen_exponent_digit)
        exponent = exponent_negative ? -exponent : exponent;
    else
        exponent = 0;
    if (m.nonzero_beyond)
        m.digits[m.count++] = '1';
    m.digits[m.count] = '\0';
    long long power = bounded(m.position * (m.base == 16 ? 4 : 1) + exponent, exponent_bound);
    double magnitude = 0;
    if (m.count != 0 && !converted_exactly(&m, power, &magnitude))
        magnitude = converted(&m, power);
    // Rounding to nearest is symmetric: the sign can come after it.
    *value = negative ? -magnitude : magnitude;
    return 1;
}
