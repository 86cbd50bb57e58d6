// What each platform gives ChildProcess: the program started with its
// standard streams as the launch says, and the test's ends of its pipes.
#ifndef CHILD_PIPES_HPP
#define CHILD_PIPES_HPP

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "child_process.hpp"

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
    // Waits until the program has ended or the deadline has passed, and says
    // in `run` how it ended, or that it timed out.
    virtual void wait(Deadline deadline, ProgramRun &run) = 0;

    std::string pending_input; // still to be written to the program
    std::string out;           // what it wrote on standard output so far
    std::string err;           // and on standard error
};

// Whether the inherited environment setting `setting` (NAME=VALUE) is one
// that the launch's own settings replace.
bool replaced_by(const char *setting, const Launch &launch);

// Starts the program at `path`, behind the launcher of this build (the
// emulator that runs its programs, if any), as `launch` says.
std::unique_ptr<ChildPipes> start_child(const std::string &path, const Launch &launch);

#endif
