/*
 * Generates triangle meshes for simple solids and surfaces. The generators append vertices
 * carrying normals and texture coordinates to one shared list, then join them by index through
 * AddQuad and AddTriangle, which settles each triangle's winding from those normals. Lathe, Sweep
 * and Strip note the vertex count before they start and offset their indices by it, so many shapes
 * can pile up in one builder. Tube is Sweep with a circular section. Build hands the two finished
 * lists to the engine as a single shape.
 */
#include "tools/make_samples/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vyr/math/value_forms.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/shape.h"

namespace samples {
namespace {

// Format 274 as the engine reads it: three floats of position, three of normal, two of texture.
constexpr uint32_t kPosNormTex = 274;
// Build passes the vertex array as raw memory, so the struct must stay exactly these eight floats:
// 8 x 4 = 32 bytes, without padding.
static_assert(sizeof(Vertex) == 32);

using vyr::Cross;
using vyr::Normalised;

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return vyr::D3DXVec3Dot(&a, &b);
}

float Length(const D3DXVECTOR3& v) {
    return vyr::D3DXVec3Length(&v);
}

// A unit vector across the direction: `up` with its part along the direction removed, or any
// perpendicular where the two are parallel.
D3DXVECTOR3 Across(const D3DXVECTOR3& direction, const D3DXVECTOR3& up) {
    // `direction` must have unit length for this to remove the whole parallel part. For up (0, 1,
    // 0) and direction (0, 0.6, 0.8) the dot is 0.6, leaving (0, 0.64, -0.48), which normalises to
    // (0, 0.8, -0.6).
    D3DXVECTOR3 n = up - direction * Dot(up, direction);
    if (Length(n) < 1e-4f) {
        // The x axis serves unless the direction nearly follows it. Below 0.9 the remainder keeps
        // a length of at least about 0.43, so it normalises well.
        const D3DXVECTOR3 other = std::fabs(direction.x) < 0.9f ? D3DXVECTOR3(1.0f, 0.0f, 0.0f)
                                                                : D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        n = other - direction * Dot(other, direction);
    }
    return Normalised(n);
}

}  // namespace

unsigned MeshBuilder::AddVertex(const Vertex& vertex) {
    m_Vertices.push_back(vertex);
    return static_cast<unsigned>(m_Vertices.size() - 1);
}

