// triangle_check's dialogue: the prompt, and one verdict, whatever the input.
#include "dialogue.hpp"
#include "programs.hpp"

using namespace triangle_check;

std::size_t
output_per_input_byte()
{
    return prompt.size() + no_triangle.size();
}

void
check_output(const std::string &output)
{
    if (output != prompt + triangle && output != prompt + no_triangle)
        fail("triangle_check's output is not its prompt and one verdict");
}
