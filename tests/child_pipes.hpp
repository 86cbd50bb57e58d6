// What ChildProcess is made of on each platform: the program started with
// its standard streams as the launch says, and the test's ends of its pipes.
#ifndef CHILD_PIPES_HPP
#define CHILD_PIPES_HPP

#include <chrono>
#include <functional>
#include <string>

#ifdef _WIN32
#include <algorithm>
#include <vector>

#include <windows.h>
#else
#include <sys/types.h>
#endif

#include "child_process.hpp"

// A handle of the system's, released when its owner goes: a file descriptor
// on POSIX, a HANDLE on Windows, each platform naming its own kind with the
// value that stands for none and the call that releases one.
template <typename Native, Native none, void (*release)(Native)> class Owned
{
  public:
    Owned() = default;
    explicit Owned(Native native) : native_(native)
    {
    }
    ~Owned()
    {
        reset();
    }
    Owned(Owned &&other) noexcept : native_(other.native_)
    {
        other.native_ = none;
    }
    Owned &
    operator=(Owned &&other) noexcept
    {
        if (this != &other) {
            reset();
            native_ = other.native_;
            other.native_ = none;
        }
        return *this;
    }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;

    Native
    get() const
    {
        return native_;
    }
    bool
    is_open() const
    {
        return native_ != none;
    }
    void
    reset()
    {
        if (native_ != none)
            release(native_);
        native_ = none;
    }

  private:
    Native native_ = none;
};

#ifdef _WIN32
void close_handle(HANDLE handle);

using Handle = Owned<HANDLE, nullptr, close_handle>;

// The test's end of one of the program's standard streams, with the one
// overlapped read or write that may be under way on it.
class Channel
{
  public:
    Channel() = default;
    ~Channel()
    {
        close();
    }
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    void open(Handle pipe);
    bool
    is_open() const
    {
        return pipe_.is_open();
    }
    bool
    busy() const
    {
        return busy_;
    }
    HANDLE
    event() const
    {
        return event_.get();
    }

    // Starts reading into the channel's buffer, or writing `bytes`. Returns
    // false when the pipe is closed at the other end.
    bool
    start_read()
    {
        return start(ReadFile(pipe_.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()),
                              nullptr, &overlapped_));
    }
    bool
    start_write(const std::string &bytes)
    {
        DWORD size = static_cast<DWORD>(std::min(bytes.size(), buffer_.size()));
        bytes.copy(buffer_.data(), size);
        return start(WriteFile(pipe_.get(), buffer_.data(), size, nullptr, &overlapped_));
    }

    // Whether the operation under way has ended; then `moved` says how many
    // bytes it moved, and is -1 when the pipe is closed at the other end.
    bool
    finished(long &moved)
    {
        DWORD count = 0;
        if (WaitForSingleObject(event_.get(), 0) != WAIT_OBJECT_0)
            return false;
        busy_ = false;
        moved = GetOverlappedResult(pipe_.get(), &overlapped_, &count, FALSE) ? long(count) : -1;
        return true;
    }
    const char *
    data() const
    {
        return buffer_.data();
    }

    void
    close()
    {
        if (busy_) {
            DWORD count = 0;
            CancelIoEx(pipe_.get(), &overlapped_);
            GetOverlappedResult(pipe_.get(), &overlapped_, &count, TRUE);
            busy_ = false;
        }
        pipe_.reset();
    }

  private:
    bool
    start(BOOL done_at_once)
    {
        if (!done_at_once && GetLastError() != ERROR_IO_PENDING)
            return false;
        // Done at once or not, the event tells when it is over.
        busy_ = true;
        return true;
    }

    Handle pipe_;
    Handle event_;
    OVERLAPPED overlapped_ = {};
    bool busy_ = false;
    std::vector<char> buffer_ = std::vector<char>(65536);
};

// Text-mode output as the tests compare it: each CR LF as LF, a LF without
// its CR as a text that no dialogue holds. A CR at the end of a chunk waits
// for the next one.
class TextDecoder
{
  public:
    void
    append(std::string &to, const char *bytes, std::string::size_type size)
    {
        for (std::string::size_type i = 0; i < size; i++) {
            char c = bytes[i];
            if (held_cr_) {
                held_cr_ = false;
                if (c == '\n') {
                    to += '\n';
                    continue;
                }
                to += '\r';
            }
            if (c == '\r')
                held_cr_ = true;
            else if (c == '\n')
                to += "<LF without CR>";
            else
                to += c;
        }
    }
    void
    end(std::string &to)
    {
        if (held_cr_)
            to += '\r';
        held_cr_ = false;
    }

  private:
    bool held_cr_ = false;
};
#else
// Closes a file descriptor, for Fd.
void close_descriptor(int fd);
using Fd = Owned<int, -1, close_descriptor>;
#endif

// The program, started with its standard streams as the launch says, and
// the test's ends of its pipes. Each build compiles one half of it:
// child_process_posix.cpp or child_process_windows.cpp.
class ChildPipes
{
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    // Starts the program at `path`, behind the launcher of this build (the
    // emulator that runs its programs, if any), as `launch` says.
    ChildPipes(const std::string &path, const Launch &launch);
    // Kills the program if it is still running.
    ~ChildPipes();
    ChildPipes(const ChildPipes &) = delete;
    ChildPipes &operator=(const ChildPipes &) = delete;

    // Moves bytes between the pipes, pending_input to the program and its
    // output into out and err, until done() holds, nothing is left to move or
    // the deadline has passed. Writes never block, so that a program waiting
    // for the test to read cannot stop it.
    void pump(Deadline deadline, const std::function<bool()> &done);
    // Whether the program's standard input is still open to the test.
    bool
    input_open() const
    {
        return input_.is_open();
    }
    // Closes the test's end of standard input (end of input for the program),
    // or of standard output (a reader gone).
    void close_input();
    void close_output();
    // Whether the program's standard output or error is still open to the
    // test, which it is until the program has ended (or closed them).
    bool
    output_open() const
    {
        return output_.is_open() || errors_.is_open();
    }
    // Waits until the program has ended or the deadline has passed, and says
    // in `run` how it ended, or that it timed out.
    void wait(Deadline deadline, ProgramRun &run);

    // Adds bytes to those still to be written to the program.
    void
    queue_input(const std::string &bytes)
    {
        pending_input_ += bytes;
    }
    // How many bytes are still to be written to the program.
    std::string::size_type
    pending_input() const
    {
        return pending_input_.size();
    }
    // What the program wrote on standard output so far, and on standard error.
    const std::string &
    out() const
    {
        return out_;
    }
    const std::string &
    err() const
    {
        return err_;
    }

  private:
    std::string pending_input_;
    std::string out_;
    std::string err_;
#ifdef _WIN32
    Handle process_;
    Channel input_;
    Channel output_;
    Channel errors_;
    TextDecoder out_text_;
    TextDecoder err_text_;
#else
    pid_t pid_ = -1;
    Fd input_;
    Fd output_;
    Fd errors_;
#endif
};

// Whether the inherited environment setting `setting` (NAME=VALUE) is one
// that the launch's own settings replace.
bool replaced_by(const char *setting, const Launch &launch);

#endif
