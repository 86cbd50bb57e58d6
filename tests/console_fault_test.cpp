// What every program does when the system's calls go wrong in ways that no
// redirection can bring about: interrupted reads and writes, writes that put
// part of what they were given or nothing, a failing device, a stand-in
// stream that cannot be made. The faults are injected by faults.cpp.
#include <cctype>
#include <cerrno>
#include <string>
#include <tuple>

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
    "read:EINTR",    "write:EINTR",   "write:one",       "read:EINTR,write:EINTR,write:one",
    "fopencookie:1", "fopencookie:2", "fopencookie:all",
};

class HarmlessFault : public testing::TestWithParam<std::tuple<Program, const char *>>
{
};

std::string
harmless_fault_name(const testing::TestParamInfo<HarmlessFault::ParamType> &info)
{
    std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
    for (char &c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0)
            c = '_';
    }
    return name;
}

TEST_P(HarmlessFault, LeavesTheDialogueAsItIs)
{
    const Program &program = std::get<0>(GetParam());
    ChildProcess child(program_path(program.name), with_faults(std::get<1>(GetParam())));

    EXPECT_EQ(child.read_until(program.prompt), program.prompt);
    child.write(program.input);
    expect_clean_run(child.finish(), program.output);
}

INSTANTIATE_TEST_SUITE_P(Table, HarmlessFault,
                         testing::Combine(testing::ValuesIn(programs),
                                          testing::ValuesIn(harmless_faults)),
                         harmless_fault_name);

class EveryProgram : public testing::TestWithParam<Program>
{
};

// A write that fails, or puts nothing, ends the dialogue at its next read,
// with status 1 and the reason.
TEST_P(EveryProgram, FailingWrite)
{
    for (const char *fault : {"write:EIO", "write:zero"}) {
        SCOPED_TRACE(fault);
        ProgramRun run =
            run_program(program_path(GetParam().name), GetParam().input, with_faults(fault));
        expect_ended(run, 1, report(GetParam().name, "cannot write standard output", EIO));
    }
}

// A read that fails meets the dialogue where end of input would.
TEST_P(EveryProgram, FailingRead)
{
    ProgramRun at_end = run_program(program_path(GetParam().name), "");
    ProgramRun run =
        run_program(program_path(GetParam().name), GetParam().input, with_faults("read:EIO"));

    expect_ended(run, 1, report(GetParam().name, "cannot read standard input", EIO));
    EXPECT_EQ(run.out, at_end.out);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryProgram, testing::ValuesIn(programs), program_name);

// The disk is full for one write in the middle of a long script: the reason
// given is that write's, even though the dialogue goes on to read an operand
// that overflows (which sets errno to ERANGE) from what it had read before,
// and the dialogue ends at its next read, though later writes would work.
TEST(CalculatorFault, BrieflyFullDisk)
{
    const int operations = 10000; // 80,000 bytes: more than one read takes
    std::string script;
    for (int i = 1; i < operations; i++)
        script += i == 800 ? "1e999 + 1\ny\n" : "1 + 1\ny\n";
    script += "1 + 1\nn\n";

    ProgramRun run = run_program(program_path("calculator"), script, with_faults("write:ENOSPC@2"));
    expect_ended(run, 1, report("calculator", "cannot write standard output", ENOSPC));
    int answered = 0;
    for (auto at = run.out.find("The result"); at != std::string::npos;
         at = run.out.find("The result", at + 1))
        answered++;
    EXPECT_LT(answered, operations - 1) << "the dialogue went on to the end";
}

} // namespace
