#include "platform/services/run_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A sweep holds a lock only while it removes a file or folder; an owner that meets it tries
// again after a moment. Making a new file or folder is tried this often, for the same reason.
constexpr int kLockAttempts = 5;
constexpr auto kLockRetryDelay = std::chrono::milliseconds(10);

void CloseDescriptor(int fd) {
    if (fd >= 0) ::close(fd);
}

enum class Lock {
    Held,
    HeldElsewhere,  // another run keeps it
    // The file system keeps no locks. The thing is used unlocked; a sweep cannot lock it either
    // and so never removes it.
    Unsupported,
};

// Locks the descriptor exclusively, waiting a little for a sweep that holds it.
Lock LockSoon(int fd) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Held;
        if (errno != EWOULDBLOCK) return Lock::Unsupported;
        std::this_thread::sleep_for(kLockRetryDelay);
    }
    return Lock::HeldElsewhere;
}

// Whether the path still names what the descriptor has open: a sweep may have removed it
// between the open and the lock.
bool StillNamed(int fd, const fs::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Opens what the path names, without following a link, and locks it without waiting; -1 when
// it is locked, gone or not of the kind asked for.
int OpenUnlocked(const fs::path& path, int kindFlag) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | kindFlag);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool HasPrefix(const std::string& name, std::string_view prefix) {
    return name.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

HeldLock::~HeldLock() {
    CloseDescriptor(m_Fd);
}

HeldLock::HeldLock(HeldLock&& other) noexcept : m_Fd(std::exchange(other.m_Fd, -1)) {}

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
    if (this != &other) {
        CloseDescriptor(m_Fd);
        m_Fd = std::exchange(other.m_Fd, -1);
    }
    return *this;
}

std::FILE* OpenLockedForWriting(const fs::path& path, HeldLock& lock, LockedOpen& result) {
    lock = HeldLock();
    result = LockedOpen::Failed;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // Not emptied yet: another run may be writing it.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return nullptr;
        if (LockSoon(fd) == Lock::HeldElsewhere) {
            result = LockedOpen::HeldByAnotherRun;
            ::close(fd);
            return nullptr;
        }
        if (!StillNamed(fd, path)) {
            ::close(fd);
            continue;
        }
        struct stat info {};
        // A device, such as one standing in for a full disk, cannot be emptied and need not be.
        if (::fstat(fd, &info) != 0 || (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0)) {
            ::close(fd);
            return nullptr;
        }
        // The lock lives on in a second descriptor of the same open file after the stream
        // closes.
        const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        std::FILE* file = held >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (file == nullptr) {
            CloseDescriptor(held);
            ::close(fd);
            return nullptr;
        }
        lock = HeldLock(held);
        result = LockedOpen::Opened;
        return file;
    }
    return nullptr;
}

size_t RemoveUnlockedFiles(const fs::path& folder,
                           const std::function<bool(const std::string& name)>& isRunFile) {
    size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (!isRunFile(path.filename().string())) continue;
        std::error_code kindError;
        if (!fs::is_regular_file(it->symlink_status(kindError))) continue;
        const int fd = OpenUnlocked(path, 0);
        if (fd < 0) continue;
        // Removed while locked, so no owner can take it up in between.
        if (::unlink(path.c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

RunFolder::RunFolder(const fs::path& parent, std::string_view prefix) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        const fs::path made = pattern;
        const int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0 && LockSoon(fd) != Lock::HeldElsewhere && StillNamed(fd, made)) {
            m_Path = made;
            m_Lock = HeldLock(fd);
            return;
        }
        // A sweep took the new folder for a dead run's; whatever is left of it goes.
        CloseDescriptor(fd);
        std::error_code ignored;
        fs::remove(made, ignored);
    }
}

RunFolder::~RunFolder() {
    Remove();
}

RunFolder::RunFolder(RunFolder&& other) noexcept
    : m_Path(std::exchange(other.m_Path, {})), m_Lock(std::move(other.m_Lock)) {}

RunFolder& RunFolder::operator=(RunFolder&& other) noexcept {
    if (this != &other) {
        Remove();
        m_Path = std::exchange(other.m_Path, {});
        m_Lock = std::move(other.m_Lock);
    }
    return *this;
}

void RunFolder::Remove() {
    if (m_Path.empty()) return;
    // Removed before the lock goes, so that no sweep meets it half removed and unlocked.
    std::error_code ignored;
    fs::remove_all(m_Path, ignored);
    m_Path.clear();
    m_Lock = HeldLock();
}

size_t RemoveUnlockedFolders(const fs::path& parent, std::string_view prefix) {
    size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (!HasPrefix(path.filename().string(), prefix)) continue;
        std::error_code kindError;
        if (!fs::is_directory(it->symlink_status(kindError))) continue;
        const int fd = OpenUnlocked(path, O_DIRECTORY);
        if (fd < 0) continue;
        std::error_code removeError;
        if (fs::remove_all(path, removeError) != static_cast<std::uintmax_t>(-1) && !removeError) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

}  // namespace platform
