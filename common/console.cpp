#include "console.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if CONSOLE_FLUSH_BEFORE_READ
#include <unistd.h>
#endif

// Why the last read of standard input failed, kept for the report at the
// end: errno may have changed by then.
static int read_error = 0;

#if CONSOLE_FLUSH_BEFORE_READ
// Reads standard input for the stream that stands in for stdin, which calls
// this only when its buffer is empty, that is, right before the program
// could wait.
static ssize_t
flush_then_read(void *, char *buffer, size_t size)
{
    ssize_t got;

    // A failed write stays in stdout's error flag, for the end.
    fflush(stdout);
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
#if CONSOLE_FLUSH_BEFORE_READ
    // As large as a pipe holds, so that a script fed to the program is read,
    // and its answers written, in few calls; static, so that nothing is
    // allocated for them.
    static char input_buffer[65536];
    static char output_buffer[65536];
    cookie_io_functions_t functions = {flush_then_read, nullptr, nullptr, nullptr};
    FILE *input = fopencookie(nullptr, "r", functions);

    if (input != nullptr) {
        setvbuf(input, input_buffer, _IOFBF, sizeof input_buffer);
        // Fully buffered on a terminal too: everything is flushed before the
        // program waits, which is the only moment that a person can tell.
        setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
        stdin = input;
        return;
    }
#endif
    // Without the hook, every write goes out at once instead.
    setvbuf(stdout, nullptr, _IONBF, 0);
}

static void
report(const char *program, const char *what, int error)
{
    if (error != 0)
        fprintf(stderr, "%s: %s: %s\n", program, what, strerror(error));
    else
        fprintf(stderr, "%s: %s\n", program, what);
}

int
console_exit_status(const char *program)
{
    // Without the hook, a read that fails ends the dialogue as end of input
    // would, and errno most likely still holds its reason.
    int input_error = read_error != 0 ? read_error : errno;
    int status = 0;

    if (ferror(stdin)) {
        report(program, "cannot read standard input", input_error);
        status = 1;
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        report(program, "cannot write standard output", errno);
        status = 1;
    }
    return status;
}
