// Faults injected between the console and the system, for the tests. The
// programs of a build with FAULT_INJECTION are linked with
// -Wl,--wrap=read,--wrap=write,--wrap=fopencookie, so that the console's own
// calls of these come here (those inside the C library do not). Without
// CONSOLE_FAULTS in the environment each call goes straight through; with
// it, a list such as "read:EINTR,write:one", these go wrong:
//   read:EINTR      each read is interrupted once before it is made
//   read:EIO        each read fails with EIO
//   read:EIO@N      the Nth read (counting from 1) fails with EIO, the
//                   others go through
//   write:EINTR     each write is interrupted once before it is made
//   write:one       each write puts one byte at most
//   write:half      each write puts half of what it is given, rounded up
//   write:zero      each write puts nothing and says so (returns 0)
//   write:EIO       each write fails with EIO
//   write:EIO@N     the Nth write fails with EIO
//   write:ENOSPC@N  the Nth write fails with ENOSPC, the others go through,
//                   as on a disk that was briefly full
//   fopencookie:N   the Nth stand-in stream cannot be made (1 is stdin's,
//                   2 stdout's); fopencookie:all, none can
// An interrupted call counts as none. With CONSOLE_CALLS naming a file, each
// read and write that is made (the faults above aside) also appends a line
// to it, "read N" or "write N" with the bytes it moved, so that the tests can
// see when the console writes and when it waits.
// cookie_io_functions_t is a GNU extension of the C library.
#define _GNU_SOURCE 1

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the
// linker's names for the wrapped and the real functions.
extern "C" {
ssize_t __real_read(int fd, void *buffer, size_t size);
ssize_t __real_write(int fd, const void *buffer, size_t size);
FILE *__real_fopencookie(void *cookie, const char *mode, cookie_io_functions_t functions);
ssize_t __wrap_read(int fd, void *buffer, size_t size);
ssize_t __wrap_write(int fd, const void *buffer, size_t size);
FILE *__wrap_fopencookie(void *cookie, const char *mode, cookie_io_functions_t functions);
}

namespace
{

// Which calls of a kind fail: none, every one, or only the Nth.
struct Failing {
    long nth = -1; // -1: none; 0: every one

    bool
    fails(long call) const
    {
        return nth == 0 || nth == call;
    }
};

struct Faults {
    bool read_interrupted = false;
    Failing read_eio;
    bool write_interrupted = false;
    bool write_one_byte = false;
    bool write_half = false;
    bool write_nothing = false;
    Failing write_eio;
    Failing write_enospc;
    Failing cookie;
    int calls = -1; // where the calls are told, if anywhere
};

// Where an item of the list begins with `fault`, or null.
const char *
listed(const char *list, const char *fault)
{
    for (const char *found = list; (found = std::strstr(found, fault)) != nullptr; found++) {
        if (found == list || found[-1] == ',')
            return found;
    }
    return nullptr;
}

// Which calls `fault` fails: written FAULT for every one, FAULT@N for the
// Nth; `every` is the word that may stand for N, as "all" does for streams.
Failing
failing(const char *list, const char *fault, const char *every = nullptr)
{
    Failing failing;
    const char *found = listed(list, fault);

    if (found == nullptr)
        return failing;
    const char *after = found + std::strlen(fault);
    if (every != nullptr && std::strncmp(after, every, std::strlen(every)) == 0)
        failing.nth = 0;
    else if (*after == '@' || every != nullptr)
        failing.nth = std::strtol(after + (*after == '@' ? 1 : 0), nullptr, 10);
    else
        failing.nth = 0;
    return failing;
}

Faults
read_faults()
{
    Faults faults;
    const char *list = std::getenv("CONSOLE_FAULTS");
    const char *calls = std::getenv("CONSOLE_CALLS");

    if (calls != nullptr)
        faults.calls = open(calls, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (list == nullptr)
        return faults;
    faults.read_interrupted = listed(list, "read:EINTR") != nullptr;
    faults.read_eio = failing(list, "read:EIO");
    faults.write_interrupted = listed(list, "write:EINTR") != nullptr;
    faults.write_one_byte = listed(list, "write:one") != nullptr;
    faults.write_half = listed(list, "write:half") != nullptr;
    faults.write_nothing = listed(list, "write:zero") != nullptr;
    faults.write_eio = failing(list, "write:EIO");
    faults.write_enospc = failing(list, "write:ENOSPC");
    faults.cookie = failing(list, "fopencookie:", "all");
    return faults;
}

const Faults &
faults()
{
    static const Faults read_once = read_faults();
    return read_once;
}

// Appends "read N" or "write N" to the file of calls, if there is one, and
// returns `moved`.
ssize_t
told(const char *call, ssize_t moved)
{
    if (faults().calls >= 0) {
        char line[32];
        int size = std::snprintf(line, sizeof line, "%s %ld\n", call, static_cast<long>(moved));
        (void)__real_write(faults().calls, line, static_cast<size_t>(size));
    }
    return moved;
}

} // namespace

ssize_t
__wrap_read(int fd, void *buffer, size_t size)
{
    static bool interrupted = false;
    static long reads = 0;

    if (faults().read_interrupted && !interrupted) {
        interrupted = true;
        errno = EINTR;
        return -1;
    }
    interrupted = false;
    reads++;
    if (faults().read_eio.fails(reads)) {
        errno = EIO;
        return -1;
    }
    return told("read", __real_read(fd, buffer, size));
}

ssize_t
__wrap_write(int fd, const void *buffer, size_t size)
{
    static bool interrupted = false;
    static long writes = 0;

    if (faults().write_interrupted && !interrupted) {
        interrupted = true;
        errno = EINTR;
        return -1;
    }
    interrupted = false;
    writes++;
    if (faults().write_eio.fails(writes) || faults().write_enospc.fails(writes)) {
        errno = faults().write_eio.fails(writes) ? EIO : ENOSPC;
        return -1;
    }
    if (faults().write_nothing)
        return 0;
    if (faults().write_one_byte)
        size = std::min<size_t>(size, 1);
    if (faults().write_half)
        size -= size / 2;
    return told("write", __real_write(fd, buffer, size));
}

FILE *
__wrap_fopencookie(void *cookie, const char *mode, cookie_io_functions_t functions)
{
    static long calls = 0;

    calls++;
    if (faults().cookie.fails(calls)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_fopencookie(cookie, mode, functions);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
