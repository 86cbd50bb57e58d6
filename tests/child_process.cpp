/*
 * Drives a started program from a test: bytes are queued for its standard input, then its pipes
 * are pumped until a condition holds or a deadline passes. The unsent input and the output so far
 * live in one ChildPipes object that every step shares. finish() comes last, because it closes the
 * program's input.
 */
#include "child_process.hpp"
#include "child_pipes.hpp"

#include <cstring>
#include <memory>

ChildProcess::ChildProcess(const std::string &path, const Launch &launch)
    : pipes_(std::make_unique<ChildPipes>(path, launch))
{
}

ChildProcess::~ChildProcess() = default;

void
ChildProcess::write(const std::string &bytes)
{
    pipes_->queue_input(bytes);
    pipes_->pump(std::chrono::steady_clock::now() + default_timeout,
                 [this] { return pipes_->pending_input() == 0; });
}

bool
ChildProcess::write_endlessly(const std::string &unit, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string::size_type refill_below = 65536;

    while (pipes_->input_open() && std::chrono::steady_clock::now() < deadline) {
        // `unit` must not be empty, or the queue would never fill and this loop never end.
        while (pipes_->pending_input() < refill_below)
            pipes_->queue_input(unit);
        pipes_->pump(deadline, [this] {
            return !pipes_->input_open() || pipes_->pending_input() < refill_below;
        });
    }
    return !pipes_->input_open();
}

std::string
ChildProcess::read_until(const std::string &ending, std::chrono::milliseconds timeout)
{
    const std::string &out = pipes_->out();
    auto arrived = [&] {
        // Only bytes past out_read_ count, so an ending handed out by an earlier call cannot match
        // again: with 10 bytes read and an ending of 3, at least 13 must have arrived.
        return out.size() - out_read_ >= ending.size() &&
               out.compare(out.size() - ending.size(), ending.size(), ending) == 0;
    };
    pipes_->pump(std::chrono::steady_clock::now() + timeout, arrived);
    std::string fresh = out.substr(out_read_);
    out_read_ = out.size();
    return fresh;
}

bool
ChildProcess::ends_by_itself(std::chrono::milliseconds timeout)
{
    // The condition never holds, so this pumps until the outputs close or time runs out.
    pipes_->pump(std::chrono::steady_clock::now() + timeout, [] { return false; });
    return !pipes_->output_open();
}

void
ChildProcess::close_output()
{
    pipes_->close_output();
}

ProgramRun
ChildProcess::finish(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    ProgramRun run;

    // Input still queued goes out before the close, which would otherwise cut it short.
    pipes_->pump(deadline, [this] { return pipes_->pending_input() == 0; });
    pipes_->close_input();
    pipes_->pump(deadline, [] { return false; });
    pipes_->wait(deadline, run);
    run.out = pipes_->out();
    run.err = pipes_->err();
    return run;
}

bool
replaced_by(const char *setting, const Launch &launch)
{
    // The name with its '=': a setting without one names nothing.
    const char *equals = std::strchr(setting, '=');
    if (equals == nullptr)
        return false;
    // For "PATH=/bin" this is 5, so "PATH=" is compared and "PATHEXT=" does not match.
    std::string::size_type name_size = static_cast<std::string::size_type>(equals - setting) + 1;
    for (const std::string &own : launch.environment) {
        if (own.compare(0, name_size, setting, name_size) == 0)
            return true;
    }
    return false;
}

ProgramRun
run_program(const std::string &path, const std::string &input, const Launch &launch)
{
    ChildProcess child(path, launch);
    if (launch.input.kind == Redirection::piped)
        child.write(input);
    return child.finish();
}
