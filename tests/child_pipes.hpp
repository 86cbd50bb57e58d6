// What each platform gives ChildProcess: the program started with its
// standard streams as the launch says, and the test's ends of its pipes.
#ifndef CHILD_PIPES_HPP
#define CHILD_PIPES_HPP

#include <chrono>
#include <functional>
#include <memory>
#include <string>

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

class ChildPipes
{
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    ChildPipes() = default;
    // Kills the program if it is still running.
    virtual ~ChildPipes() = default;
    ChildPipes(const ChildPipes &) = delete;
    ChildPipes &operator=(const ChildPipes &) = delete;

    // Moves bytes between the pipes, pending_input to the program and its
    // output into out and err, until done() holds, nothing is left to move or
    // the deadline has passed. Writes never block, so that a program waiting
    // for the test to read cannot stop it.
    virtual void pump(Deadline deadline, const std::function<bool()> &done) = 0;
    // Whether the program's standard input is still open to the test.
    virtual bool input_open() const = 0;
    // Closes the test's end of standard input (end of input for the program),
    // or of standard output (a reader gone).
    virtual void close_input() = 0;
    virtual void close_output() = 0;
    // Whether the program's standard output or error is still open to the
    // test, which it is until the program has ended (or closed them).
    virtual bool output_open() const = 0;
    // Waits until the program has ended or the deadline has passed, and says
    // in `run` how it ended, or that it timed out.
    virtual void wait(Deadline deadline, ProgramRun &run) = 0;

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

  protected:
    std::string pending_input_;
    std::string out_;
    std::string err_;
};

// Whether the inherited environment setting `setting` (NAME=VALUE) is one
// that the launch's own settings replace.
bool replaced_by(const char *setting, const Launch &launch);

// Starts the program at `path`, behind the launcher of this build (the
// emulator that runs its programs, if any), as `launch` says.
std::unique_ptr<ChildPipes> start_child(const std::string &path, const Launch &launch);

#endif
