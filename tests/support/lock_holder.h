#pragma once

#include <sys/types.h>

#include <filesystem>

namespace test {

// Another process that holds an exclusive flock on a file or folder, as a live run of the viewer
// holds its own, until Kill or the object goes; killed, it leaves what it locked behind, as a
// run that died does.
class LockHolder {
public:
    // Makes the file when it is missing; a folder must exist. Returns once the lock is held.
    explicit LockHolder(const std::filesystem::path& path);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether the other process took the lock.
    bool Holds() const { return m_bHolds; }
    // Ends the process at once with SIGKILL; the system drops its lock.
    void Kill();

private:
    pid_t m_Pid = -1;
    bool m_bHolds = false;
};

}  // namespace test
