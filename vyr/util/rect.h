#pragma once

#include <algorithm>

namespace vyr {

// A rectangle with y growing upward: a non-empty one has top >= bottom. Used for clip rectangles
// in normalised device coordinates.
struct CRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    CRect() = default;
    CRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

    void SetRect(float l, float t, float r, float b) { *this = CRect(l, t, r, b); }

    // Rectangles that only touch meet as well.
    bool Intersect(const CRect& other) const {
        return !(other.left > right || left > other.right || bottom > other.top ||
                 other.bottom > top);
    }

    // The overlap, or all zeros when the two do not meet. out may be either rectangle.
    void IntersectRect(const CRect& other, CRect& out) const {
        const CRect overlap =
            Intersect(other) ? CRect(std::max(left, other.left), std::min(top, other.top),
                                     std::min(right, other.right), std::max(bottom, other.bottom))
                             : CRect();
        out = overlap;
    }
};

}  // namespace vyr
