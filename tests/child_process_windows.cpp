// ChildProcess on Windows: CreateProcess, named pipes read and written with
// overlapped I/O (so that one thread can wait for all of them with a time
// bound, as poll does), and TerminateProcess when the time runs out.
#include "child_pipes.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <windows.h>

namespace
{

[[noreturn]] void
fail(const std::string &what)
{
    throw std::runtime_error(what + ": Windows error " + std::to_string(GetLastError()));
}

// A pipe whose one end, ours, is overlapped, and whose other end, the
// program's, is an ordinary handle that the program inherits.
struct Pipe {
    Handle ours;
    Handle theirs;
};

SECURITY_ATTRIBUTES inherited = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

Pipe
make_pipe(bool we_write)
{
    static long count = 0;
    std::string name = "\\\\.\\pipe\\console-programs-test-" +
                       std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
    HANDLE ours = CreateNamedPipeA(name.c_str(),
                                   (we_write ? PIPE_ACCESS_OUTBOUND : PIPE_ACCESS_INBOUND) |
                                       FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 65536, 65536,
                                   0, nullptr);
    if (ours == INVALID_HANDLE_VALUE)
        fail("CreateNamedPipe");
    Pipe pipe{Handle(ours), Handle()};
    HANDLE theirs = CreateFileA(name.c_str(), we_write ? GENERIC_READ : GENERIC_WRITE, 0,
                                &inherited, OPEN_EXISTING, 0, nullptr);
    if (theirs == INVALID_HANDLE_VALUE)
        fail("CreateFile " + name);
    pipe.theirs = Handle(theirs);
    return pipe;
}

// The program's end of one of its standard streams, where `redirection`
// says that it is not the pipe's end `pipe_end`: a file opened for it, or no
// handle at all.
HANDLE
program_end(const Redirection &redirection, const Handle &pipe_end, Handle &opened, bool writes)
{
    switch (redirection.kind) {
    case Redirection::piped:
        return pipe_end.get();
    case Redirection::opened: {
        HANDLE file =
            CreateFileA(redirection.path.c_str(), writes ? GENERIC_WRITE : GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            fail("CreateFile " + redirection.path);
        opened = Handle(file);
        return file;
    }
    case Redirection::closed:
        break;
    }
    return nullptr;
}

// `arg` as the C runtime's start-up code splits a command line back into
// words: in double quotes, with the backslashes before a quote doubled.
std::string
quoted(const std::string &arg)
{
    std::string quoted = "\"";
    std::string::size_type backslashes = 0;

    for (char c : arg) {
        if (c == '\\') {
            backslashes++;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

// The test's environment, less the settings that the launch replaces, and those:
// a block of NAME=VALUE strings, each ended by a NUL, and the block by one
// more.
std::string
environment_block(const Launch &launch)
{
    std::string block;
    char *inherited_block = GetEnvironmentStringsA();

    for (const char *setting = inherited_block; *setting != '\0';
         setting += std::strlen(setting) + 1) {
        if (!replaced_by(setting, launch))
            block.append(setting, std::strlen(setting) + 1);
    }
    FreeEnvironmentStringsA(inherited_block);
    for (const std::string &own : launch.environment)
        block.append(own.c_str(), own.size() + 1);
    return block + '\0';
}

} // namespace

void
close_handle(HANDLE handle)
{
    CloseHandle(handle);
}

void
Channel::open(Handle pipe)
{
    pipe_ = std::move(pipe);
    event_ = Handle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!event_.is_open())
        fail("CreateEvent");
    overlapped_.hEvent = event_.get();
}

ChildPipes::ChildPipes(const std::string &path, const Launch &launch)
{
    Pipe to_input = make_pipe(true);
    Pipe from_output = make_pipe(false);
    Pipe from_errors = make_pipe(false);
    Handle opened_input;
    Handle opened_output;

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = program_end(launch.input, to_input.theirs, opened_input, false);
    startup.hStdOutput = program_end(launch.output, from_output.theirs, opened_output, true);
    startup.hStdError = (launch.errors_into_output ? from_output : from_errors).theirs.get();

    std::string command_line = quoted(path);
    for (const std::string &arg : launch.args)
        command_line += " " + quoted(arg);
    std::string environment = environment_block(launch);

    // Wine now and then refuses a start with ERROR_INTERNAL_ERROR (once in
    // a few thousand starts here); the program has not run then, so another
    // try hides nothing of its own.
    PROCESS_INFORMATION process = {};
    for (int tries = 1;; tries++) {
        if (CreateProcessA(nullptr, &command_line[0], nullptr, nullptr, TRUE, 0, &environment[0],
                           nullptr, &startup, &process))
            break;
        if (GetLastError() != ERROR_INTERNAL_ERROR || tries == 3)
            fail(path);
        Sleep(100);
    }
    CloseHandle(process.hThread);
    process_ = Handle(process.hProcess);

    // Where a stream is not the pipe, nobody holds the pipe's other end:
    // the test's end is closed at once, as at end of input or output.
    if (launch.input.kind == Redirection::piped)
        input_.open(std::move(to_input.ours));
    if (launch.output.kind == Redirection::piped)
        output_.open(std::move(from_output.ours));
    if (!launch.errors_into_output)
        errors_.open(std::move(from_errors.ours));
}

ChildPipes::~ChildPipes()
{
    input_.close();
    output_.close();
    errors_.close();
    if (process_.is_open() && WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) {
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), INFINITE);
    }
}

void
ChildPipes::close_input()
{
    input_.close();
}

void
ChildPipes::close_output()
{
    output_.close();
}

void
ChildPipes::pump(Deadline deadline, const std::function<bool()> &done)
{
    Channel *readers[2] = {&output_, &errors_};
    std::string *texts[2] = {&out_, &err_};
    TextDecoder *decoders[2] = {&out_text_, &err_text_};

    while (!done() && (output_.is_open() || errors_.is_open() ||
                       (input_.is_open() && !pending_input_.empty()))) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;

        HANDLE events[3];
        DWORD waiting = 0;
        for (int i = 0; i < 2; i++) {
            if (readers[i]->is_open() && !readers[i]->busy() && !readers[i]->start_read()) {
                readers[i]->close();
                decoders[i]->end(*texts[i]);
            }
            if (readers[i]->busy())
                events[waiting++] = readers[i]->event();
        }
        if (input_.is_open() && !input_.busy() && !pending_input_.empty() &&
            !input_.start_write(pending_input_)) {
            // The program closed its input: drop the rest.
            pending_input_.clear();
            input_.close();
        }
        if (input_.busy())
            events[waiting++] = input_.event();
        if (waiting == 0)
            continue;
        if (WaitForMultipleObjects(waiting, events, FALSE, static_cast<DWORD>(left.count())) ==
            WAIT_FAILED)
            fail("WaitForMultipleObjects");

        long moved = 0;
        for (int i = 0; i < 2; i++) {
            if (!readers[i]->busy() || !readers[i]->finished(moved))
                continue;
            if (moved >= 0) {
                decoders[i]->append(*texts[i], readers[i]->data(),
                                    static_cast<std::string::size_type>(moved));
            } else {
                readers[i]->close();
                decoders[i]->end(*texts[i]);
            }
        }
        if (input_.busy() && input_.finished(moved)) {
            if (moved >= 0) {
                pending_input_.erase(0, static_cast<std::string::size_type>(moved));
            } else {
                pending_input_.clear();
                input_.close();
            }
        }
    }
}

void
ChildPipes::wait(Deadline deadline, ProgramRun &run)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    DWORD code = 0;

    if (WaitForSingleObject(process_.get(), static_cast<DWORD>(std::max<long long>(
                                                left.count(), 0))) != WAIT_OBJECT_0) {
        run.timed_out = true; // the destructor ends it
        return;
    }
    if (!GetExitCodeProcess(process_.get(), &code))
        fail("GetExitCodeProcess");
    run.exit_status = static_cast<int>(code);
}

std::string
built_programs_dir()
{
    // Beside the test itself: the build puts every program in one folder,
    // and a path of the build machine would mean nothing under wine.
    std::vector<char> path(MAX_PATH);
    DWORD size;
    while ((size = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size())
        path.resize(2 * path.size());
    std::string test(path.data(), size);
    return test.substr(0, test.find_last_of("\\/"));
}
