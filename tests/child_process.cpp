#include "child_process.hpp"
#include "launcher.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{

void
fail(const char *what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void
close_fd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Sets up the descriptor `fd` of the child as `redirection` says, where it is
// not the pipe end `pipe_end`.
void
redirect(posix_spawn_file_actions_t *actions, int fd, const Redirection &redirection, int pipe_end,
         int open_flags)
{
    switch (redirection.kind) {
    case Redirection::piped:
        posix_spawn_file_actions_adddup2(actions, pipe_end, fd);
        break;
    case Redirection::opened:
        posix_spawn_file_actions_addopen(actions, fd, redirection.path.c_str(), open_flags, 0);
        break;
    case Redirection::closed:
        posix_spawn_file_actions_addclose(actions, fd);
        break;
    }
}

} // namespace

ChildProcess::ChildProcess(const std::string &path, const Launch &launch)
{
    int in_pipe[2];
    int out_pipe[2];
    int err_pipe[2];

    // A program that ends before reading all its input must not kill the
    // test with SIGPIPE; the write then just fails.
    std::signal(SIGPIPE, SIG_IGN);

    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 ||
        pipe2(err_pipe, O_CLOEXEC) != 0)
        fail("pipe2");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    redirect(&actions, STDIN_FILENO, launch.input, in_pipe[0], O_RDONLY);
    redirect(&actions, STDOUT_FILENO, launch.output, out_pipe[1], O_WRONLY);
    posix_spawn_file_actions_adddup2(
        &actions, launch.errors_into_output ? out_pipe[1] : err_pipe[1], STDERR_FILENO);

    // Unless asked to keep it ignored, the child gets SIGPIPE back as the
    // default, as it would from a shell.
    posix_spawnattr_t attributes;
    sigset_t default_signals;
    posix_spawnattr_init(&attributes);
    if (!launch.ignore_sigpipe) {
        sigemptyset(&default_signals);
        sigaddset(&default_signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &default_signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }

    std::vector<char *> argv;
    for (const char *const *word = program_launcher; *word != nullptr; word++)
        argv.push_back(const_cast<char *>(*word));
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &arg : launch.args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    // The launcher, if any, is found on PATH, as a shell would find it.
    int spawned = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    in_fd_ = in_pipe[1];
    out_fd_ = out_pipe[0];
    err_fd_ = err_pipe[0];
    if (spawned != 0) {
        errno = spawned;
        pid_ = -1;
        fail(path.c_str());
    }
    // Writes must never block: the child may be waiting for us to read.
    fcntl(in_fd_, F_SETFL, fcntl(in_fd_, F_GETFL) | O_NONBLOCK);
    // Where a stream is not the pipe, nobody holds the pipe's other end:
    // the test's end is closed at once, as at end of input or output.
    if (launch.input.kind != Redirection::piped)
        close_fd(in_fd_);
    if (launch.output.kind != Redirection::piped)
        close_fd(out_fd_);
    if (launch.errors_into_output)
        close_fd(err_fd_);
}

ChildProcess::~ChildProcess()
{
    close_fd(in_fd_);
    close_fd(out_fd_);
    close_fd(err_fd_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

template <typename Done>
void
ChildProcess::pump(std::chrono::steady_clock::time_point deadline, Done done)
{
    while (!done() && (out_fd_ >= 0 || err_fd_ >= 0 || (in_fd_ >= 0 && !pending_input_.empty()))) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;

        pollfd fds[3] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}, {-1, POLLOUT, 0}};
        if (!pending_input_.empty())
            fds[2].fd = in_fd_;
        if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
            if (errno == EINTR)
                continue;
            fail("poll");
        }

        std::string *buffers[2] = {&out_, &err_};
        int *fd_of[2] = {&out_fd_, &err_fd_};
        for (int i = 0; i < 2; i++) {
            if (fds[i].revents == 0)
                continue;
            char chunk[4096];
            ssize_t got = ::read(*fd_of[i], chunk, sizeof chunk);
            if (got > 0)
                buffers[i]->append(chunk, static_cast<size_t>(got));
            else if (got == 0 || errno != EINTR)
                close_fd(*fd_of[i]);
        }
        if (fds[2].revents != 0) {
            ssize_t put = ::write(in_fd_, pending_input_.data(), pending_input_.size());
            if (put > 0)
                pending_input_.erase(0, static_cast<size_t>(put));
            else if (errno != EAGAIN && errno != EINTR) {
                // The child closed its input: drop the rest.
                pending_input_.clear();
                close_fd(in_fd_);
            }
        }
    }
}

void
ChildProcess::write(const std::string &bytes)
{
    pending_input_ += bytes;
    pump(std::chrono::steady_clock::now() + default_timeout,
         [this] { return pending_input_.empty(); });
}

bool
ChildProcess::write_endlessly(const std::string &unit, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string::size_type refill_below = 65536;

    while (in_fd_ >= 0 && std::chrono::steady_clock::now() < deadline) {
        while (pending_input_.size() < refill_below)
            pending_input_ += unit;
        pump(deadline, [&] { return in_fd_ < 0 || pending_input_.size() < refill_below; });
    }
    return in_fd_ < 0;
}

std::string
ChildProcess::read_until(const std::string &ending, std::chrono::milliseconds timeout)
{
    auto arrived = [&] {
        return out_.size() - out_read_ >= ending.size() &&
               out_.compare(out_.size() - ending.size(), ending.size(), ending) == 0;
    };
    pump(std::chrono::steady_clock::now() + timeout, arrived);
    std::string fresh = out_.substr(out_read_);
    out_read_ = out_.size();
    return fresh;
}

void
ChildProcess::close_output()
{
    close_fd(out_fd_);
}

void
ChildProcess::close_input(std::chrono::steady_clock::time_point deadline)
{
    pump(deadline, [this] { return pending_input_.empty(); });
    close_fd(in_fd_);
}

ProgramRun
ChildProcess::finish(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    ProgramRun run;

    close_input(deadline);
    pump(deadline, [] { return false; });

    int status = 0;
    pid_t ended;
    while ((ended = waitpid(pid_, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (ended == pid_) {
        if (WIFEXITED(status))
            run.exit_status = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            run.killed_by = WTERMSIG(status);
        pid_ = -1;
    } else {
        run.timed_out = true; // the destructor kills it
    }
    run.out = out_;
    run.err = err_;
    return run;
}

ProgramRun
run_program(const std::string &path, const std::string &input, const Launch &launch)
{
    ChildProcess child(path, launch);
    if (launch.input.kind == Redirection::piped)
        child.write(input);
    return child.finish();
}
