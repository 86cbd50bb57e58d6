// Tables of dialogues: bytes typed in, exact bytes expected out.
#ifndef DIALOGUE_HPP
#define DIALOGUE_HPP

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.hpp"
#include "programs.hpp"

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

// One fixture for the dialogues of every program: each case is run with
// its input as all of the program's standard input, and must write exactly
// its output, nothing on standard error, and exit with status 0. A suite
// instantiates it with its program and a table of cases, as in
//   INSTANTIATE_TEST_SUITE_P(PrimeVerdicts, Dialogue,
//                            dialogues(prime_check::program, verdicts), dialogue_name);
// (dialogue.cpp holds the test itself).
class Dialogue : public testing::TestWithParam<std::tuple<Program, DialogueCase>>
{
};

template <std::size_t N>
auto
dialogues(const Program &program, const DialogueCase (&cases)[N])
{
    return testing::Combine(testing::Values(program), testing::ValuesIn(cases));
}

inline std::string
dialogue_name(const testing::TestParamInfo<Dialogue::ParamType> &info)
{
    return std::get<1>(info.param).name;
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

// A dialogue typed line by line: what is typed each time, and what the
// program must write, in one write, before it waits for the next.
struct TypedStep {
    std::string typed;
    std::string answer;
};

struct TypedDialogue {
    const char *name;
    const char *program;
    std::string prompt;
    std::vector<TypedStep> steps;
};

inline void
PrintTo(const TypedDialogue &dialogue, std::ostream *os)
{
    *os << dialogue.name;
}

inline const TypedDialogue typed_dialogues[] = {
    {"prime_check",
     "prime_check",
     prime_check::prompt,
     {{"-5\n", prime_check::negative + prime_check::prompt},
      // The refusal comes before the line discard waits for the rest.
      {"abc", prime_check::unreadable},
      {"\n", prime_check::prompt},
      {"7\n", prime_check::prime}}},
    {"calculator",
     "calculator",
     calculator::prompt,
     {{"3 + 5\n", calculator::result("8.000000") + calculator::question},
      {"y\n", calculator::prompt},
      {"abc", calculator::bad_format},
      {"\n", calculator::prompt},
      {"6 / 4\n", calculator::result("1.500000") + calculator::question},
      {"n\n", ""}}},
};

// Types the dialogue's steps one after another, each once the answer to
// the one before has arrived, and checks the whole run.
inline void
expect_typed_line_by_line(ChildProcess &child, const TypedDialogue &dialogue)
{
    std::string whole = dialogue.prompt;

    EXPECT_EQ(child.read_until(dialogue.prompt), dialogue.prompt);
    for (const TypedStep &step : dialogue.steps) {
        child.write(step.typed);
        if (!step.answer.empty()) {
            EXPECT_EQ(child.read_until(step.answer), step.answer) << "typed " << step.typed;
        }
        whole += step.answer;
    }
    expect_clean_run(child.finish(), whole);
}

#endif
