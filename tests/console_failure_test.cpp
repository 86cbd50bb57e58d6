// When the console itself fails (output that cannot be written, input that
// cannot be read), each program says so in one line on standard error and
// exits with status 1. The dialogue itself goes on as it would at end of
// input.
#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "child_process.hpp"
#include "dialogue.hpp"

namespace
{

struct Program {
    const char *name;
    const char *path;
    const char *input; // a whole normal dialogue's input
};

const Program programs[] = {
    {"prime_check", PRIME_CHECK_PATH, "-5\n7\n"},
    {"circle_calc", CIRCLE_CALC_PATH, "7\n"},
    {"triangle_check", TRIANGLE_CHECK_PATH, "3 4 5\n"},
    {"calculator", CALCULATOR_PATH, "3 + 5\ny\n1 / 0\nn\n"},
};

void
PrintTo(const Program &program, std::ostream *os)
{
    *os << program.name;
}

std::string
program_name(const testing::TestParamInfo<Program> &info)
{
    return info.param.name;
}

std::string
report(const Program &program, const char *what, int error)
{
    return std::string(program.name) + ": " + what + ": " + std::strerror(error) + "\n";
}

void
expect_output_failure(const Program &program, const Redirection &output, int error)
{
    ProgramRun run = run_redirected(program.path, program.input, {}, output);
    expect_ended(run, 1, report(program, "cannot write standard output", error));
}

// A read error meets the dialogue where end of input would: the output is
// the same as with no input at all.
void
expect_input_failure(const Program &program, const Redirection &input, int error)
{
    ProgramRun at_end = run_program(program.path, "");
    ProgramRun run = run_redirected(program.path, "", input, {});
    expect_ended(run, 1, report(program, "cannot read standard input", error));
    EXPECT_EQ(run.out, at_end.out);
}

class ConsoleFailure : public testing::TestWithParam<Program>
{
};

TEST_P(ConsoleFailure, OutputOnAFullDevice)
{
    expect_output_failure(GetParam(), {Redirection::opened, "/dev/full"}, ENOSPC);
}

TEST_P(ConsoleFailure, OutputClosed)
{
    expect_output_failure(GetParam(), {Redirection::closed, ""}, EBADF);
}

TEST_P(ConsoleFailure, InputADirectory)
{
    expect_input_failure(GetParam(), {Redirection::opened, "/"}, EISDIR);
}

TEST_P(ConsoleFailure, InputClosed)
{
    expect_input_failure(GetParam(), {Redirection::closed, ""}, EBADF);
}

INSTANTIATE_TEST_SUITE_P(EachProgram, ConsoleFailure, testing::ValuesIn(programs), program_name);

} // namespace