// The three indices must come from earlier AddVertex calls. With a, b, c at (0,0,0), (1,0,0),
// (0,1,0) the cross product is (0,0,1); if all normals are (0,0,-1) the dot is -3, and the
// triangle is stored as a, c, b.
void MeshBuilder::AddTriangle(unsigned a, unsigned b, unsigned c) {
    const Vertex& va = m_Vertices[a];
    const Vertex& vb = m_Vertices[b];
    const Vertex& vc = m_Vertices[c];
    const D3DXVECTOR3 face = Cross(vb.position - va.position, vc.position - va.position);
    if (Length(face) < 1e-10f) return;  // no area: nothing to draw or pick
    // The engine's front is the side of (b - a) x (c - a).
    if (Dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    m_Indices.insert(m_Indices.end(), {a, b, c});
}

// Splits along the a-c diagonal. Each half is checked separately, so a quad with one collapsed
// edge still yields its one real triangle.
void MeshBuilder::AddQuad(unsigned a, unsigned b, unsigned c, unsigned d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshBuilder::Box(const D3DXVECTOR3& low, const D3DXVECTOR3& high) {
    const float size[3] = {high.x - low.x, high.y - low.y, high.z - low.z};
    // On a tie the first axis wins, so a cube's grain runs along x.
    const int longest = static_cast<int>(std::max_element(size, size + 3) - size);
    auto component = [](const D3DXVECTOR3& v, int axis) {
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    for (int axis = 0; axis < 3; ++axis) {
        // The grain runs along the box's longest side wherever a face shows it.
        const int a = longest != axis ? longest : (axis + 1) % 3;
        // The axis numbers add up to 3, so this is the one left over: axis 1 with a = 0 gives b =
        // 2.
        const int b = 3 - axis - a;
        for (int side = 0; side < 2; ++side) {
            D3DXVECTOR3 normal(0.0f, 0.0f, 0.0f);
            (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = side == 0 ? -1.0f : 1.0f;
            // Every face gets four vertices of its own, 24 per box, because corners shared between
            // faces could hold only one normal.
            unsigned corners[4];
            for (int k = 0; k < 4; ++k) {
                // k = 0..3 visits (low, low), (high, low), (high, high), (low, high) in (a, b),
                // the walk around the edge that AddQuad expects.
                const bool highA = k == 1 || k == 2;
                const bool highB = k >= 2;
                float p[3];
                p[axis] = side == 0 ? component(low, axis) : component(high, axis);
                p[a] = highA ? component(high, a) : component(low, a);
                p[b] = highB ? component(high, b) : component(low, b);
                Vertex v;
                v.position = D3DXVECTOR3(p[0], p[1], p[2]);
                v.normal = normal;
                // Texture coordinates come from the position itself, not from the box's corner, so
                // neighbouring boxes in a mesh continue one pattern.
                v.u = p[a] / m_TextureUnit;
                v.v = p[b] / m_TextureUnit;
                corners[k] = AddVertex(v);
            }
            AddQuad(corners[0], corners[1], corners[2], corners[3]);
        }
    }
}

void MeshBuilder::Lathe(const std::vector<vyr::D3DXVECTOR2>& profile, int segments) {
    const size_t n = profile.size();
    if (n < 2 || segments < 3) return;
    const auto base = static_cast<unsigned>(m_Vertices.size());
    // Whole repeats around, about as many as the widest circle holds, so the seam does not show.
    float widest = 0.0f;
    for (const vyr::D3DXVECTOR2& p : profile) widest = std::max(widest, p.x);
    // A radius of 0.57 with a texture unit of 1 gives 3.58, rounded to 4 repeats; narrow shapes
    // get at least one.
    const float around =
        std::max(1.0f, std::round(2.0f * std::numbers::pi_v<float> * widest / m_TextureUnit));
    float along = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const vyr::D3DXVECTOR2& before = profile[i == 0 ? 0 : i - 1];
        const vyr::D3DXVECTOR2& after = profile[std::min(i + 1, n - 1)];
        // The slope spans both neighbours, or just one at either end. For the profile (0.57,
        // 0.002), (0, 0.002), tr = -0.57 and ty = 0 give nr = 0 and ny = 1: a disc facing up.
        const float tr = after.x - before.x;
        const float ty = after.y - before.y;
        const float tl = std::hypot(tr, ty);
        // Turning the slope a quarter outward: up the profile points away from the axis.
        const float nr = tl > 0.0f ? ty / tl : 1.0f;
        const float ny = tl > 0.0f ? -tr / tl : 0.0f;
        if (i > 0)
            along += std::hypot(profile[i].x - profile[i - 1].x, profile[i].y - profile[i - 1].y);
        // The column at j = segments repeats the place of column 0 but carries u = around; sharing
        // column 0 would squeeze the whole texture backwards into the last segment.
        for (int j = 0; j <= segments; ++j) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) /
                                static_cast<float>(segments);
            const float s = std::sin(angle);
            const float c = std::cos(angle);
            Vertex v;
            v.position = D3DXVECTOR3(profile[i].x * s, profile[i].y, profile[i].x * c);
            v.normal = D3DXVECTOR3(nr * s, ny, nr * c);
            v.u = around * static_cast<float>(j) / static_cast<float>(segments);
            v.v = along / m_TextureUnit;
            AddVertex(v);
        }
    }
    const auto row = static_cast<unsigned>(segments + 1);
    for (unsigned i = 0; i + 1 < n; ++i) {
        for (unsigned j = 0; j < static_cast<unsigned>(segments); ++j) {
            const unsigned a = base + i * row + j;
            // With 48 segments a row is 49 vertices, so the first quad is 0, 1, 50, 49. Where a
            // profile point has radius 0 its row shrinks to a point, and AddTriangle drops the
            // empty half.
            AddQuad(a, a + 1, a + row + 1, a + row);
        }
    }
}

void MeshBuilder::Sweep(const std::vector<D3DXVECTOR3>& path,
                        const std::vector<SectionPoint>& section, const D3DXVECTOR3& up,
                        bool closed, bool caps) {
    const size_t n = path.size();
    const size_t m = section.size();
    if (n < 2 || m < 2) return;
    // A closed path lists its first point only once. The extra ring revisits it, so four points
    // make five rings and the texture distance runs on through the closing segment.
    const size_t rings = closed ? n + 1 : n;
    const auto base = static_cast<unsigned>(m_Vertices.size());
    float along = 0.0f;
    std::vector<D3DXVECTOR3> tangents;
    for (size_t r = 0; r < rings; ++r) {
        const size_t i = r % n;
        const size_t prev = closed ? (i + n - 1) % n : (i == 0 ? 0 : i - 1);
        const size_t next = closed ? (i + 1) % n : std::min(i + 1, n - 1);
        // An open path has no incoming direction at its start and no outgoing one at its end; the
        // zero vector leaves the tangent to the other side alone.
        const D3DXVECTOR3 in = i == prev ? D3DXVECTOR3(0, 0, 0) : Normalised(path[i] - path[prev]);
        const D3DXVECTOR3 out = i == next ? D3DXVECTOR3(0, 0, 0) : Normalised(path[next] - path[i]);
        const D3DXVECTOR3 tangent = Normalised(in + out);
        const D3DXVECTOR3 normal = Across(tangent, up);
        const D3DXVECTOR3 binormal = Cross(tangent, normal);
        // Keeps the section's width through a bend.
        const float mitre = 1.0f / std::max(0.5f, Dot(tangent, i == next ? in : out));
        // The modulo matters on the closing ring: there i is 0 and r - 1 is n - 1, so the last
        // segment is measured.
        if (r > 0) along += Length(path[i] - path[(r - 1) % n]);
        float around = 0.0f;
        for (size_t k = 0; k < m; ++k) {
            const SectionPoint& s = section[k];
            if (k > 0) around += std::hypot(s.x - section[k - 1].x, s.y - section[k - 1].y);
            Vertex v;
            // Only the section's y is stretched. At a right-angle bend the dot is 0.707 and the
            // stretch 1.41; the 0.5 floor caps it at 2 on sharper bends.
            v.position = path[i] + binormal * s.x + normal * (s.y * mitre);
            v.normal = Normalised(binormal * s.nx + normal * s.ny);
            v.u = along / m_TextureUnit;
            v.v = around / m_TextureUnit;
            AddVertex(v);
        }
        tangents.push_back(tangent);
    }
    for (unsigned r = 0; r + 1 < rings; ++r) {
        for (unsigned k = 0; k + 1 < m; ++k) {
            const unsigned a = base + r * static_cast<unsigned>(m) + k;
            const unsigned mm = static_cast<unsigned>(m);
            // Nothing joins the last section point to the first, so a section must repeat its
            // starting place to form a closed skin.
            AddQuad(a, a + 1, a + mm + 1, a + mm);
        }
    }
    if (!caps || closed) return;
    for (int end = 0; end < 2; ++end) {
        const size_t r = end == 0 ? 0 : rings - 1;
        const D3DXVECTOR3 outward = end == 0 ? -tangents[r] : tangents[r];
        Vertex centre;
        centre.position = path[r];
        centre.normal = outward;
        const unsigned c = AddVertex(centre);
        const unsigned first = static_cast<unsigned>(m_Vertices.size());
        for (size_t k = 0; k < m; ++k) {
            // Caps copy the rim instead of reusing it: the side's normals would shade the flat end
            // as if it were rounded.
            Vertex v = m_Vertices[base + r * m + k];
            v.normal = outward;
            AddVertex(v);
        }
        // A fan from the path point, so the section must be visible in full from its own origin.
        for (unsigned k = 0; k + 1 < m; ++k) AddTriangle(c, first + k, first + k + 1);
    }
}

void MeshBuilder::Tube(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float radius, int sides) {
    Tube(std::vector<D3DXVECTOR3>{from, to}, radius, sides, false);
}

void MeshBuilder::Tube(const std::vector<D3DXVECTOR3>& path, float radius, int sides, bool closed) {
    // A vertical bar runs parallel to this `up`; Across then falls back to the x axis.
    Sweep(path, CircleSection(radius, sides), D3DXVECTOR3(0.0f, 1.0f, 0.0f), closed, !closed);
}

void MeshBuilder::Strip(const std::vector<D3DXVECTOR3>& lower,
                        const std::vector<D3DXVECTOR3>& upper, const D3DXVECTOR3& normal) {
    const size_t n = std::min(lower.size(), upper.size());
    const auto base = static_cast<unsigned>(m_Vertices.size());
    float along = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        // Distance is measured along the lower edge alone, and both vertices of a pair share the
        // resulting u.
        if (i > 0) along += Length(lower[i] - lower[i - 1]);
        Vertex low;
        low.position = lower[i];
        low.normal = normal;
        low.u = along / m_TextureUnit;
        Vertex high = low;
        high.position = upper[i];
        high.v = Length(upper[i] - lower[i]) / m_TextureUnit;
        AddVertex(low);
        AddVertex(high);
    }
    for (unsigned i = 0; i + 1 < n; ++i) {
        // Vertices alternate low, high, so a and a + 2 are the lower pair and a + 1 and a + 3 the
        // upper one.
        const unsigned a = base + 2 * i;
        AddQuad(a, a + 2, a + 3, a + 1);
    }
}

