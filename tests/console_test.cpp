// What every program does with its console: it ignores its arguments, its
// prompt arrives before it waits, and when the console itself fails (output
// that cannot be written, input that cannot be read) it says so in one line
// on standard error, after the dialogue, and exits with status 1.
#include <cerrno>
#include <chrono>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.hpp"
#include "dialogue.hpp"
#include "programs.hpp"

namespace
{

#ifdef _WIN32
// Windows has no device that is always full (under wine the host's
// /dev/full shows through, but no Windows has one), and opens no directory
// as a file, so that rows needing either skip. A missing standard input
// fails to read there as on POSIX. Its C runtime reports a write to a pipe
// that nobody reads as EINVAL, not EPIPE.
const char *const no_full_device = "Windows has no device that is always full";
const char *const no_directory_input = "Windows opens no directory as a standard input";
const Redirection unreadable_input = {Redirection::closed, ""};
const int unreadable_input_error = EBADF;
const int no_reader_error = EINVAL;
#else
const char *const no_full_device = nullptr;
const char *const no_directory_input = nullptr;
const Redirection unreadable_input = {Redirection::opened, "/"};
const int unreadable_input_error = EISDIR;
const int no_reader_error = EPIPE;
#endif

// node opens /dev/null in place of a standard input or output that it
// finds closed, so that a program that it starts never meets one.
const char *const no_closed_descriptor = "node reopens a closed standard descriptor on /dev/null";

class EveryProgram : public testing::TestWithParam<Program>
{
};

TEST_P(EveryProgram, IgnoresCommandLineArguments)
{
    const Program &program = GetParam();
    Launch with_arguments;
    with_arguments.args = {"4", "1 + 1", "--help", ""};

    expect_clean_run(run_program(program_path(program.name), program.input, with_arguments),
                     program.output);
}

// Driven through pipes, the prompt must arrive before the program waits:
// nothing is written to it before the prompt has been read.
TEST_P(EveryProgram, PromptArrivesBeforeTheRead)
{
    const Program &program = GetParam();
    ChildProcess child(program_path(program.name));

    EXPECT_EQ(child.read_until(program.prompt), program.prompt);
    child.write(program.input);
    expect_clean_run(child.finish(), program.output);
}

void
expect_output_failure(const Program &program, const Redirection &output, int error)
{
    Launch launch;
    launch.output = output;
    ProgramRun run = run_program(program_path(program.name), program.input, launch);
    expect_ended(run, 1, report(program.name, "cannot write standard output", error));
}

TEST_P(EveryProgram, OutputOnAFullDevice)
{
    if (no_full_device != nullptr)
        GTEST_SKIP() << no_full_device;
    expect_output_failure(GetParam(), {Redirection::opened, "/dev/full"}, ENOSPC);
}

TEST_P(EveryProgram, OutputClosed)
{
    if (programs_on_node())
        GTEST_SKIP() << no_closed_descriptor;
    expect_output_failure(GetParam(), {Redirection::closed, ""}, EBADF);
}

// A read error meets the dialogue where end of input would: the output is
// the same as with no input at all.
void
expect_input_failure(const Program &program, const Redirection &input, int error)
{
    Launch launch;
    launch.input = input;
    ProgramRun at_end = run_program(program_path(program.name), "");
    ProgramRun run = run_program(program_path(program.name), "", launch);
    expect_ended(run, 1, report(program.name, "cannot read standard input", error));
    EXPECT_EQ(run.out, at_end.out);
}

TEST_P(EveryProgram, InputADirectory)
{
    if (no_directory_input != nullptr)
        GTEST_SKIP() << no_directory_input;
    expect_input_failure(GetParam(), {Redirection::opened, "/"}, EISDIR);
}

TEST_P(EveryProgram, InputClosed)
{
    if (programs_on_node())
        GTEST_SKIP() << no_closed_descriptor;
    expect_input_failure(GetParam(), {Redirection::closed, ""}, EBADF);
}

// With both streams on one terminal or pipe, the report follows the whole
// dialogue instead of landing in its middle.
TEST_P(EveryProgram, ReportComesAfterTheDialogue)
{
    const Program &program = GetParam();
    Launch launch;
    launch.input = unreadable_input;
    launch.errors_into_output = true;
    ProgramRun at_end = run_program(program_path(program.name), "");
    ProgramRun run = run_program(program_path(program.name), "", launch);

    EXPECT_EQ(run.out, at_end.out + report(program.name, "cannot read standard input",
                                           unreadable_input_error));
    EXPECT_EQ(run.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryProgram, testing::ValuesIn(programs), by_name);

// Driven through pipes line by line, each answer, prompt included, must
// arrive before the program waits for the next line; a refusal, before the
// line discard waits for the rest of its line.
class TypedLineByLine : public testing::TestWithParam<TypedDialogue>
{
};

TEST_P(TypedLineByLine, EachAnswerArrivesBeforeTheNextRead)
{
    ChildProcess child(program_path(GetParam().program));

    expect_typed_line_by_line(child, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, TypedLineByLine, testing::ValuesIn(typed_dialogues), by_name);

// Input that never ends, and would keep a dialogue going for as long as it
// comes: refusals, or operations each answered by y. Once the output has
// failed, every program must stop reading it, whether or not the C library
// lets the console hook its reads.
struct EndlessInput {
    const char *name;
    const Program *program;
    const char *unit; // repeated for ever
};

const EndlessInput endless_inputs[] = {
    {"prime_check_letters", &prime_check::program, "abc\n"},
    {"prime_check_negatives", &prime_check::program, "-5\n"},
    {"calculator_answering_y", &calculator::program, "1 + 1\ny\n"},
};

void
PrintTo(const EndlessInput &input, std::ostream *os)
{
    *os << input.name;
}

class DeadOutput : public testing::TestWithParam<EndlessInput>
{
  protected:
    // Feeds the endless input and checks that the program stops reading it
    // soon, and ends with status 1 and the line that says why.
    static void
    expect_stops(ChildProcess &child, const EndlessInput &input, int error)
    {
        EXPECT_TRUE(child.write_endlessly(input.unit, std::chrono::seconds(5)))
            << "the program went on reading";
        expect_ended(child.finish(), 1,
                     report(input.program->name, "cannot write standard output", error));
    }
};

TEST_P(DeadOutput, FullDeviceStopsTheDialogue)
{
    if (no_full_device != nullptr)
        GTEST_SKIP() << no_full_device;
    Launch launch;
    launch.output = {Redirection::opened, "/dev/full"};
    ChildProcess child(program_path(GetParam().program->name), launch);

    expect_stops(child, GetParam(), ENOSPC);
}

// As `head -c 10` does under a service manager that ignores SIGPIPE: the
// reader takes the first prompt and goes away.
TEST_P(DeadOutput, ClosedReaderStopsTheDialogue)
{
    Launch launch;
    launch.ignore_sigpipe = true;
    const Program &program = *GetParam().program;
    ChildProcess child(program_path(program.name), launch);

    EXPECT_EQ(child.read_until(program.prompt), program.prompt);
    child.close_output();
    expect_stops(child, GetParam(), no_reader_error);
}

INSTANTIATE_TEST_SUITE_P(Table, DeadOutput, testing::ValuesIn(endless_inputs), by_name);

} // namespace
