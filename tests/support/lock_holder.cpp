/*
 * Forks a child that takes the lock, reports the outcome as one byte through a pipe and then
 * sleeps with the file open. The constructor waits for that byte, and Kill() ends and reaps the
 * child.
 */
#include "tests/support/lock_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace test {

LockHolder::LockHolder(const std::filesystem::path& path) {
    // Made before the fork because allocating in the child could deadlock on a heap lock another
    // thread held.
    const std::string name = path.string();
    const bool folder = std::filesystem::is_directory(path);
    int ready[2] = {-1, -1};
    if (::pipe(ready) != 0) return;
    m_Pid = ::fork();
    if (m_Pid == 0) {
        // Only calls that are safe after a fork of a process with threads.
        ::close(ready[0]);
        const int fd = folder ? ::open(name.c_str(), O_RDONLY | O_DIRECTORY)
                              : ::open(name.c_str(), O_RDWR | O_CREAT, 0600);
        const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
        (void)!::write(ready[1], &held, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    // If the child dies before reporting, read returns 0 and the lock counts as not held.
    if (m_Pid > 0 && ::read(ready[0], &held, 1) == 1) m_bHolds = held == 1;
    ::close(ready[0]);
}

LockHolder::~LockHolder() {
    Kill();
}

void LockHolder::Kill() {
    // Also makes a second call harmless; kill with a pid of -1 would signal every process it may
    // reach.
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGKILL);
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    m_bHolds = false;
}

}  // namespace test
