// The programs under test: where each is found, and a normal dialogue of
// each, for the tests that hold for every program.
#ifndef PROGRAMS_HPP
#define PROGRAMS_HPP

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.hpp"

// The program of that name: in the folder that the environment variable
// PROGRAMS_DIR names (the programs unpacked from a package, say), else as
// built.
inline std::string
program_path(const std::string &name)
{
    const char *dir = std::getenv("PROGRAMS_DIR");
    return (dir != nullptr && *dir != '\0' ? std::string(dir) : built_programs_dir()) + "/" + name +
           PROGRAM_SUFFIX;
}

// Whether the programs flush standard output right before each read: as
// built, unless injected faults refuse them their stand-in streams.
inline bool
reads_hooked()
{
    const char *faults = std::getenv("CONSOLE_FAULTS");
    return FLUSH_BEFORE_READ &&
           (faults == nullptr || std::strstr(faults, "fopencookie") == nullptr);
}

struct Program {
    const char *name;
    std::string prompt; // the first thing it writes
    std::string input;  // a whole normal dialogue's input
    std::string output; // and what it writes for it
};

inline void
PrintTo(const Program &program, std::ostream *os)
{
    *os << program.name;
}

// Names a test of the table below by its program.
inline std::string
program_name(const testing::TestParamInfo<Program> &info)
{
    return info.param.name;
}

inline const Program programs[] = {
    {"prime_check", "Adja meg a szamot: ", "-5\n7\n",
     "Adja meg a szamot: Pozitiv szamot adjon meg!Adja meg a szamot: Az adott szam prim."},
    {"circle_calc", "Kerem az inputot (r): ", "5\n",
     "Kerem az inputot (r): kerulet = 31.415930 \nterulet = 78.539825 "},
    {"triangle_check", "k\xC3\xA9rem az A, B, C, \xC3\xA9rt\xC3\xA9k\xC3\xA9t:", "3 4 5\n",
     "k\xC3\xA9rem az A, B, C, \xC3\xA9rt\xC3\xA9k\xC3\xA9t:lehet h\xC3\xA1romsz\xC3\xB6g"},
    {"calculator", "\nEnter the operation! (e.g.: 3 + 5): ", "3 + 5\ny\n1 / 0\nn\n",
     "\nEnter the operation! (e.g.: 3 + 5): \nThe result: 8.000000"
     "\nWould you like to continue? (y/n)"
     "\nEnter the operation! (e.g.: 3 + 5): Cannot be divide by 0!"
     "\nWould you like to continue? (y/n)"},
};

#endif
