// The check of circle_calc's rounding against exact arithmetic, for its
// dialogues and for times_pi alike.
#ifndef PI_EXACT_HPP
#define PI_EXACT_HPP

#include <cstdint>

#include <gtest/gtest.h>

// Checks that `value`, a whole number of at least 2^23 with the sign that
// `negative` gives, is the float nearest to whole * pi (ties to even), where
// pi = 0xC90FDC / 2^22, the float that circle_calc takes for pi.
testing::AssertionResult is_nearest_float_to_pi_times(bool negative, std::uint64_t value,
                                                      std::int64_t whole);

#endif
