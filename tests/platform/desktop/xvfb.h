#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace test {

// A virtual X server on a display number nobody uses, its screen kept in a file that can be
// read as a screenshot at any time.
class Xvfb {
public:
    // Nothing when Xvfb is not installed or does not come up.
    static std::unique_ptr<Xvfb> Start(const std::filesystem::path& folder, int width, int height);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& Display() const { return m_Display; }
    // The screen's pixel as 0xRRGGBB, x from the left and y from the top.
    std::optional<uint32_t> PixelAt(int x, int y) const;
    // A row of the screen, from one reading of it; empty when it cannot be read.
    std::vector<uint32_t> Row(int y) const;

private:
    Xvfb(std::unique_ptr<ChildProcess> server, std::string display, std::filesystem::path screen)
        : m_Server(std::move(server)), m_Display(std::move(display)), m_Screen(std::move(screen)) {}

    std::unique_ptr<ChildProcess> m_Server;
    std::string m_Display;
    std::filesystem::path m_Screen;
};

// The full path of an installed program, empty when there is none.
std::string FindProgram(const std::string& name);

}  // namespace test
