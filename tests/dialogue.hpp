// Tables of dialogues: bytes typed in, exact bytes expected out.
#ifndef DIALOGUE_HPP
#define DIALOGUE_HPP

#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.hpp"

struct DialogueCase {
    const char *name; // names the generated test: letters, digits and _ only
    std::string input;
    std::string output;
};

inline void
PrintTo(const DialogueCase &dialogue, std::ostream *os)
{
    *os << dialogue.name;
}

inline std::string
dialogue_name(const testing::TestParamInfo<DialogueCase> &info)
{
    return info.param.name;
}

// The line on standard error that says that a console failed, as in
//   prime_check: cannot write standard output: No space left on device
inline std::string
report(const char *program, const char *what, int error)
{
    return std::string(program) + ": " + what + ": " + std::strerror(error) + "\n";
}

// Checks that a run ended by itself with `status`, having written exactly
// `error` on standard error.
inline void
expect_ended(const ProgramRun &run, int status, const std::string &error)
{
    EXPECT_FALSE(run.timed_out) << "the program did not end within the time bound";
#ifndef _WIN32 // where programs end by signals
    EXPECT_EQ(run.killed_by, 0) << "the program was killed by signal " << run.killed_by << " ("
                                << strsignal(run.killed_by) << ")";
#endif
    EXPECT_EQ(run.err, error);
    EXPECT_EQ(run.exit_status, status);
}

// Checks that a run wrote exactly `expected` to standard output, nothing to
// standard error, and exited by itself with status 0.
inline void
expect_clean_run(const ProgramRun &run, const std::string &expected)
{
    EXPECT_EQ(run.out, expected);
    expect_ended(run, 0, "");
}

// Runs the program with `input` as all of its standard input and checks the run.
inline void
expect_dialogue(const std::string &program, const std::string &input, const std::string &expected)
{
    SCOPED_TRACE("input: " + testing::PrintToString(input));
    expect_clean_run(run_program(program, input), expected);
}

#endif
