#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "pi_exact.hpp"
#include "times_pi.hpp"

namespace
{

// The rounding itself, on millions of whole numbers rather than on the few
// that dialogues can show, so that every target checks it.

// Below 2^29 a double holds the product of a whole number and pi exactly:
// converting it to float is the one rounding.
TEST(TimesPi, AgreesWithTheDoubleProductBelow2To29)
{
    const double pi = std::ldexp(0xC90FDC, -22);
    auto expect_double_product = [pi](std::int64_t whole) {
        float expected = static_cast<float>(static_cast<double>(whole) * pi);
        float got = times_pi(whole);
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << "times_pi(" << whole << ") = " << got << ", not " << expected;
    };

    for (std::int64_t whole = -(1 << 21); whole <= (1 << 21); whole++)
        expect_double_product(whole);
    std::mt19937_64 generator(20261212);
    std::uniform_int_distribution<std::int64_t> below(1 << 21, (1 << 29) - 1);
    for (int i = 0; i < 1000000; i++)
        expect_double_product(i % 2 == 0 ? below(generator) : -below(generator));
}

// Above, against exact integer arithmetic, on numbers of every size up to
// the largest that circle_calc forms, 2^62, the square of -2^31.
TEST(TimesPi, IsTheFloatNearestToTheExactProductAbove2To29)
{
    std::vector<std::int64_t> wholes = {std::int64_t{1} << 29, std::int64_t{1} << 62,
                                        -(std::int64_t{1} << 32), 4611686014132420609};
    std::mt19937_64 generator(20261212);
    std::uniform_int_distribution<int> bits(30, 62);
    for (int i = 0; i < 1000000; i++) {
        std::uint64_t top = std::uint64_t{1} << (bits(generator) - 1);
        std::int64_t whole = static_cast<std::int64_t>(top | (generator() & (top - 1)));
        wholes.push_back(i % 2 == 0 ? whole : -whole);
    }

    for (std::int64_t whole : wholes) {
        float got = times_pi(whole);
        ASSERT_TRUE(is_nearest_float_to_pi_times(
            got < 0, static_cast<std::uint64_t>(std::fabs(static_cast<double>(got))), whole))
            << "times_pi(" << whole << ") = " << got;
    }
}

} // namespace
