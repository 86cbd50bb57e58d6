// A program's dialogue fuzzed in-process (dialogue.cpp): its main, renamed
// program_main by the build, runs on the fuzzer's bytes as its whole
// standard input, again and again in one process. Each program's target
// adds what its output must be (PROGRAM.cpp).
#ifndef FUZZ_DIALOGUE_HPP
#define FUZZ_DIALOGUE_HPP

#include <cstddef>
#include <string>

// The program's main.
int program_main(void);

// The most that the program may write for each byte of input, and once
// more for the input's end: each round of its dialogue reads at least one
// byte, or ends it. More means a dialogue that goes on without reading.
std::size_t output_per_input_byte();

// Fails the run, saying why, when `output`, all that the program wrote, is not
// what the program can write.
void check_output(const std::string &output);

// Fails the run with this message (printf's format).
[[noreturn]] void fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Takes `text` from the start of `rest` where it begins with it.
bool take(std::string &rest, const std::string &text);

// Takes from the start of `rest` a number as printf's "%lf" writes it
// (digits, a point and six digits; inf or nan), with a minus sign where
// `signed_number`.
bool take_number(std::string &rest, bool signed_number);

#endif
