#pragma once

#include <vector>

#include "vyr/math/vector_types.h"

// Sutherland-Hodgman clipping of convex or concave polygons in homogeneous clip space. A chain
// of stages, one per plane, is put together at compile time and held by value; each stage cuts
// the polygon that passes through it and hands the rest to the next, and a sink at the end
// collects what is left.

namespace vyr {

// The plane a x + b y + c z + d w = 0; a positive value lies outside.
template <int a, int b, int c, int d>
struct ConstPlane {
    float operator()(const D3DXVECTOR4& v) const { return a * v.x + b * v.y + c * v.z + d * v.w; }
};

// The end of a chain: appends every vertex that reaches it.
class ClipperSink {
public:
    explicit ClipperSink(std::vector<D3DXVECTOR4>& out) : m_Out(out) {}
    bool operator()(const D3DXVECTOR4& v) {
        m_Out.push_back(v);
        return false;
    }
    bool close() { return false; }

private:
    std::vector<D3DXVECTOR4>& m_Out;
};

// One stage. Its calls return true when this stage or a later one cut something away.
template <class Plane, class Next>
class SHClipper {
public:
    SHClipper(const Plane& plane, const Next& next) : m_Plane(plane), m_Next(next) {}

    // A vertex on the plane counts as inside. The first vertex is held back until close().
    bool operator()(const D3DXVECTOR4& v) {
        const float d = m_Plane(v);
        bool cut = false;
        if (!m_bStarted) {
            m_First = v;
            m_bStarted = true;
        } else {
            const float dp = m_PrevDist;
            if (dp <= 0 && d <= 0) {
                cut = m_Next(v);
            } else if (dp <= 0) {  // leaving
                m_Next(Crossing(v, d));
                cut = true;
            } else if (d <= 0) {  // entering
                m_Next(Crossing(v, d));
                m_Next(v);
                cut = true;
            }
        }
        m_PrevDist = d;
        m_Prev = v;
        return cut;
    }

    // Runs the closing edge back to the first vertex, then closes the later stages.
    bool close() {
        if (!m_bStarted) return false;
        const bool cut = (*this)(m_First);
        const bool cutLater = m_Next.close();
        m_bStarted = false;
        return cut || cutLater;
    }

private:
    // Where the edge from the previous vertex to v meets the plane.
    D3DXVECTOR4 Crossing(const D3DXVECTOR4& v, float d) const {
        return m_Prev + (v - m_Prev) * (m_PrevDist / (m_PrevDist - d));
    }

    Plane m_Plane;
    Next m_Next;
    float m_PrevDist = 0;
    bool m_bStarted = false;
    D3DXVECTOR4 m_Prev;
    D3DXVECTOR4 m_First;
};

template <class Plane, class Next>
SHClipper<Plane, Next> make_clipper(const Plane& plane, const Next& next) {
    return SHClipper<Plane, Next>(plane, next);
}

// Feeds every vertex of [first, last) and closes the polygon; true when anything was cut away.
template <class Iterator, class Clipper>
bool clip_polygon(Iterator first, Iterator last, Clipper clipper) {
    bool cut = false;
    for (; first != last; ++first) cut = clipper(*first) || cut;
    return clipper.close() || cut;
}

// Whether any part of the clip-space triangle (three vertices) lies in the view volume; with
// acceptPartial false, whether all of it does.
bool VYR_ClipTriExact(const D3DXVECTOR4* triangle, bool acceptPartial);

}  // namespace vyr
