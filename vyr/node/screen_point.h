#pragma once

#include <cstdint>

namespace vyr {

// A point on the screen in pixels, from the top-left corner of the view: x to the right, y
// downward.
struct tagPOINT {
    int32_t x = 0;
    int32_t y = 0;
};

}  // namespace vyr
