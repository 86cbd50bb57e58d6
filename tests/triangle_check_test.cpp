/*
 * Runs triangle_check on inputs paired with the exact output expected: the prompt, then one of two
 * verdicts. Both tables feed the shared Dialogue suite, split by verdict. Each input gets a single
 * prompt and verdict, even when it is unreadable or ends early.
 */
#include <gtest/gtest.h>

#include "dialogue.hpp"
#include "programs.hpp"

namespace
{

using namespace triangle_check;

// The largest ints guard the 64-bit sums: 2147483647 + 2147483647 would wrap to -2 in 32 bits,
// which is not above the third side.
const DialogueCase triangles[] = {
    {"on_one_line", "3 4 5\n", prompt + triangle},
    {"each_on_its_own_line", "3\n4\n5\n", prompt + triangle},
    {"blank_lines_before_and_between", "\n\n 5\n\n\t4\n3\n", prompt + triangle},
    {"vertical_tab_form_feed_and_cr_between", "\v5\f4\r3\n", prompt + triangle},
    {"other_order", "4 5 3\n", prompt + triangle},
    {"equal_sides", "7 7 7\n", prompt + triangle},
    {"only_first_three_count", "3 4 5 100\n", prompt + triangle},
    {"no_line_feed_at_end", "3 4 5", prompt + triangle},
    // Sums beyond the int range must not wrap around.
    {"three_largest_ints", "2147483647 2147483647 2147483647\n", prompt + triangle},
    {"two_largest_ints_and_one", "2147483647 2147483647 1\n", prompt + triangle},
};
// The prefix must differ from that of the other instantiation of this suite below.
INSTANTIATE_TEST_SUITE_P(Triangles, Dialogue, dialogues(program, triangles), dialogue_name);

// The flat and too_long rows move the longest side through all three places, so each comparison
// fails in turn; 1 + 2 > 3 is false because equality is refused. For three_smallest_ints, a sum
// wrapped to 32 bits would be 0, above -2147483648, and pass.
const DialogueCase no_triangles[] = {
    {"flat_last", "1 2 3\n", prompt + no_triangle},
    {"flat_middle", "1 3 2\n", prompt + no_triangle},
    {"flat_first", "3 1 2\n", prompt + no_triangle},
    {"too_long_last", "1 1 100\n", prompt + no_triangle},
    {"too_long_middle", "1 100 1\n", prompt + no_triangle},
    {"too_long_first", "100 1 1\n", prompt + no_triangle},
    {"zeros", "0 0 0\n", prompt + no_triangle},
    {"one_zero", "0 5 5\n", prompt + no_triangle},
    {"one_negative", "-3 4 5\n", prompt + no_triangle},
    {"three_smallest_ints", "-2147483648 -2147483648 -2147483648\n", prompt + no_triangle},
    // Where the read stops, the rest stays 0.
    {"letters", "abc\n", prompt + no_triangle},
    {"letter_in_third_place", "3 4 x\n", prompt + no_triangle},
    {"commas", "3, 4, 5\n", prompt + no_triangle},
    {"two_numbers_then_end", "3 4", prompt + no_triangle},
    // The missing third counts as 0: were it 1, 5 5 1 would be a triangle.
    {"third_missing", "5 5", prompt + no_triangle},
    {"empty_input", "", prompt + no_triangle},
    // Wrapped to 32 bits these would read as 3 3 3 and as 3 4 5.
    {"numbers_above_int_range", "4294967299 4294967299 4294967299\n", prompt + no_triangle},
    {"third_above_int_range", "3 4 4294967301\n", prompt + no_triangle},
};
INSTANTIATE_TEST_SUITE_P(NoTriangles, Dialogue, dialogues(program, no_triangles), dialogue_name);

} // namespace
