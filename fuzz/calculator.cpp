// The calculator's dialogue: whole rounds, each a prompt answered by a
// refusal of the format, or by a result (a number as "%lf" writes it) or a
// refusal of the operation and then the question whether to go on.
#include "dialogue.hpp"
#include "programs.hpp"

using namespace calculator;

// Any double, written by "%lf": a sign, 309 digits, the point and six more.
static const std::size_t longest_number = 1 + 309 + 1 + 6;

std::size_t
output_per_input_byte()
{
    return computed(std::string(longest_number, '9')).size();
}

// Takes a round's answer, which follows its prompt.
static bool
take_answer(std::string &rest)
{
    if (take(rest, bad_format))
        return true;
    bool verdict = take(rest, zero_divisor) || take(rest, bad_operator) ||
                   (take(rest, the_result) && take_number(rest, true));
    return verdict && take(rest, question);
}

void
check_output(const std::string &output)
{
    std::string rest = output;

    while (take(rest, prompt) && take_answer(rest)) {
        if (rest.empty())
            return;
    }
    fail("the calculator's output strays from its dialogue at byte %zu",
         output.size() - rest.size());
}
