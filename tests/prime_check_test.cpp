#include <gtest/gtest.h>

#include "child_process.hpp"
#include "dialogue.hpp"
#include "programs.hpp"

namespace
{

using namespace prime_check;

const DialogueCase verdicts[] = {
    {"two", "2\n", prompt + prime},
    {"four", "4\n", prompt + not_prime},
    {"three", "3\n", prompt + prime},
    {"ninety_seven", "97\n", prompt + prime},
    {"square_of_prime", "49\n", prompt + not_prime},
    {"largest_int", "2147483647\n", prompt + prime},
    {"largest_int_less_one", "2147483646\n", prompt + not_prime},
    {"zero", "0\n", prompt + not_prime},
    {"one", "1\n", prompt + not_prime},
    {"plus_sign", "+7\n", prompt + prime},
    {"leading_zeros", "000000000000000000013\n", prompt + prime},
    {"letters_after_number_stay_unread", "12abc\n", prompt + not_prime},
    {"blank_lines_first", "\n  \t\n\n7\n", prompt + prime},
    {"every_white_space_first", "\t\n\v\f\r 7\n", prompt + prime},
    {"no_line_feed_after_number", "7", prompt + prime},
};
INSTANTIATE_TEST_SUITE_P(PrimeVerdicts, Dialogue, dialogues(program, verdicts), dialogue_name);

const DialogueCase refusals[] = {
    {"negative_then_next_line", "-5\n7\n", prompt + negative + prompt + prime},
    {"negative_then_number_on_same_line", "-5 7\n", prompt + negative + prompt + prime},
    // The letters are refused by the second attempt, which discards the
    // line; the third attempt reads the next line.
    {"negative_then_letters", "-5 abc\n11\n",
     prompt + negative + prompt + unreadable + prompt + prime},
    {"letters", "abc\n7\n", prompt + unreadable + prompt + prime},
    // Were the 5 tested, the verdict would be prime.
    {"number_after_letter_is_discarded", "x5\n4\n", prompt + unreadable + prompt + not_prime},
    {"lone_minus", "-\n7\n", prompt + unreadable + prompt + prime},
    {"smallest_int", "-2147483648\n3\n", prompt + negative + prompt + prime},
    // 4294967299 wraps to 3 in a 32-bit conversion; it must not be judged prime.
    {"above_int_range", "4294967299\n4\n", prompt + unreadable + prompt + not_prime},
    {"one_above_largest_int", "2147483648\n4\n", prompt + unreadable + prompt + not_prime},
    {"below_int_range_is_unreadable_not_negative", "-2147483649\n4\n",
     prompt + unreadable + prompt + not_prime},
    // One digit past the range: a reader that stops taking digits at the
    // limit would keep 2147483647 (prime) or -2147483648 (negative).
    {"largest_int_and_one_more_digit", "21474836470\n4\n",
     prompt + unreadable + prompt + not_prime},
    {"smallest_int_and_one_more_digit", "-21474836480\n4\n",
     prompt + unreadable + prompt + not_prime},
    {"rest_of_line_after_huge_number_is_discarded", "99999999999999999999999 7\n4\n",
     prompt + unreadable + prompt + not_prime},
};
INSTANTIATE_TEST_SUITE_P(PrimeRefusals, Dialogue, dialogues(program, refusals), dialogue_name);

// At end of input the program stops asking instead of looping.
const DialogueCase end_of_input[] = {
    {"empty_input", "", prompt + unreadable},
    {"only_white_space", " \n\t\n", prompt + unreadable},
    {"negative_without_line_feed", "-5", prompt + negative + prompt + unreadable},
    {"letters_then_end", "abc\n", prompt + unreadable + prompt + unreadable},
    {"inside_a_discarded_line", "abc", prompt + unreadable},
    {"huge_number_without_line_feed", "99999999999", prompt + unreadable},
};
INSTANTIATE_TEST_SUITE_P(PrimeEndOfInput, Dialogue, dialogues(program, end_of_input),
                         dialogue_name);

} // namespace
