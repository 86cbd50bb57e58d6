// circle_calc's dialogue: the prompt, then the circumference and the area,
// numbers as "%lf" writes them, the area never negative, whatever the input.
#include "dialogue.hpp"
#include "programs.hpp"

using namespace circle_calc;

// Any float, written by "%lf": a sign, 39 digits, the point and six more.
static const std::size_t longest_number = 1 + 39 + 1 + 6;

std::size_t
output_per_input_byte()
{
    return results(std::string(longest_number, '9'), std::string(longest_number, '9')).size();
}

void
check_output(const std::string &output)
{
    std::string rest = output;

    if (!(take(rest, prompt) && take(rest, circumference) && take_number(rest, true) &&
          take(rest, area) && take_number(rest, false) && take(rest, end) && rest.empty()))
        fail("circle_calc's output strays from its dialogue at byte %zu",
             output.size() - rest.size());
}
