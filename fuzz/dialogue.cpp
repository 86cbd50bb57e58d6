// Runs a program's main on the fuzzer's bytes (dialogue.hpp). The program
// meets its input and output as it does when started: on descriptors 0 and
// 1, which its console turns into its own streams, here two files in memory
// put there for each run and taken away after it. A run must end with the
// status 0, with at most output_per_input_byte() bytes written per byte of
// input and once more (the output's file cannot grow much further, so that
// a dialogue that goes on without reading ends instead of filling memory),
// and with the output that the program's target checks.
#include "dialogue.hpp"

#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

int input_file = -1;
int output_file = -1;
// The fuzzer's own standard input and output, put back after each run.
int fuzzer_input = -1;
int fuzzer_output = -1;

void
check(bool succeeded, const char *what)
{
    if (!succeeded) {
        std::perror(what);
        std::abort();
    }
}

// Limits the size of any file that the process writes, the output's
// included, to `bound`.
void
limit_file_size(rlim_t bound)
{
    struct rlimit limit;
    check(getrlimit(RLIMIT_FSIZE, &limit) == 0, "getrlimit");
    limit.rlim_cur = bound;
    check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "setrlimit");
}

} // namespace

void
fail(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::abort();
}

bool
take(std::string &rest, const std::string &text)
{
    if (rest.compare(0, text.size(), text) != 0)
        return false;
    rest.erase(0, text.size());
    return true;
}

bool
take_number(std::string &rest, bool signed_number)
{
    std::string number = rest;
    if (signed_number)
        take(number, "-");
    if (take(number, "inf") || take(number, "nan")) {
        rest = number;
        return true;
    }
    std::size_t digits = number.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos || number[digits] != '.' ||
        number.size() < digits + 7 ||
        number.find_first_not_of("0123456789", digits + 1) < digits + 7)
        return false;
    rest = number.substr(digits + 7);
    return true;
}

extern "C" int
LLVMFuzzerInitialize(int *, char ***)
{
    input_file = memfd_create("input", 0);
    output_file = memfd_create("output", 0);
    fuzzer_input = dup(STDIN_FILENO);
    fuzzer_output = dup(STDOUT_FILENO);
    check(input_file >= 0 && output_file >= 0, "memfd_create");
    check(fuzzer_input >= 0 && fuzzer_output >= 0, "dup");
    // A write past the limit then fails with EFBIG, as on a full disk,
    // instead of killing the process.
    check(std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR, "signal");
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::size_t bound = output_per_input_byte() * (size + 1);

    check(ftruncate(input_file, 0) == 0 && ftruncate(output_file, 0) == 0, "ftruncate");
    check(pwrite(input_file, data, size, 0) == static_cast<ssize_t>(size), "pwrite");
    check(lseek(input_file, 0, SEEK_SET) == 0 && lseek(output_file, 0, SEEK_SET) == 0, "lseek");
    check(dup2(input_file, STDIN_FILENO) >= 0 && dup2(output_file, STDOUT_FILENO) >= 0, "dup2");

    FILE *fuzzer_stdin = stdin;
    FILE *fuzzer_stdout = stdout;
    struct rlimit before;
    check(getrlimit(RLIMIT_FSIZE, &before) == 0, "getrlimit");
    // One byte more than the bound, so that a program that writes past it
    // is seen to.
    limit_file_size(bound + 1);
    int status = program_main();
    limit_file_size(before.rlim_cur);
    // The streams that the console made for the run go with it.
    if (stdin != fuzzer_stdin)
        std::fclose(stdin);
    if (stdout != fuzzer_stdout)
        std::fclose(stdout);
    stdin = fuzzer_stdin;
    stdout = fuzzer_stdout;
    check(dup2(fuzzer_input, STDIN_FILENO) >= 0 && dup2(fuzzer_output, STDOUT_FILENO) >= 0, "dup2");

    struct stat written;
    check(fstat(output_file, &written) == 0, "fstat");
    std::string output(static_cast<std::size_t>(written.st_size), '\0');
    check(pread(output_file, &output[0], output.size(), 0) == written.st_size, "pread");
    if (output.size() > bound)
        fail("the program wrote more than %zu bytes for %zu bytes of input", bound, size);
    if (status != 0)
        fail("the program exited with status %d", status);
    check_output(output);
    return 0;
}
