#pragma once

#include <string>

namespace test {

// Asks the window to close as a window manager does (WM_DELETE_WINDOW). False when the display
// cannot be reached or has no such window.
bool RequestWindowClose(const std::string& display, unsigned long window);

}  // namespace test
