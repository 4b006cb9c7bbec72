/*
 * Finds asset files by name and reads them whole. Assets::Read opens the path that FullPath
 * returns, and FolderAssets works that path out by trying its roots in order. The Assets in use
 * sits in one slot, which starts with the current folder as both root and writable folder until
 * SetAssets replaces it.
 */
#include "platform/services/assets.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/services/service_slot.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The error_code form makes a path that cannot be examined count as no file instead of throwing.
bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A packaged name stays inside its root: relative, and no step up.
bool StaysInside(const fs::path& name) {
    if (name.empty() || name.has_root_path()) return false;
    // Whole parts are compared: "a..b" is accepted, while "a/../b" is refused although it would
    // end up inside.
    for (const auto& part : name) {
        if (part == "..") return false;
    }
    return true;
}

std::string WithSlash(const fs::path& folder) {
    std::string text = folder.string();
    if (!text.ends_with('/')) text += '/';
    return text;
}

ServiceSlot<const Assets>& Slot() {
    static ServiceSlot<const Assets> slot(
        std::make_shared<FolderAssets>(std::vector<fs::path>{fs::path(".")}, fs::path(".")));
    return slot;
}

}  // namespace

std::optional<std::vector<unsigned char>> Assets::Read(const std::string& name) const {
    const std::string path = FullPath(name);
    if (path.empty()) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t count = 0;
    // A count of 0 means either the end or an error, so ferror is asked afterwards, while the file
    // is still open. An empty file gives an empty vector, not nullopt.
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);  // NOLINT(cppcoreguidelines-owning-memory): opened just above
    if (failed) return std::nullopt;
    return bytes;
}

FolderAssets::FolderAssets(std::vector<fs::path> roots, const fs::path& writable)
    : m_Roots(std::move(roots)) {
    std::error_code error;
    // Made absolute once, so a later change of the working folder does not move it.
    const fs::path absolute = fs::absolute(writable, error);
    m_Writable = WithSlash(error ? writable : absolute);
}

std::string FolderAssets::FullPath(const std::string& name) const {
    const fs::path path(name);
    if (path.is_absolute()) return IsRegularFile(path) ? name : std::string();
    if (!StaysInside(path)) return {};
    // The first root that has the file wins, so earlier roots override later ones.
    for (const auto& root : m_Roots) {
        const fs::path candidate = root / path;
        if (!IsRegularFile(candidate)) continue;
        std::error_code error;
        const fs::path absolute = fs::absolute(candidate, error);
        // With root "." and working folder /work, "a.png" gives "/work/./a.png", normalised to
        // "/work/a.png".
        return (error ? candidate : absolute).lexically_normal().string();
    }
    return {};
}

std::string FolderAssets::WritableFolder() const {
    return m_Writable;
}

const Assets& GetAssets() {
    return Slot().Get();
}

std::shared_ptr<const Assets> SetAssets(std::shared_ptr<const Assets> assets) {
    return Slot().Set(std::move(assets));
}

}  // namespace platform
