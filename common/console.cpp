#include "console.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    // A read that fails ends the dialogue as end of input would, so it is the
    // last call that failed, and errno still holds its reason.
    int read_error = errno;
    int status = 0;

    if (ferror(stdin)) {
        report(program, "cannot read standard input", read_error);
        status = 1;
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        report(program, "cannot write standard output", errno);
        status = 1;
    }
    return status;
}
