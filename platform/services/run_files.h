#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Files and folders that belong to one run of the program, and the removal of those whose run
// has ended without cleaning up (killed, crashed, the power gone).
//
// A run marks what it owns with an advisory lock (flock) on it, held through an open descriptor
// for as long as the thing is in use. The system drops the lock when the descriptor closes,
// however the process ends, so an unlocked file or folder has no live owner; a process id in a
// name could not tell that once the id is used again. A sweep takes the lock itself before it
// removes anything, so a live owner and a sweep never both hold it. On a file system that keeps
// no locks, things are used unlocked, and no sweep removes them.

// An exclusive lock held through a descriptor of its own; released when the object goes.
class HeldLock {
public:
    HeldLock() = default;
    explicit HeldLock(int descriptor) : m_Fd(descriptor) {}
    ~HeldLock();
    HeldLock(HeldLock&& other) noexcept;
    HeldLock& operator=(HeldLock&& other) noexcept;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    // Whether a descriptor is kept: it holds the lock wherever the file system keeps locks.
    bool Holds() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
};

// Why OpenLockedForWriting gave no file.
enum class LockedOpen {
    Opened,
    HeldByAnotherRun,  // another run writes the file; it was left as it was
    Failed,            // the file could not be made or opened
};

// Opens the file for writing, making it when it is missing, and locks it into `lock`. The file
// is emptied only once the lock is held, so a file that another run writes is never touched.
// Closing the stream leaves the lock held until `lock` goes. Null, with the reason in `result`,
// when no file was opened.
std::FILE* OpenLockedForWriting(const std::filesystem::path& path, HeldLock& lock,
                                LockedOpen& result);

// Removes the regular files of the folder whose names the test accepts and that no run holds
// locked. Links are left alone. Returns how many went.
size_t RemoveUnlockedFiles(const std::filesystem::path& folder,
                           const std::function<bool(const std::string& name)>& isRunFile);

// A folder of this run: made new under the parent with a name that begins with the prefix,
// readable by its owner alone, locked while the object lives and removed with its content when
// it goes. Path() is empty when the folder could not be made.
class RunFolder {
public:
    RunFolder() = default;
    RunFolder(const std::filesystem::path& parent, std::string_view prefix);
    ~RunFolder();
    RunFolder(RunFolder&& other) noexcept;
    RunFolder& operator=(RunFolder&& other) noexcept;
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    void Remove();

    std::filesystem::path m_Path;
    HeldLock m_Lock;
};

// Removes, with their content, the folders under the parent whose names begin with the prefix
// and that no run holds locked, as RunFolder locks its own. Links are left alone. Returns how
// many went.
size_t RemoveUnlockedFolders(const std::filesystem::path& parent, std::string_view prefix);

}  // namespace platform
