// fopencookie is a GNU extension of the C library.
#if FLUSH_BEFORE_READ
#define _GNU_SOURCE 1 // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
#endif

#include "console.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if FLUSH_BEFORE_READ
#include <unistd.h>
#endif

// Why reading standard input and writing standard output failed, taken where
// the call failed: by the end, errno may hold anything.
static int read_error = 0;
static int write_error = 0;

#if FLUSH_BEFORE_READ
// Writes standard output for the stream that stands in for stdout. Anything
// short of the whole buffer marks the stream as failed.
static ssize_t
write_output(void *, const char *buffer, size_t size)
{
    size_t written = 0;

    while (written < size) {
        ssize_t put = write(STDOUT_FILENO, buffer + written, size - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (write_error == 0)
                write_error = put < 0 ? errno : EIO;
            break;
        }
        written += static_cast<size_t>(put);
    }
    return static_cast<ssize_t>(written);
}

// Reads standard input for the stream that stands in for stdin, which calls
// this only when its buffer is empty, that is, right before the program
// could wait.
static ssize_t
flush_then_read(void *, char *buffer, size_t size)
{
    ssize_t got;

    // A write that fails now ends the read as at end of input: nobody sees
    // the answers any more. (One that failed before, the readers of
    // console_input have seen before they read.)
    if (fflush(stdout) != 0)
        return 0;
    do
        got = read(STDIN_FILENO, buffer, size);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        read_error = errno;
    return got;
}
#endif

void
console_begin(void)
{
#if FLUSH_BEFORE_READ
    // As large as a pipe holds, so that a script fed to the program is read,
    // and its answers written, in few calls; static, so that nothing is
    // allocated for them.
    static char input_buffer[65536];
    static char output_buffer[65536];
    cookie_io_functions_t reads = {flush_then_read, nullptr, nullptr, nullptr};
    cookie_io_functions_t writes = {nullptr, write_output, nullptr, nullptr};
    FILE *input = fopencookie(nullptr, "r", reads);
    FILE *output = fopencookie(nullptr, "w", writes);

    if (input != nullptr && output != nullptr) {
        // With a valid mode and size these cannot fail, and a stream whose
        // buffer was refused would work with one of its own all the same.
        (void)setvbuf(input, input_buffer, _IOFBF, sizeof input_buffer);
        // Fully buffered on a terminal too: everything is flushed before the
        // program waits, which is the only moment that a person can tell.
        (void)setvbuf(output, output_buffer, _IOFBF, sizeof output_buffer);
        stdin = input;
        stdout = output;
        return;
    }
    // Neither was used: closing them loses nothing, whatever it says.
    if (input != nullptr)
        (void)fclose(input);
    if (output != nullptr)
        (void)fclose(output);
#endif
    // Without the hook, every write goes out at once instead. (Asking for no
    // buffer cannot fail.)
    (void)setvbuf(stdout, nullptr, _IONBF, 0);
}

// A stream that failed had a reason: a C library that sets a stream's error
// flag has set errno too. Where standard error fails as well, nothing is
// left to tell, and the exit status says it all.
static void
report(const char *program, const char *what, int error)
{
    (void)fprintf(stderr, "%s: %s: %s\n", program, what, strerror(error));
}

int
console_exit_status(const char *program)
{
    // Where nothing recorded the reason, errno at the end is the best guess.
    int input_error = read_error != 0 ? read_error : errno;
    // The dialogue goes out whole before any report, which would otherwise
    // land in its middle where both share a terminal or a pipe.
    int output_failed = fflush(stdout) != 0 || ferror(stdout);
    int output_error = write_error != 0 ? write_error : errno;
    int status = 0;

    if (ferror(stdin)) {
        report(program, "cannot read standard input", input_error);
        status = 1;
    }
    if (output_failed) {
        report(program, "cannot write standard output", output_error);
        status = 1;
    }
    return status;
}
