// The programs under test: where each is found, and a normal dialogue of
// each, for the tests that hold for every program.
#ifndef PROGRAMS_HPP
#define PROGRAMS_HPP

#include <cstdlib>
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

// Whether the programs are WebAssembly, each started by node (the wasm
// build's tests say so in PROGRAMS_ON_NODE).
inline bool
programs_on_node()
{
    const char *on_node = std::getenv("PROGRAMS_ON_NODE");
    return on_node != nullptr && *on_node != '\0';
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

// Names a test generated from a table after its row's name: a program of
// the table below, say.
inline const auto by_name = [](const auto &info) { return std::string(info.param.name); };

// Each program's texts, byte for byte, and a normal dialogue of it.

namespace prime_check
{
inline const std::string prompt = "Adja meg a szamot: ";
inline const std::string unreadable = "\nHibas beolvasas!";
inline const std::string negative = "Pozitiv szamot adjon meg!";
inline const std::string prime = "Az adott szam prim.";
inline const std::string not_prime = "Az adott szam nem prim.";
inline const Program program = {"prime_check", prompt, "-5\n7\n",
                                prompt + negative + prompt + prime};
} // namespace prime_check

namespace circle_calc
{
inline const std::string prompt = "Kerem az inputot (r): ";
inline const std::string circumference = "kerulet = ";
inline const std::string area = " \nterulet = ";
inline const std::string end = " ";

// The whole output for a radius, given the two numbers as printed.
inline std::string
results(const std::string &kerulet, const std::string &terulet)
{
    return prompt + circumference + kerulet + area + terulet + end;
}

inline const Program program = {"circle_calc", prompt, "5\n", results("31.415930", "78.539825")};
} // namespace circle_calc

namespace triangle_check
{
// Spelled as bytes, so that the check does not depend on how this file is
// encoded: é is C3 A9, á is C3 A1, ö is C3 B6.
inline const std::string prompt = "k\xC3\xA9rem az A, B, C, \xC3\xA9rt\xC3\xA9k\xC3\xA9t:";
inline const std::string triangle = "lehet h\xC3\xA1romsz\xC3\xB6g";
inline const std::string no_triangle = "nem lehet h\xC3\xA1romsz\xC3\xB6g";
inline const Program program = {"triangle_check", prompt, "3 4 5\n", prompt + triangle};
} // namespace triangle_check

namespace calculator
{
inline const std::string prompt = "\nEnter the operation! (e.g.: 3 + 5): ";
inline const std::string bad_format = "\nIncorrect format!";
inline const std::string zero_divisor = "Cannot be divide by 0!";
inline const std::string bad_operator = "Incorrect operation!";
inline const std::string question = "\nWould you like to continue? (y/n)";
inline const std::string the_result = "\nThe result: ";

inline std::string
result(const std::string &printed)
{
    return the_result + printed;
}

// One cycle that computes: prompt, result, question.
inline std::string
computed(const std::string &printed)
{
    return prompt + result(printed) + question;
}

inline const Program program = {"calculator", prompt, "3 + 5\ny\n1 / 0\nn\n",
                                computed("8.000000") + prompt + zero_divisor + question};
} // namespace calculator

inline const Program programs[] = {prime_check::program, circle_calc::program,
                                   triangle_check::program, calculator::program};

#endif
