// ChildProcess on POSIX: posix_spawnp, pipes, poll and waitpid.
#include "child_pipes.hpp"
#include "launcher.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{

[[noreturn]] void
fail(const std::string &what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A pipe: its reading end, and its writing end.
struct Pipe {
    Fd read_end;
    Fd write_end;
};

// A pipe whose ends the program does not inherit: it gets copies of those
// it needs, made by the spawn. (The test runs one thread, so no other
// process can be started between the pipe and its flags.)
Pipe
make_pipe()
{
    int ends[2];
    if (pipe(ends) != 0)
        fail("pipe");
    Pipe made = {Fd(ends[0]), Fd(ends[1])};
    for (int end : ends) {
        if (fcntl(end, F_SETFD, FD_CLOEXEC) != 0)
            fail("fcntl");
    }
    return made;
}

// The spawn's file actions and attributes, destroyed with their owner.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
};

// Sets up the descriptor `fd` of the child as `redirection` says, where it is
// not the pipe end `pipe_end`.
void
redirect(posix_spawn_file_actions_t *actions, int fd, const Redirection &redirection,
         const Fd &pipe_end, int open_flags)
{
    switch (redirection.kind) {
    case Redirection::piped:
        posix_spawn_file_actions_adddup2(actions, pipe_end.get(), fd);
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

void
close_descriptor(int fd)
{
    ::close(fd);
}

ChildPipes::ChildPipes(const std::string &path, const Launch &launch)
{
    // A program that ends before reading all its input must not kill the
    // test with SIGPIPE; the write then just fails.
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR)
        fail("signal");

    Pipe to_input = make_pipe();
    Pipe from_output = make_pipe();
    Pipe from_errors = make_pipe();

    SpawnSetup setup;
    redirect(&setup.actions, STDIN_FILENO, launch.input, to_input.read_end, O_RDONLY);
    redirect(&setup.actions, STDOUT_FILENO, launch.output, from_output.write_end, O_WRONLY);
    posix_spawn_file_actions_adddup2(
        &setup.actions, (launch.errors_into_output ? from_output : from_errors).write_end.get(),
        STDERR_FILENO);

    // Unless asked to keep it ignored, the child gets SIGPIPE back as the
    // default, as it would from a shell.
    sigset_t default_signals;
    if (!launch.ignore_sigpipe) {
        sigemptyset(&default_signals);
        sigaddset(&default_signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&setup.attributes, &default_signals);
        posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF);
    }

    std::vector<char *> argv;
    for (const char *const *word = program_launcher; *word != nullptr; word++)
        argv.push_back(const_cast<char *>(*word));
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &arg : launch.args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    // The test's environment, less the settings that the launch replaces.
    std::vector<char *> envp;
    for (char **setting = environ; *setting != nullptr; setting++) {
        if (!replaced_by(*setting, launch))
            envp.push_back(*setting);
    }
    for (const std::string &setting : launch.environment)
        envp.push_back(const_cast<char *>(setting.c_str()));
    envp.push_back(nullptr);

    // The launcher, if any, is found on PATH, as a shell would find it.
    int spawned =
        posix_spawnp(&pid_, argv[0], &setup.actions, &setup.attributes, argv.data(), envp.data());
    if (spawned != 0) {
        errno = spawned;
        pid_ = -1;
        fail(path);
    }
    // Where a stream is not the pipe, nobody holds the pipe's other end:
    // the test's end is closed at once, as at end of input or output.
    if (launch.input.kind == Redirection::piped)
        input_ = std::move(to_input.write_end);
    if (launch.output.kind == Redirection::piped)
        output_ = std::move(from_output.read_end);
    if (!launch.errors_into_output)
        errors_ = std::move(from_errors.read_end);
    if (input_.is_open())
        fcntl(input_.get(), F_SETFL, fcntl(input_.get(), F_GETFL) | O_NONBLOCK);
}

ChildPipes::~ChildPipes()
{
    input_.reset();
    output_.reset();
    errors_.reset();
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

void
ChildPipes::close_input()
{
    input_.reset();
}

void
ChildPipes::close_output()
{
    output_.reset();
}

void
ChildPipes::pump(Deadline deadline, const std::function<bool()> &done)
{
    while (!done() && (output_.is_open() || errors_.is_open() ||
                       (input_.is_open() && !pending_input_.empty()))) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;

        pollfd fds[3] = {{output_.get(), POLLIN, 0}, {errors_.get(), POLLIN, 0}, {-1, POLLOUT, 0}};
        if (!pending_input_.empty())
            fds[2].fd = input_.get();
        if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
            if (errno == EINTR)
                continue;
            fail("poll");
        }

        std::string *buffers[2] = {&out_, &err_};
        Fd *sources[2] = {&output_, &errors_};
        for (int i = 0; i < 2; i++) {
            if (fds[i].revents == 0)
                continue;
            char chunk[4096];
            ssize_t got = ::read(sources[i]->get(), chunk, sizeof chunk);
            if (got > 0)
                buffers[i]->append(chunk, static_cast<size_t>(got));
            else if (got == 0 || errno != EINTR)
                sources[i]->reset();
        }
        if (fds[2].revents != 0) {
            ssize_t put = ::write(input_.get(), pending_input_.data(), pending_input_.size());
            if (put > 0) {
                pending_input_.erase(0, static_cast<size_t>(put));
            } else if (errno != EAGAIN && errno != EINTR) {
                // The child closed its input: drop the rest.
                pending_input_.clear();
                input_.reset();
            }
        }
    }
}

void
ChildPipes::wait(Deadline deadline, ProgramRun &run)
{
    int status = 0;
    pid_t ended;

    for (;;) {
        ended = waitpid(pid_, &status, WNOHANG);
        if (ended < 0 && errno != EINTR)
            fail("waitpid");
        if (ended > 0 || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ended != pid_) {
        run.timed_out = true; // the destructor kills it
        return;
    }
    if (WIFEXITED(status))
        run.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.killed_by = WTERMSIG(status);
    pid_ = -1;
}

std::string
built_programs_dir()
{
    return BUILT_PROGRAMS_DIR;
}
