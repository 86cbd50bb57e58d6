#include <gtest/gtest.h>

#include "child_process.hpp"
#include "dialogue.hpp"
#include "programs.hpp"

namespace
{

using namespace calculator;

const DialogueCase arithmetic[] = {
    {"sum", "3 + 5\nn\n", computed("8.000000")},
    {"difference", "2 - 7.5\nn\n", computed("-5.500000")},
    {"product_with_signed_operand", "2.5 * -4\nn\n", computed("-10.000000")},
    {"quotient_with_exponent", "1e3 / 8\nn\n", computed("125.000000")},
    {"quotient_rounded_to_six_decimals", "2 / 3\nn\n", computed("0.666667")},
    {"fraction_without_leading_digit", "-.5 * 3\nn\n", computed("-1.500000")},
    {"no_blanks", "3+5\nn\n", computed("8.000000")},
    // The operator is the first character after the first number.
    {"minus_glued_to_second_operand", "3 -5\nn\n", computed("-2.000000")},
    {"negative_second_operand", "3 - -5\nn\n", computed("8.000000")},
    {"items_on_separate_lines", "3\n+\n5\nn\n", computed("8.000000")},
    {"operator_at_end_of_line", "3 +\n5\nn\n", computed("8.000000")},
    {"blank_lines_at_prompt", "\n \n\t\n3 + 5\nn\n", computed("8.000000")},
    // Every white space of the C locale, vertical tab, form feed and CR too,
    // before each item and the answer.
    {"every_white_space", "\v3\f+\r5\v\f\r n\n", computed("8.000000")},
    {"zero_divided", "0 / 5\nn\n", computed("0.000000")},
    {"product_overflows", "1e200 * 1e200\nn\n", computed("inf")},
    {"negative_product_overflows", "-1e200 * 1e200\nn\n", computed("-inf")},
    {"operand_overflows", "1e999 - 1\nn\n", computed("inf")},
    {"not_a_number", "nan + 1\nn\n", computed("nan")},
    {"divided_by_infinity", "1 / inf\nn\n", computed("0.000000")},
    // The product needs 105 bits: rounded once to double it is ...519146719759040512;
    // computed in x87 extended precision and rounded again, ...514643120131670016.
    {"product_rounded_once", "4503599627370497 * 6755399441055745\nn\n",
     computed("30423614405477519146719759040512.000000")},
};
INSTANTIATE_TEST_SUITE_P(CalculatorArithmetic, Dialogue, dialogues(program, arithmetic),
                         dialogue_name);

const DialogueCase refusals[] = {
    {"divide_by_zero", "5 / 0\nn\n", prompt + zero_divisor + question},
    {"divide_by_zero_point_zero", "5 / 0.0\nn\n", prompt + zero_divisor + question},
    {"divide_by_negative_zero", "5 / -0\nn\n", prompt + zero_divisor + question},
    {"percent", "7 % 2\nn\n", prompt + bad_operator + question},
    {"letter_x", "7 x 2\nn\n", prompt + bad_operator + question},
    {"digit_as_operator", "7 5 2\nn\n", prompt + bad_operator + question},
    // A decimal comma, as Hungarian writes it, is no part of a number: the
    // comma is the operator.
    {"decimal_comma", "1,5 + 2\n", prompt + bad_operator + question},
    // Unreadable lines are discarded whole and bring no question.
    {"letters", "abc\n3 + 5\nn\n", prompt + bad_format + computed("8.000000")},
    {"letter_as_second_operand", "3 + x 4\n3 + 5\nn\n", prompt + bad_format + computed("8.000000")},
    // The operator is looked at only once all three items are read.
    {"bad_operator_and_bad_operand", "7 % x\n3 + 5\nn\n",
     prompt + bad_format + computed("8.000000")},
};
INSTANTIATE_TEST_SUITE_P(CalculatorRefusals, Dialogue, dialogues(program, refusals), dialogue_name);

const DialogueCase answers[] = {
    {"y_goes_on", "3 + 5\ny\n1 - 1\nn\n", computed("8.000000") + computed("0.000000")},
    {"capital_Y_goes_on", "3 + 5\nY\n2 * 3\nN\n", computed("8.000000") + computed("6.000000")},
    {"other_letter_ends", "3 + 5\nq\n2 * 3\n", computed("8.000000")},
    {"digit_ends", "3 + 5\n1\n2 * 3\n", computed("8.000000")},
    // The second number ends at a decimal comma, which then answers.
    {"decimal_comma_after_operator", "2 * 1,5\ny\n", computed("2.000000")},
    {"punctuation_ends", "3 + 5\n.\n2 * 3\n", computed("8.000000")},
    {"answer_on_the_operation_line", "3 + 5 y\n1 + 1\nn\n",
     computed("8.000000") + computed("2.000000")},
    {"blank_lines_are_no_answer", "3 + 5\n\n  \n\ty\n1 + 1\nn\n",
     computed("8.000000") + computed("2.000000")},
    // The letters after the y make the next operation unreadable.
    {"yes", "3 + 5\nyes\n2 * 3\nn\n",
     computed("8.000000") + prompt + bad_format + computed("6.000000")},
    {"answer_after_refusal", "5 / 0\ny\n5 / 2\nn\n",
     prompt + zero_divisor + question + computed("2.500000")},
};
INSTANTIATE_TEST_SUITE_P(CalculatorAnswers, Dialogue, dialogues(program, answers), dialogue_name);

// Malformed numbers are read as glibc's scanf reads them, on every C
// library: the characters that could still have begun a number are taken,
// the longest number among them counts, the last character read stays
// unread, and the rest is lost. (musl refuses "1.5e+", and MinGW's scanf
// takes "0x.p1" whole, for instance.)
#ifdef _WIN32
const char *const negative_nan = "nan"; // MinGW writes every NaN so
#else
const char *const negative_nan = "-nan";
#endif
const std::string thousand_zeros(1000, '0');
const DialogueCase malformed_numbers[] = {
    // 1.5 counts, the e and its sign are lost, and the 3 is the operator.
    {"exponent_sign_without_digits", "1.5e+ 3 2\nn\n", prompt + bad_operator + question},
    {"exponent_without_digits", "2e*3\nn\n", computed("6.000000")},
    {"letter_after_exponent_sign", "1e+x 2\nn\n", prompt + bad_operator + question},
    {"letter_after_exponent", "1.5e+3x + 1\n2 + 2\nn\n",
     prompt + bad_format + computed("4.000000")},
    {"hex_prefix_alone", "0x10 + 0x\n1 + 1\nn\n", prompt + bad_format + computed("2.000000")},
    {"hex_prefix_and_letter", "0xg + 1\n1 + 1\nn\n", prompt + bad_format + computed("2.000000")},
    // "0x." is 0, and the p that no digit precedes is the operator.
    {"hex_point_without_digits", "0x.p1 + 1\nn\n", prompt + bad_operator + question},
    {"hex_with_binary_exponent", "0x1.8p1 * 0x10\nn\n", computed("48.000000")},
    {"hex_exponent_without_digits", "0x1p+*3\nn\n", computed("3.000000")},
    {"sign_alone", "- 5 + 1\n2 + 2\nn\n", prompt + bad_format + computed("4.000000")},
    {"point_alone", ". + 1\n2 + 2\nn\n", prompt + bad_format + computed("4.000000")},
    {"second_point_is_the_operator", "1.2.3 + 1\nn\n", prompt + bad_operator + question},
    {"nan_keeps_its_sign", "-nan + 1\nn\n", computed(negative_nan)},
    // The parenthesis after nan is the operator, and the ) the answer.
    {"nan_with_parenthesis", "nan(1) + 2\n", prompt + bad_operator + question},
    {"infinity_in_full", "-Infinity * 2\nn\n", computed("-inf")},
    {"infinity_cut_short", "infinit + 1\n2 + 2\nn\n", prompt + bad_format + computed("4.000000")},
    // 2^53 + 1 lies halfway between two doubles, and rounds to the even one;
    // a last digit past a thousand zeros puts it above halfway, and zeros
    // alone, past the digits that the reader keeps, leave it halfway.
    {"halfway_rounds_to_even", "9007199254740993 + 0\nn\n", computed("9007199254740992.000000")},
    {"last_of_a_thousand_digits_rounds", "9007199254740993." + thousand_zeros + "1 + 0\nn\n",
     computed("9007199254740994.000000")},
    {"thousand_zeros_stay_halfway", "9007199254740993." + thousand_zeros + " + 0\nn\n",
     computed("9007199254740992.000000")},
    {"hex_zeros_stay_halfway", "0x20000000000001." + std::string(40, '0') + " + 0\nn\n",
     computed("9007199254740992.000000")},
    {"below_the_smallest_double", "1e-400 - 0\nn\n", computed("0.000000")},
    {"exponent_beyond_any_range", "1e99999999999999999999 - 1\nn\n", computed("inf")},
    {"exponent_below_any_range", "1e-99999999999999999999 + 1\nn\n", computed("1.000000")},
};
INSTANTIATE_TEST_SUITE_P(CalculatorMalformedNumbers, Dialogue,
                         dialogues(program, malformed_numbers), dialogue_name);

// At end of input the program ends instead of looping.
const DialogueCase end_of_input[] = {
    {"empty_input", "", prompt + bad_format},
    {"after_first_operation", "3 + 5\n", computed("8.000000")},
    {"operation_without_line_feed", "3 + 5", computed("8.000000")},
    {"after_refused_operation", "7 % 2\n", prompt + bad_operator + question},
    {"after_y", "3 + 5\ny", computed("8.000000") + prompt + bad_format},
    // The y stays the answer when the next question meets the end of input.
    {"at_the_question_after_y", "3 + 5\ny\n1 + 1\n",
     computed("8.000000") + computed("2.000000") + prompt + bad_format},
    {"after_y_and_blank_lines", "3 + 5\ny\n\n \n", computed("8.000000") + prompt + bad_format},
    {"inside_an_operation", "3 +", prompt + bad_format},
    {"inside_a_discarded_line", "abc", prompt + bad_format},
    {"after_a_discarded_line", "abc\n", prompt + bad_format + prompt + bad_format},
};
INSTANTIATE_TEST_SUITE_P(CalculatorEndOfInput, Dialogue, dialogues(program, end_of_input),
                         dialogue_name);

} // namespace
