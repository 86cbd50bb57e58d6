// What every program does when the system's calls go wrong in ways that no
// redirection can bring about: interrupted reads and writes, writes that put
// part of what they were given or nothing, a failing device, a stand-in
// stream that cannot be made. The faults are injected by faults.cpp.
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.hpp"
#include "dialogue.hpp"
#include "programs.hpp"

namespace
{

Launch
with_faults(const std::string &faults)
{
    Launch launch;
    launch.environment = {"CONSOLE_FAULTS=" + faults};
    return launch;
}

// Faults that the console must take in its stride: the dialogue is the same
// byte for byte, nothing lost or doubled, and each prompt still arrives
// before the read. Refused stand-in streams leave output unbuffered.
const char *const harmless_faults[] = {
    "read:EINTR",
    "write:EINTR",
    "write:one",
    "write:half",
    "read:EINTR,write:EINTR,write:one",
    "fopencookie:1",
    "fopencookie:2",
    "fopencookie:all",
};

class HarmlessFault : public testing::TestWithParam<std::tuple<Program, const char *>>
{
};

// The name, with _ for each character that a test's name cannot hold.
std::string
identifier(std::string name)
{
    for (char &c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0)
            c = '_';
    }
    return name;
}

std::string
harmless_fault_name(const testing::TestParamInfo<HarmlessFault::ParamType> &info)
{
    return identifier(std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param));
}

TEST_P(HarmlessFault, LeavesTheDialogueAsItIs)
{
    const Program &program = std::get<0>(GetParam());
    ChildProcess child(program_path(program.name), with_faults(std::get<1>(GetParam())));

    EXPECT_EQ(child.read_until(program.prompt), program.prompt);
    child.write(program.input);
    expect_clean_run(child.finish(), program.output);
}

// End of input ends the program as without the fault, even where an
// interrupted call has left EINTR in errno before the read that found it.
TEST_P(HarmlessFault, EndOfInputStillEndsTheProgram)
{
    const Program &program = std::get<0>(GetParam());
    ProgramRun at_end = run_program(program_path(program.name), "");

    expect_clean_run(
        run_program(program_path(program.name), "", with_faults(std::get<1>(GetParam()))),
        at_end.out);
}

INSTANTIATE_TEST_SUITE_P(Table, HarmlessFault,
                         testing::Combine(testing::ValuesIn(programs),
                                          testing::ValuesIn(harmless_faults)),
                         harmless_fault_name);

class EveryProgram : public testing::TestWithParam<Program>
{
};

// A write that fails, or puts nothing (even with a stale EINTR in errno),
// ends the dialogue at its next read, with status 1 and the reason.
TEST_P(EveryProgram, AWriteThatFailsOrPutsNothingEndsTheDialogueWithItsReason)
{
    for (const char *fault : {"write:EIO", "write:zero", "write:EINTR,write:zero"}) {
        SCOPED_TRACE(fault);
        ProgramRun run =
            run_program(program_path(GetParam().name), GetParam().input, with_faults(fault));
        expect_ended(run, 1, report(GetParam().name, "cannot write standard output", EIO));
    }
}

// A read that fails meets the dialogue where end of input would.
TEST_P(EveryProgram, AFailedReadMeetsTheDialogueAsEndOfInput)
{
    ProgramRun at_end = run_program(program_path(GetParam().name), "");
    ProgramRun run =
        run_program(program_path(GetParam().name), GetParam().input, with_faults("read:EIO"));

    expect_ended(run, 1, report(GetParam().name, "cannot read standard input", EIO));
    EXPECT_EQ(run.out, at_end.out);
}

// The console's reads and writes in a run, as faults.cpp tells them: one
// word for each, 'r' or 'w', and the bytes that each moved.
struct Calls {
    std::string kinds;
    std::vector<long> bytes;
};

// The file of calls of the test that makes it, named after the test, since
// tests run side by side.
class CallLog
{
  public:
    CallLog() : path_(testing::TempDir() + "console_calls_" + test_name())
    {
        std::remove(path_.c_str());
    }
    ~CallLog()
    {
        std::remove(path_.c_str());
    }
    CallLog(const CallLog &) = delete;
    CallLog &operator=(const CallLog &) = delete;

    Launch
    launch() const
    {
        Launch launch;
        launch.environment = {"CONSOLE_CALLS=" + path_};
        return launch;
    }
    Calls
    calls() const
    {
        Calls calls;
        std::ifstream log(path_);
        std::string call;
        long bytes = 0;
        while (log >> call >> bytes) {
            calls.kinds += call == "read" ? 'r' : 'w';
            calls.bytes.push_back(bytes);
        }
        return calls;
    }

