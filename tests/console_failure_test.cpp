// When the console itself fails (output that cannot be written, input that
// cannot be read), each program says so in one line on standard error and
// exits with status 1. The dialogue itself goes on as it would at end of
// input.
#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "child_process.hpp"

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
expect_failed_run(const ProgramRun &run, const std::string &error_line)
{
    EXPECT_FALSE(run.timed_out) << "the program did not end within the time bound";
    EXPECT_EQ(run.killed_by, 0) << strsignal(run.killed_by);
    EXPECT_EQ(run.err, error_line);
    EXPECT_EQ(run.exit_status, 1);
}

class ConsoleFailure : public testing::TestWithParam<Program>
{
};

TEST_P(ConsoleFailure, OutputOnAFullDevice)
{
    const Program &program = GetParam();
    ProgramRun run =
        run_redirected(program.path, program.input, {}, {Redirection::opened, "/dev/full"});
    expect_failed_run(run, report(program, "cannot write standard output", ENOSPC));
}

TEST_P(ConsoleFailure, OutputClosed)
{
    const Program &program = GetParam();
    ProgramRun run = run_redirected(program.path, program.input, {}, {Redirection::closed, ""});
    expect_failed_run(run, report(program, "cannot write standard output", EBADF));
}

// A read error meets the dialogue where end of input would: the output is
// the same as with no input at all.
TEST_P(ConsoleFailure, InputADirectory)
{
    const Program &program = GetParam();
    ProgramRun at_end = run_program(program.path, "");
    ProgramRun run = run_redirected(program.path, "", {Redirection::opened, "/"}, {});
    expect_failed_run(run, report(program, "cannot read standard input", EISDIR));
    EXPECT_EQ(run.out, at_end.out);
}

TEST_P(ConsoleFailure, InputClosed)
{
    const Program &program = GetParam();
    ProgramRun at_end = run_program(program.path, "");
    ProgramRun run = run_redirected(program.path, "", {Redirection::closed, ""}, {});
    expect_failed_run(run, report(program, "cannot read standard input", EBADF));
    EXPECT_EQ(run.out, at_end.out);
}

INSTANTIATE_TEST_SUITE_P(EachProgram, ConsoleFailure, testing::ValuesIn(programs), program_name);

} // namespace
