// Runs a built program as a child process behind pipes, the way a user or a
// driving program meets it, with a time bound so that a hang fails a test
// instead of stopping the suite. Each build compiles one half of what lies
// beneath (ChildPipes, in child_pipes.hpp): POSIX's or Windows's.
//
// On Windows a program's text output ends its lines with CR LF: the output
// is given back with each CR LF as LF, so that the tests compare it with the
// same dialogues, and with any LF that lacks its CR as the text
// "<LF without CR>", so that a bare LF fails them as a doubled CR does.
#ifndef CHILD_PROCESS_HPP
#define CHILD_PROCESS_HPP

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct ProgramRun {
    std::string out;      // all that the program wrote on standard output
    std::string err;      // all that it wrote on standard error
    int exit_status = -1; // its exit status, or -1 if it did not exit by itself
    int killed_by = 0;    // the signal that ended it, or 0
    bool timed_out = false;
};

// Where one of the program's standard streams leads, when not to the pipe
// from or to the test: a file opened for it, or nowhere at all (on Windows,
// no handle).
struct Redirection {
    enum Kind : unsigned char { piped, opened, closed };
    Kind kind = piped;
    std::string path; // the file to open, for opened
};

// How the program is started; by default as from a shell, with its three
// standard streams piped to and from the test.
struct Launch {
    std::vector<std::string> args;
    Redirection input;
    Redirection output;
    // Standard error into the pipe of standard output, as where both go to
    // one terminal: the test then sees the order in which they were written.
    bool errors_into_output = false;
    // SIGPIPE ignored, as under many service managers and runtimes: a write
    // to a pipe that nobody reads then fails with EPIPE instead of killing.
    // (Windows has no SIGPIPE: such a write always fails.)
    bool ignore_sigpipe = false;
    // NAME=VALUE settings added to the test's own environment.
    std::vector<std::string> environment;
};

class ChildPipes;

class ChildProcess
{
  public:
    static constexpr std::chrono::seconds default_timeout{10};

    explicit ChildProcess(const std::string &path, const Launch &launch = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Writes the bytes to the program's standard input.
    void write(const std::string &bytes);

    // Writes `unit` to the program's standard input over and over, as `yes`
    // does, until the program stops reading it (it ended, or closed it) or the
    // time runs out. Returns whether it stopped reading.
    bool write_endlessly(const std::string &unit, std::chrono::milliseconds timeout);

    // Waits until the output that has arrived since the last call ends with
    // `ending`, or until the time runs out or the output ends, and returns it.
    std::string read_until(const std::string &ending,
                           std::chrono::milliseconds timeout = default_timeout);

    // Waits, with standard input still open, until the program has ended by
    // itself (closed its output and error), or the time runs out; returns
    // whether it ended. What it wrote meanwhile is kept for finish().
    bool ends_by_itself(std::chrono::milliseconds timeout);

    // Stops reading standard output and closes the test's end of its pipe,
    // as a reader such as `head` does when it has had enough.
    void close_output();

    // Closes standard input, waits for the program to end (killing it when
    // the time runs out) and returns the whole of its output. The timeout
    // bounds all of it, the input still to be written included.
    ProgramRun finish(std::chrono::milliseconds timeout = default_timeout);

  private:
    // The process, the test's ends of its pipes, and what went through them;
    // held apart, so that the tests that include this see nothing of the
    // platform's own headers.
    std::unique_ptr<ChildPipes> pipes_;
    std::string::size_type out_read_ = 0;
};

// The folder where the build put the programs.
std::string built_programs_dir();

// Runs the program with `input` as the whole of its standard input, where
// that is the pipe from the test.
ProgramRun run_program(const std::string &path, const std::string &input,
                       const Launch &launch = {});

#endif