  private:
    static std::string
    test_name()
    {
        const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
        return identifier(std::string(test->test_suite_name()) + "." + test->name());
    }

    std::string path_;
};

// A script that arrives in one piece costs two writes: the prompt, in the
// one write before the program waits for the script, and all the rest at
// the end. Not one per line, nor one per prompt.
TEST_P(EveryProgram, AScriptInOnePieceCostsAWriteBeforeItsReadAndOneAtTheEnd)
{
    const Program &program = GetParam();
    CallLog log;

    expect_clean_run(run_program(program_path(program.name), program.input, log.launch()),
                     program.output);
    Calls calls = log.calls();
    EXPECT_EQ(calls.kinds, "wrw");
    EXPECT_EQ(calls.bytes,
              (std::vector<long>{
                  static_cast<long>(program.prompt.size()), static_cast<long>(program.input.size()),
                  static_cast<long>(program.output.size() - program.prompt.size())}));
}

INSTANTIATE_TEST_SUITE_P(Table, EveryProgram, testing::ValuesIn(programs), by_name);

// So does a long one, whose answers fill most of the output's buffer: 450
// operations, 3,600 bytes in one write to the pipe (atomic below 4,096),
// answered in some 42,000 bytes.
TEST(CalculatorCalls, ALongScriptInOnePieceCostsAWriteBeforeItsReadAndOneAtTheEnd)
{
    std::string script;
    std::string answers;
    for (int i = 1; i <= 450; i++) {
        script += i < 450 ? "1 + 1\ny\n" : "1 + 1\nn\n";
        answers += calculator::computed("2.000000");
    }
    CallLog log;

    expect_clean_run(run_program(program_path("calculator"), script, log.launch()), answers);
    Calls calls = log.calls();
    EXPECT_EQ(calls.kinds, "wrw");
    EXPECT_EQ(calls.bytes,
              (std::vector<long>{static_cast<long>(calculator::prompt.size()),
                                 static_cast<long>(script.size()),
                                 static_cast<long>(answers.size() - calculator::prompt.size())}));
}

class TypedCalls : public testing::TestWithParam<TypedDialogue>
{
};

