// The number reader held against the C library's own scanf on any bytes:
// read_double against "%lf" and read_int against "%d", one number after
// another for as long as the input gives them, each time the same result,
// the same value to the bit (the sign of a NaN included), and the same
// position on the input. glibc 2.36 reads numbers as the reader promises
// to, so on Debian 12 the C library is the oracle; built on another glibc,
// the target knows where that one reads otherwise.
//
// Where the reader differs from scanf on purpose, the target expects it:
// a whole number beyond the range of int, which "%d" stores cut to 32 bits,
// is taken as "%d" takes it but not stored (read_int returns 0).
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console_input.hpp"
#include "glibc_nan.hpp"

namespace
{

struct Reading {
    int result;
    std::uint64_t bits; // of the value stored, or of the one already there
    long position;      // on the input, once read
};

std::uint64_t
bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t
bits_of(int value)
{
    return static_cast<std::uint32_t>(value);
}

// What a variable holds before a reading: where the reading stores
// nothing, it must still hold it.
const double untouched_double = -1234.5;
const int untouched_int = -12345;

// Each reads one number from the stream into *value, which holds the
// untouched value first.
Reading
read_by_glibc(FILE *stream, double *value)
{
    *value = untouched_double;
    int result = std::fscanf(stream, "%lf", value);
    return {result, bits_of(*value), std::ftell(stream)};
}

Reading
read_by_glibc(FILE *stream, int *value)
{
    *value = untouched_int;
    int result = std::fscanf(stream, "%d", value);
    return {result, bits_of(*value), std::ftell(stream)};
}

Reading
read_by_console(FILE *stream, double *value)
{
    FILE *console = stdin;
    *value = untouched_double;
    stdin = stream;
    int result = read_double(value);
    stdin = console;
    return {result, bits_of(*value), std::ftell(stream)};
}

Reading
read_by_console(FILE *stream, int *value)
{
    FILE *console = stdin;
    *value = untouched_int;
    stdin = stream;
    int result = read_int(value);
    stdin = console;
    return {result, bits_of(*value), std::ftell(stream)};
}

// What the reader must give where scanf gave `expected` after taking the
// characters from `from`: the same, but for a whole number beyond int.
Reading
promised(const Reading &expected, const std::string &input, long from, int *)
{
    if (expected.result != 1)
        return expected;
    std::string taken = input.substr(static_cast<std::size_t>(from),
                                     static_cast<std::size_t>(expected.position - from));
    errno = 0;
    long long number = std::strtoll(taken.c_str(), nullptr, 10);
    if (errno != ERANGE && number >= INT_MIN && number <= INT_MAX)
        return expected;
    return {0, bits_of(untouched_int), expected.position};
}

Reading
promised(const Reading &expected, const std::string &, long, double *)
{
    return expected;
}

[[noreturn]] void
differ(const char *reader, const Reading &read, const Reading &expected)
{
    std::fprintf(stderr,
                 "%s differs from scanf: it returned %d, stored %#llx and stopped at %ld, where "
                 "%d, %#llx and %ld were due\n",
                 reader, read.result, static_cast<unsigned long long>(read.bits), read.position,
                 expected.result, static_cast<unsigned long long>(expected.bits),
                 expected.position);
    std::abort();
}

// Reads the input by both, one number after another, until a reading
// takes nothing more.
template <typename Number>
void
expect_as_scanf(std::string input, const char *reader)
{
    std::string copy = input;
    // fmemopen needs a buffer, even for no bytes at all.
    input += '\0';
    copy += '\0';
    std::size_t size = input.size() - 1;
    FILE *by_glibc = fmemopen(&input[0], size, "r");
    FILE *by_console = fmemopen(&copy[0], size, "r");
    if (by_glibc == nullptr || by_console == nullptr)
        std::abort();
    Number value;
    for (long from = 0;;) {
        Reading expected = promised(read_by_glibc(by_glibc, &value), input, from, &value);
        Reading read = read_by_console(by_console, &value);
        if (read.result != expected.result || read.bits != expected.bits ||
            read.position != expected.position)
            differ(reader, read, expected);
        if (expected.result == EOF || expected.position == from)
            break;
        from = expected.position;
    }
    std::fclose(by_glibc);
    std::fclose(by_console);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);

    expect_as_scanf<int>(input, "read_int");
    if (!reads_nan_parenthesis_on(input))
        expect_as_scanf<double>(input, "read_double");
    return 0;
}
