/*
 * Starts a program with its standard output and error tied to two pipes, and gathers what it
 * writes while a test waits for a line or for its end. No thread reads in the background: the
 * pipes are emptied only inside WaitForLine, Wait and Errors. Reaped collects the ended program
 * once and sets m_Pid to -1, so that neither Signal nor the destructor can reach a process id the
 * system may since have given to another.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace test {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::string& folder) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals)
            variables[std::string(*entry, static_cast<size_t>(equals - *entry))] = equals + 1;
    }
    for (const auto& [name, value] : environment) {
        if (value.empty()) {
            variables.erase(name);
        } else {
            variables[name] = value;
        }
    }
    std::vector<std::string> lines;
    lines.reserve(variables.size());
    for (const auto& [name, value] : variables) lines.emplace_back(name).append("=").append(value);
    // Both lists end with a null pointer.
    std::vector<char*> envp(lines.size() + 1, nullptr);
    // The pointers are taken only once the list is complete, since a string that moves may take
    // its characters to another address.
    for (size_t i = 0; i < lines.size(); ++i) envp[i] = lines[i].data();
    std::vector<std::string> args = arguments;
    std::vector<char*> argv(args.size() + 1, nullptr);
    for (size_t i = 0; i < args.size(); ++i) argv[i] = args[i].data();

    int out[2];
    int err[2];
    // Close-on-exec keeps the pipe ends out of started programs; only the copies made as
    // descriptors 1 and 2 pass on. A write end inherited by another child would hold back the end
    // of the output.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // No PATH search is made, so the first argument must be a path to the program.
    if (posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    m_Out = out[0];
    m_Err = err[0];
}

ChildProcess::~ChildProcess() {
    if (m_Pid > 0) {
        ::kill(m_Pid, SIGKILL);
        ::waitpid(m_Pid, nullptr, 0);
    }
    if (m_Out >= 0) ::close(m_Out);
    if (m_Err >= 0) ::close(m_Err);
}

void ChildProcess::Drain(int fd, std::string& into, std::chrono::milliseconds wait) {
    pollfd poller{fd, POLLIN, 0};
    while (fd >= 0 && ::poll(&poller, 1, static_cast<int>(wait.count())) > 0) {
        char buffer[4096];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0) return;
        into.append(buffer, static_cast<size_t>(count));
        // Only the first poll may wait; after that, whatever is ready is taken and the call
        // returns.
        wait = std::chrono::milliseconds(0);
    }
}

std::optional<std::string> ChildProcess::WaitForLine(const std::string& start,
                                                     std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        size_t end = 0;
        while ((end = m_Output.find('\n', m_Consumed)) != std::string::npos) {
            std::string line = m_Output.substr(m_Consumed, end - m_Consumed);
            // With "a\nport 5\nb" and the start "port", "a" is passed over, "port 5" is returned
            // and m_Consumed is 9; "b" waits for its line break.
            m_Consumed = end + 1;
            if (line.starts_with(start)) return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        const size_t before = m_Output.size();
        // Short waits let standard error be emptied in between; a program stuck on a full error
        // pipe would print no more lines.
        Drain(m_Out, m_Output, std::min(left, std::chrono::milliseconds(100)));
        Drain(m_Err, m_Errors, std::chrono::milliseconds(0));
        if (m_Output.size() == before && Reaped()) {
            // The program may have written between the last read and its end, so the pipe is read
            // once more before giving up.
            Drain(m_Out, m_Output, std::chrono::milliseconds(0));  // all it wrote
            if (m_Output.find('\n', m_Consumed) == std::string::npos) return std::nullopt;
        }
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Reaped()) {
        // A program blocked on a full pipe would never end, so both are emptied on every turn. A
        // time-out leaves it running, and Wait can be called again.
        Drain(m_Out, m_Output, std::chrono::milliseconds(0));
        Drain(m_Err, m_Errors, std::chrono::milliseconds(0));
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Drain(m_Out, m_Output, std::chrono::milliseconds(0));
    Drain(m_Err, m_Errors, std::chrono::milliseconds(0));
    return m_ExitStatus;
}

bool ChildProcess::Reaped() {
    if (m_Pid <= 0) return true;
    int status = 0;
    if (::waitpid(m_Pid, &status, WNOHANG) != m_Pid) return false;
    m_Pid = -1;
    // An end by a signal leaves m_ExitStatus empty.
    if (WIFEXITED(status)) m_ExitStatus = WEXITSTATUS(status);
    return true;
}

void ChildProcess::Signal(int signal) const {
    if (m_Pid > 0) ::kill(m_Pid, signal);
}

std::string ChildProcess::Errors() {
    Drain(m_Err, m_Errors, std::chrono::milliseconds(0));
    return m_Errors;
}

}  // namespace test
