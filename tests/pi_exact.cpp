#include "pi_exact.hpp"

#include <array>
#include <cstdint>

namespace
{

// Whole numbers below 2^128 as four 32-bit digits, least significant first:
// just enough exact arithmetic for the check below, in standard integers.
using Exact = std::array<std::uint64_t, 4>;

Exact
exact(std::uint64_t value)
{
    return {value & 0xFFFFFFFF, value >> 32, 0, 0};
}

// x * factor, for a factor below 2^32.
Exact
times(Exact x, std::uint64_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint64_t &digit : x) {
        std::uint64_t product = digit * factor + carry;
        digit = product & 0xFFFFFFFF;
        carry = product >> 32;
    }
    return x;
}

Exact
times_two_to_the(Exact x, int exponent)
{
    for (int i = 0; i < exponent; i++)
        x = times(x, 2);
    return x;
}

// Negative, zero or positive as a is less than, equal to or greater than b.
int
compare(const Exact &a, const Exact &b)
{
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// a - b, for a no less than b.
Exact
minus(Exact a, const Exact &b)
{
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); i++) {
        std::uint64_t subtrahend = b[i] + borrow;
        borrow = a[i] < subtrahend ? 1 : 0;
        a[i] = (a[i] + (borrow << 32) - subtrahend) & 0xFFFFFFFF;
    }
    return a;
}

} // namespace

// Everything is compared scaled by 2^23, in exact integers.
testing::AssertionResult
is_nearest_float_to_pi_times(bool negative, std::uint64_t value, std::int64_t whole)
{
    if (negative != (whole < 0))
        return testing::AssertionFailure() << value << " has the wrong sign for " << whole;

    std::uint64_t magnitude =
        whole < 0 ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
    // value = significand * 2^exponent, with a significand of 24 bits.
    std::uint64_t significand = value;
    int exponent = 0;
    while (significand >= (1u << 24)) {
        if (significand % 2 != 0)
            return testing::AssertionFailure() << value << " is not a float";
        significand /= 2;
        exponent++;
    }
    if (significand < (1u << 23))
        return testing::AssertionFailure() << value << " is too small for this check";

    // Twice the exact product, twice the candidate, and the gap to the
    // neighbouring float on the side of the exact product.
    Exact product = times(exact(magnitude), 2 * 0xC90FDC);
    Exact candidate = times_two_to_the(exact(value), 23);
    bool above = compare(product, candidate) > 0;
    Exact distance = above ? minus(product, candidate) : minus(candidate, product);
    // Below a power of two the floats lie twice as close.
    int gap_exponent = exponent + 22 - (!above && significand == (1u << 23) ? 1 : 0);
    Exact gap = times_two_to_the(exact(1), gap_exponent);
    int against_half_gap = compare(distance, gap);
    if (against_half_gap > 0 || (against_half_gap == 0 && significand % 2 != 0))
        return testing::AssertionFailure()
               << value << " is not the float nearest to " << whole << " pi";
    return testing::AssertionSuccess();
}
