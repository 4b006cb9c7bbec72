#pragma once

#include <algorithm>

namespace platform {

// Points of the design resolution unless a name says pixels. y grows upwards, as in GL.
struct Vec2 {
    float x = 0.0F;
    float y = 0.0F;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Size {
    float width = 0.0F;
    float height = 0.0F;

    friend bool operator==(Size a, Size b) = default;
};

struct Rect {
    Vec2 origin;  // the lower left corner
    Size size;

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    // Edges included.
    bool contains(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // An empty rectangle when they do not overlap.
    Rect intersection(const Rect& other) const {
        const float x0 = std::max(minX(), other.minX());
        const float y0 = std::max(minY(), other.minY());
        const float x1 = std::min(maxX(), other.maxX());
        const float y1 = std::min(maxY(), other.maxY());
        return {{x0, y0}, {std::max(0.0F, x1 - x0), std::max(0.0F, y1 - y0)}};
    }
};

// The only transforms of the 2D layer: scaling about the origin, then a translation.
struct Affine {
    float sx = 1.0F;
    float sy = 1.0F;
    float tx = 0.0F;
    float ty = 0.0F;

    Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    // Undefined for a zero scale, which maps everything to one point.
    Vec2 applyInverse(Vec2 p) const { return {(p.x - tx) / sx, (p.y - ty) / sy}; }
    Rect apply(const Rect& r) const {
        const Vec2 a = apply(r.origin);
        const Vec2 b = apply(Vec2{r.maxX(), r.maxY()});
        return {{std::min(a.x, b.x), std::min(a.y, b.y)},
                {std::max(a.x, b.x) - std::min(a.x, b.x), std::max(a.y, b.y) - std::min(a.y, b.y)}};
    }
    // (outer * inner)(p) == outer(inner(p)).
    friend Affine operator*(const Affine& outer, const Affine& inner) {
        return {outer.sx * inner.sx, outer.sy * inner.sy, outer.sx * inner.tx + outer.tx,
                outer.sy * inner.ty + outer.ty};
    }
};

// Straight (not premultiplied) 8-bit colour.
struct Color {
    unsigned char r = 255;
    unsigned char g = 255;
    unsigned char b = 255;
    unsigned char a = 255;

    friend bool operator==(Color a, Color b) = default;
};

}  // namespace platform