std::unique_ptr<vyr::CVYRShape> MeshBuilder::Build() const {
    auto shape = std::make_unique<vyr::CVYRShape>(
        m_Vertices.data(), static_cast<unsigned>(m_Vertices.size()), kPosNormTex, m_Indices.data(),
        static_cast<unsigned>(m_Indices.size()));
    // On refusal the unique_ptr destroys the shape. The builder's lists are unchanged either way.
    if (!shape->m_bGeomRegistered) return nullptr;
    return shape;
}

std::vector<SectionPoint> CircleSection(float radius, int sides) {
    std::vector<SectionPoint> section;
    for (int k = 0; k <= sides; ++k) {
        // The modulo makes the last point use angle 0 again, so the ring closes exactly, without
        // rounding error. `sides` must be at least 1; 10 sides give 11 points.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k % sides) /
                            static_cast<float>(sides);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        section.push_back({radius * c, radius * s, c, s});
    }
    return section;
}

std::vector<SectionPoint> RectSection(float width, float height) {
    // Centred on the path: 0.17 by 0.016 gives x = 0.085 and y = 0.008. The nine points make eight
    // spans, alternately a face and a zero-width step between normals, which AddTriangle discards.
    const float x = width / 2.0f;
    const float y = height / 2.0f;
    // Each corner twice, once for each face that meets there.
    return {{x, -y, 1, 0},   {x, y, 1, 0},    {x, y, 0, 1},   {-x, y, 0, 1}, {-x, y, -1, 0},
            {-x, -y, -1, 0}, {-x, -y, 0, -1}, {x, -y, 0, -1}, {x, -y, 1, 0}};
}

}  // namespace samples
