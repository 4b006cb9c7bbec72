#include "xvfb.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace test {
namespace {

namespace fs = std::filesystem;

// The XWD header: big-endian 32-bit fields, the ones read here by their index.
enum XwdField {
    HeaderSize = 0,
    ByteOrder = 7,
    BitsPerPixel = 11,
    BytesPerLine = 12,
    ColourCount = 19
};
constexpr size_t kXwdColourSize = 12;

uint32_t BigEndian(const std::string& data, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

}  // namespace

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

std::unique_ptr<Xvfb> Xvfb::Start(const fs::path& folder, int width, int height) {
    const std::string program = FindProgram("Xvfb");
    if (program.empty()) return nullptr;
    // The server takes a display number nobody holds, under its own lock, and writes it to its
    // standard output once it listens. A number guessed from the files in /tmp instead races
    // with a server started for the same number at the same time: the one that lost saw the
    // other's socket, and the test's programs ran on the other test's server.
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    auto server = std::make_unique<ChildProcess>(
        std::vector<std::string>{program, "-displayfd", "1", "-screen", "0", size, "-fbdir",
                                 folder.string(), "-nolisten", "tcp"},
        std::map<std::string, std::string>{});
    const auto number = server->WaitForLine("", std::chrono::seconds(20));
    if (!number || number->empty() ||
        number->find_first_not_of("0123456789") != std::string::npos) {
        return nullptr;
    }
    return std::unique_ptr<Xvfb>(
        new Xvfb(std::move(server), ":" + *number, folder / "Xvfb_screen0"));
}

Xvfb::~Xvfb() {
    m_Server->Signal(SIGTERM);
    m_Server->Wait(std::chrono::seconds(5));
}

std::vector<uint32_t> Xvfb::Row(int y) const {
    std::ifstream in(m_Screen, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 100 || y < 0) return {};
    const auto field = [&](XwdField f) { return BigEndian(data, static_cast<size_t>(f) * 4); };
    if (field(BitsPerPixel) != 32) return {};
    const size_t start = field(HeaderSize) + field(ColourCount) * kXwdColourSize +
                         static_cast<size_t>(y) * field(BytesPerLine);
    const size_t width = field(BytesPerLine) / 4;
    if (start + width * 4 > data.size()) return {};
    std::vector<uint32_t> row(width);
    for (size_t x = 0; x < width; ++x) {
        uint32_t pixel = 0;
        for (size_t i = 0; i < 4; ++i) {
            const size_t byte =
                field(ByteOrder) == 0 ? 3 - i : i;  // 0: least significant byte first
            pixel = (pixel << 8) | static_cast<unsigned char>(data[start + x * 4 + byte]);
        }
        row[x] = pixel & 0xFFFFFFU;
    }
    return row;
}

std::optional<uint32_t> Xvfb::PixelAt(int x, int y) const {
    const auto row = Row(y);
    if (x < 0 || static_cast<size_t>(x) >= row.size()) return std::nullopt;
    return row[static_cast<size_t>(x)];
}

}  // namespace test
