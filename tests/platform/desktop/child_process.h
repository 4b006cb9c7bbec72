#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test {

// A program started by a test, its standard output and error read through pipes. Killed when
// the object goes, if it still runs.
class ChildProcess {
public:
    // environment: variables set (or, with an empty value, removed) over the test's own.
    // folder: the working folder, the test's own when empty.
    ChildProcess(const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment,
                 const std::string& folder = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool IsStarted() const { return m_Pid > 0; }
    pid_t Pid() const { return m_Pid; }
    // Reads standard output until a line starts with the text; that line, or nothing at the
    // time-out or the end of the output. Lines read on the way are kept in Output().
    std::optional<std::string> WaitForLine(
        const std::string& start, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The exit status, or nothing when it did not end in time (or ended by a signal).
    std::optional<int> Wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void Signal(int signal) const;

    const std::string& Output() const { return m_Output; }
    // Standard error, all of it once the program has ended.
    std::string Errors();

private:
    void Drain(int fd, std::string& into, std::chrono::milliseconds wait);
    // Whether it has ended; keeps the exit status when it has.
    bool Reaped();

    pid_t m_Pid = -1;
    std::optional<int> m_ExitStatus;
    int m_Out = -1;
    int m_Err = -1;
    std::string m_Output;
    size_t m_Consumed = 0;  // of m_Output, by WaitForLine
    std::string m_Errors;
};

}  // namespace test
