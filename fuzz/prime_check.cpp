// prime_check's dialogue: rounds of a prompt and a refusal, then a last
// prompt answered once, by the verdict, or by a refusal at the end of input.
#include "dialogue.hpp"
#include "programs.hpp"

using namespace prime_check;

std::size_t
output_per_input_byte()
{
    return prompt.size() + not_prime.size();
}

void
check_output(const std::string &output)
{
    std::string rest = output;

    while (take(rest, prompt)) {
        if (take(rest, negative))
            continue;
        if (take(rest, unreadable)) {
            if (rest.empty())
                return;
            continue;
        }
        if ((take(rest, prime) || take(rest, not_prime)) && rest.empty())
            return;
        break;
    }
    fail("prime_check's output strays from its dialogue at byte %zu", output.size() - rest.size());
}
