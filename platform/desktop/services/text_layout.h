#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Width in pixels of one line of UTF-8 text.
using MeasureText = std::function<int(std::string_view)>;

// Breaks UTF-8 text into lines: at every "\n", and where a line would be wider than maxWidth,
// at a space or beside a CJK character; a word wider than the box is broken between characters.
// Spaces at a wrap are dropped. maxWidth <= 0 breaks at "\n" only. Bytes that are not UTF-8
// stay as they are, one character each.
std::vector<std::string> WrapLines(std::string_view utf8, int maxWidth, const MeasureText& measure);

}  // namespace platform
