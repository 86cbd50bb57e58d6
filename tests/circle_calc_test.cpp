#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue.hpp"
#include "pi_exact.hpp"
#include "programs.hpp"

namespace
{

using namespace circle_calc;

const std::string radius_seven = results("43.982300", "153.938049");
const std::string radius_five = results("31.415930", "78.539825");

const DialogueCase known_radii[] = {
    // 14 pi lies halfway between two floats; the even, smaller one is printed.
    {"seven", "7\n", radius_seven},
    {"one_gives_pi", "1\n", results("6.283186", "3.141593")},
    // Exact halfway cases whose even neighbour is the upper one: the area of
    // 3 and the circumference of 9 round up.
    {"three", "3\n", results("18.849558", "28.274338")},
    {"nine", "9\n", results("56.548676", "254.469025")},
    {"zero_without_sign", "0\n", results("0.000000", "0.000000")},
    {"negative", "-7\n", results("-43.982300", "153.938049")},
    {"blank_lines_first", "\n \n\t5\n", radius_five},
    {"vertical_tab_form_feed_and_cr_first", "\v\f\r5\n", radius_five},
    {"fraction_is_cut", "5.9\n", radius_five},
    {"letters_after_number", "5abc", radius_five},
    // Beyond 46340 the square, and beyond 2^30 the double, leave 32 bits.
    {"square_beyond_32_bits", "46341\n", results("291169.125000", "6746533888.000000")},
    {"two_to_the_thirtieth", "1073741824\n",
     results("6746519552.000000", "3622010104708071424.000000")},
    {"smallest_int", "-2147483648\n",
     results("-13493039104.000000", "14488040418832285696.000000")},
};
INSTANTIATE_TEST_SUITE_P(Radii, Dialogue, dialogues(program, known_radii), dialogue_name);

// Whatever converts no number leaves the radius at 7.
const DialogueCase no_number[] = {
    {"letters", "abc\n", radius_seven},
    {"lone_minus", "-\n", radius_seven},
    {"empty_input", "", radius_seven},
    {"above_int_range", "4294967299\n", radius_seven},
    {"largest_int_and_one_more_digit", "21474836470\n", radius_seven},
};
INSTANTIATE_TEST_SUITE_P(NoNumber, Dialogue, dialogues(program, no_number), dialogue_name);

// Splits the output into the two printed numbers.
void
printed_results(const std::string &out, std::string *kerulet, std::string *terulet)
{
    const std::string first = prompt + circumference;

    ASSERT_EQ(out.compare(0, first.size(), first), 0) << out;
    std::string::size_type middle = out.find(area);
    ASSERT_NE(middle, std::string::npos) << out;
    ASSERT_GE(out.size(), middle + area.size() + end.size()) << out;
    ASSERT_EQ(out.compare(out.size() - end.size(), end.size(), end), 0) << out;
    *kerulet = out.substr(first.size(), middle - first.size());
    *terulet = out.substr(middle + area.size(), out.size() - end.size() - middle - area.size());
}

// The area of the radius 2048 is 2^22 times pi, with nothing to round: it
// shows pi's significand whole.
TEST(CircleCalc, PiIsTheFloatNearestTo3141593)
{
    ProgramRun run = run_program(program_path("circle_calc"), "2048\n");
    std::string kerulet;
    std::string terulet;
    printed_results(run.out, &kerulet, &terulet);
    if (HasFatalFailure())
        return;

    float pi = static_cast<float>(std::stod(terulet) / 4194304.0);
    std::uint32_t bits;
    std::memcpy(&bits, &pi, sizeof bits);
    EXPECT_EQ(terulet, "13176796.000000");
    EXPECT_EQ(bits, 0x40490FDCu);
}

// The same for a printed result, which must be an exact whole number.
testing::AssertionResult
is_nearest_float_to_pi_times(const std::string &printed, std::int64_t whole)
{
    bool negative = printed[0] == '-';
    std::string digits = printed.substr(negative ? 1 : 0);
    if (digits.size() < 8 || digits.compare(digits.size() - 7, 7, ".000000") != 0)
        return testing::AssertionFailure() << printed << " is not a whole number";
    return ::is_nearest_float_to_pi_times(negative,
                                          std::stoull(digits.substr(0, digits.size() - 7)), whole);
}

// For large radii the results are whole numbers, printed exactly, and each is
// checked against the exact product rather than against a second computation
// of the same kind.
TEST(CircleCalc, LargeRadiiGiveTheFloatNearestToTheExactResult)
{
    std::vector<std::int64_t> radii = {2097152,     2097153,     46341 * 64, 1073741823,
                                       1073741824,  1073741825,  2147483647, -2147483647,
                                       -2147483648, -1073741825, -2097153};
    std::mt19937 generator(20261212);
    std::uniform_int_distribution<std::int64_t> large(2097152, 2147483647);
    for (int i = 0; i < 60; i++)
        radii.push_back(i % 2 == 0 ? large(generator) : -large(generator));

    for (std::int64_t r : radii) {
        SCOPED_TRACE("radius " + std::to_string(r));
        ProgramRun run = run_program(program_path("circle_calc"), std::to_string(r) + "\n");
        ASSERT_EQ(run.exit_status, 0);
        ASSERT_EQ(run.err, "");
        std::string kerulet;
        std::string terulet;
        printed_results(run.out, &kerulet, &terulet);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(is_nearest_float_to_pi_times(kerulet, 2 * r));
        EXPECT_TRUE(is_nearest_float_to_pi_times(terulet, r * r));
    }
}

} // namespace
