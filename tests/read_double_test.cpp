// read_double held against glibc's own scanf("%lf") on millions of inputs:
// the same result, the same value to the bit, and the same input left
// unread. Only where the C library is glibc, whose reading is the one to
// keep; elsewhere the calculator's dialogues hold it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "console_input.hpp"
#include "glibc_nan.hpp"

namespace
{

#ifdef __GLIBC__

struct Reading {
    int result;
    std::uint64_t bits; // of the value stored, or of the one already there
    std::string left;   // what stays unread
};

// What is still unread on the stream, which this closes.
std::string
rest_of(FILE *stream)
{
    std::string left;
    int c;
    while ((c = std::fgetc(stream)) != EOF)
        left += static_cast<char>(c);
    std::fclose(stream);
    return left;
}

std::uint64_t
bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Held apart from any value that a reading can store.
const double untouched = -1234.5;

Reading
read_by_glibc(std::string input)
{
    FILE *stream = fmemopen(&input[0], input.size(), "r");
    double value = untouched;
    int result = std::fscanf(stream, "%lf", &value);
    return {result, bits_of(value), rest_of(stream)};
}

Reading
read_by_console(std::string input)
{
    FILE *stream = fmemopen(&input[0], input.size(), "r");
    FILE *console = stdin;
    double value = untouched;
    stdin = stream;
    int result = read_double(&value);
    stdin = console;
    return {result, bits_of(value), rest_of(stream)};
}

void
expect_as_glibc(const std::string &input)
{
    if (reads_nan_parenthesis_on(input))
        return;
    Reading expected = read_by_glibc(input);
    Reading read = read_by_console(input);
    ASSERT_EQ(read.result, expected.result) << "input: " << testing::PrintToString(input);
    ASSERT_EQ(read.bits, expected.bits) << "input: " << testing::PrintToString(input);
    ASSERT_EQ(read.left, expected.left) << "input: " << testing::PrintToString(input);
}

// Short inputs from the characters that can make or break a number, with
// a few that cannot: every way of starting, stopping and failing.
TEST(ReadDouble, ReadsShortInputsAsGlibc)
{
    const std::string alphabet = "0123456789.+-eEpPxXaAnNiIfFtTyYbcdg(_ \n\t";
    std::mt19937_64 random(1);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 10);

    for (int i = 0; i < 1000000; i++) {
        std::string input;
        for (int n = length(random); n > 0; n--)
            input += alphabet[letter(random)];
        expect_as_glibc(input);
    }
}

// Well-formed numbers of every size, decimal and hexadecimal, with long
// runs of digits and large exponents: the value must round as glibc's does.
TEST(ReadDouble, RoundsAsGlibc)
{
    std::mt19937_64 random(2);
    std::uniform_int_distribution<int> digit(0, 15);
    std::uniform_int_distribution<int> count(0, 40);
    std::uniform_int_distribution<int> exponent(-1200, 1200);
    std::uniform_int_distribution<int> choice(0, 3);

    for (int i = 0; i < 200000; i++) {
        bool hex = choice(random) == 0;
        int base = hex ? 16 : 10;
        std::string input = choice(random) == 0 ? "-" : "";
        input += hex ? "0x" : "";
        // Leading zeros, now and then many.
        input +=
            std::string(static_cast<std::size_t>(choice(random) == 0 ? count(random) : 0), '0');
        for (int n = count(random); n > 0; n--)
            input += "0123456789abcdef"[digit(random) % base];
        if (choice(random) != 0) {
            input += '.';
            for (int n = count(random); n > 0; n--)
                input += "0123456789abcdef"[digit(random) % base];
        }
        if (choice(random) != 0)
            input += (hex ? "p" : "e") + std::to_string(exponent(random) / (hex ? 1 : 3));
        expect_as_glibc(input + " ");
    }
}

// Numbers halfway between two neighbouring doubles, written out exactly
// (up to 768 significant decimal digits), and just below and above: the
// digits kept must decide the rounding, and digits beyond them only by
// whether one is not zero. A long double must hold such a halfway number
// exactly, which needs one bit more than a double.
TEST(ReadDouble, RoundsHalfwayNumbersAsGlibc)
{
    if (std::numeric_limits<long double>::digits < std::numeric_limits<double>::digits + 1)
        GTEST_SKIP() << "a long double here cannot hold a number halfway between two doubles";
    std::mt19937_64 random(3);
    std::uniform_int_distribution<std::uint64_t> any_bits;
    char exact[1200];

    for (int i = 0; i < 10000; i++) {
        // Finite and positive, subnormals included.
        std::uint64_t bits = any_bits(random) & 0x7fefffffffffffffu;
        double low;
        std::memcpy(&low, &bits, sizeof low);
        double high = std::nextafter(low, std::numeric_limits<double>::infinity());
        if (std::isinf(high))
            continue;
        long double halfway = (static_cast<long double>(low) + high) / 2;
        std::snprintf(exact, sizeof exact, "%.1100Le", halfway);
        std::string digits(exact);
        std::string mantissa = digits.substr(0, digits.find('e'));
        std::string power = digits.substr(digits.find('e'));
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        expect_as_glibc(mantissa + power);
        expect_as_glibc(mantissa + "0000000000000000000000000000001" + power);
        expect_as_glibc(mantissa.substr(0, mantissa.size() - 1) + power);
        // Past a thousand digits, the last of which decides; zeros alone
        // there leave the number halfway, to be rounded to even.
        expect_as_glibc(mantissa + std::string(1000, '0') + "1" + power);
        expect_as_glibc(mantissa + std::string(1000, '0') + power);

        // The same in hexadecimal, where fewer digits are kept.
        std::snprintf(exact, sizeof exact, "%La", halfway);
        std::string hex(exact);
        std::string hex_mantissa = hex.substr(0, hex.find('p'));
        std::string hex_power = hex.substr(hex.find('p'));
        if (hex_mantissa.find('.') == std::string::npos)
            hex_mantissa += '.';
        expect_as_glibc(hex_mantissa + hex_power);
        expect_as_glibc(hex_mantissa + std::string(40, '0') + hex_power);
        expect_as_glibc(hex_mantissa + std::string(40, '0') + "1" + hex_power);
    }
}

#else

TEST(ReadDouble, ReadsAsGlibc)
{
    GTEST_SKIP() << "only glibc's own scanf can be held against it here; the calculator's "
                    "dialogues hold it on this C library";
}

#endif

} // namespace
