#pragma once

#include <optional>
#include <string>

namespace platform {

struct FontFace {
    std::string file;
    int index = 0;  // the face within a collection file
};

// Keeps the system's font configuration loaded while one of these lives; the last one to go
// unloads it, so that nothing of it outlives its users. Any thread.
class FontConfigUse {
public:
    FontConfigUse();
    ~FontConfigUse();
    FontConfigUse(const FontConfigUse&) = delete;
    FontConfigUse& operator=(const FontConfigUse&) = delete;
};

// A scalable system face that can draw Latin, simplified and traditional Chinese text. The
// family is preferred when one of its faces can; otherwise any face that can is taken.
// Nothing when the system has none.
std::optional<FontFace> FindSystemFont(const std::string& family);

}  // namespace platform