// Each answer, prompt included, arrives in the one write before the program
// waits again, and the end in one more.
TEST_P(TypedCalls, EachPromptComesInTheOneWriteBeforeEachWait)
{
    const TypedDialogue &dialogue = GetParam();
    CallLog log;
    ChildProcess child(program_path(dialogue.program), log.launch());

    expect_typed_line_by_line(child, dialogue);

    // The calls that this should have cost: the prompt written, then for
    // each step what was typed read, and its answer written, if any.
    Calls expected = {"w", {static_cast<long>(dialogue.prompt.size())}};
    for (const TypedStep &step : dialogue.steps) {
        expected.kinds += 'r';
        expected.bytes.push_back(static_cast<long>(step.typed.size()));
        if (!step.answer.empty()) {
            expected.kinds += 'w';
            expected.bytes.push_back(static_cast<long>(step.answer.size()));
        }
    }
    Calls calls = log.calls();
    EXPECT_EQ(calls.kinds, expected.kinds);
    EXPECT_EQ(calls.bytes, expected.bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, TypedCalls, testing::ValuesIn(typed_dialogues), by_name);

// A write that fails while the program is about to wait ends that wait as
// end of input would, though later writes would work and the input is still
// open: the program answers end of input and ends, and nothing that it
// wrote after the failed write but that answer is seen.
struct FailedWrite {
    const char *name;
    const Program *program;
    std::string typed; // answered by the write that fails
    std::string out;   // all that is seen
};

void
PrintTo(const FailedWrite &failed, std::ostream *os)
{
    *os << failed.name;
}

const FailedWrite failed_writes[] = {
    {"prime_check_after_a_negative", &prime_check::program, "-5\n",
     prime_check::prompt + prime_check::unreadable},
    {"calculator_after_an_operation", &calculator::program, "3 + 5\n", calculator::prompt},
    {"calculator_after_a_refusal", &calculator::program, "1 / 0\n", calculator::prompt},
};

class FailedWriteBeforeARead : public testing::TestWithParam<FailedWrite>
{
};

TEST_P(FailedWriteBeforeARead, EndsTheDialogueThere)
{
    const FailedWrite &failed = GetParam();
    Launch launch = with_faults("write:ENOSPC@2");
    ChildProcess child(program_path(failed.program->name), launch);

    EXPECT_EQ(child.read_until(failed.program->prompt), failed.program->prompt);
    child.write(failed.typed);
    EXPECT_TRUE(child.ends_by_itself(std::chrono::seconds(5)))
        << "the program waits for more input";
    ProgramRun run = child.finish();
    EXPECT_EQ(run.out, failed.out);
    expect_ended(run, 1, report(failed.program->name, "cannot write standard output", ENOSPC));
}

INSTANTIATE_TEST_SUITE_P(Table, FailedWriteBeforeARead, testing::ValuesIn(failed_writes), by_name);

// Each reason reported is that of the call that failed, whatever a later
// call left in errno.
TEST(Reason, OfAFailedWriteOutlastsAConversionThatOverflows)
{
    // The write before the second read fails, and ends it; the operand
    // that the read cut short, 1e999, is converted then, and sets ERANGE.
    ProgramRun run =
        run_program(program_path("calculator"), "3 + 5\ny\n1e999", with_faults("write:ENOSPC@2"));
    EXPECT_EQ(run.out, calculator::prompt + calculator::bad_format);
    expect_ended(run, 1, report("calculator", "cannot write standard output", ENOSPC));
}

TEST(Reason, OfAFailedReadOutlastsAConversionThatOverflows)
{
    // The second read fails; the operand before it, 1e999, sets ERANGE.
    ProgramRun run = run_program(program_path("calculator"), "1e999", with_faults("read:EIO@2"));
    EXPECT_EQ(run.out, calculator::prompt + calculator::bad_format);
    expect_ended(run, 1, report("calculator", "cannot read standard input", EIO));
}

TEST(Reason, OfAFailedReadOutlastsAWriteThatFailsLater)
{
    // The read fails, then the write of the answer to it.
    ProgramRun run =
        run_program(program_path("prime_check"), "", with_faults("read:EIO,write:ENOSPC@2"));
    EXPECT_EQ(run.out, prime_check::prompt);
    expect_ended(run, 1,
                 report("prime_check", "cannot read standard input", EIO) +
                     report("prime_check", "cannot write standard output", ENOSPC));
}

TEST(Reason, OfAFailedReadOutlastsALaterEndOfInput)
{
    // The first read fails; the second brings a line to discard and an
    // operand that overflows, which sets ERANGE; the third finds the end.
    ProgramRun run =
        run_program(program_path("calculator"), "x\n1e999\n", with_faults("read:EIO@1"));
    EXPECT_EQ(run.out, calculator::prompt + calculator::bad_format + calculator::prompt +
                           calculator::bad_format);
    expect_ended(run, 1, report("calculator", "cannot read standard input", EIO));
}

TEST(Reason, OfTheFirstFailedWriteOutlastsAnotherLater)
{
    // The write before the second read fails, and ends it; the write of the
    // answer to that end of input fails too, for another reason.
    ProgramRun run =
        run_program(program_path("prime_check"), "-5\n", with_faults("write:ENOSPC@2,write:EIO@3"));
    EXPECT_EQ(run.out, prime_check::prompt);
    expect_ended(run, 1, report("prime_check", "cannot write standard output", ENOSPC));
}

// The disk is full for one write in the middle of a long script, one that
// fills the output's buffer: the dialogue ends at its next read, though
// later writes would work. What is seen is the first prompt, then no more
// than the rest of the cycle that the failed write cut, and the answer to
// end of input.
TEST(CalculatorFault, BrieflyFullDiskEndsTheDialogueAtTheNextRead)
{
    const int operations = 10000; // 80,000 bytes: more than one read takes
    std::string script;
    for (int i = 1; i < operations; i++)
        script += "1 + 1\ny\n";
    script += "1 + 1\nn\n";

    ProgramRun run = run_program(program_path("calculator"), script, with_faults("write:ENOSPC@2"));
    expect_ended(run, 1, report("calculator", "cannot write standard output", ENOSPC));
    const std::string end = calculator::prompt + calculator::bad_format;
    const std::string cycle = calculator::computed("2.000000");
    ASSERT_GE(run.out.size(), calculator::prompt.size() + end.size());
    EXPECT_EQ(run.out.substr(0, calculator::prompt.size()), calculator::prompt);
    EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
    EXPECT_LE(run.out.size(), calculator::prompt.size() + cycle.size() + end.size())
        << "the dialogue went on after the failed write";
}

} // namespace
