#pragma once

#include <memory>
#include <vector>

#include "vyr/math/types.h"

namespace vyr {
class CVYRShape;
}

namespace samples {

using vyr::D3DXVECTOR3;

// One vertex of the engine's format 274: position, normal, one texture set.
struct Vertex {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

// A point of a cross-section swept along a path: its place (x across, y up in the path's frame)
// and its outward normal in the same frame. A section with sharp corners lists a corner twice,
// once with each face's normal.
struct SectionPoint {
    float x, y, nx, ny;
};

// Collects triangles in world units. Every triangle is wound so that its front faces the way its
// vertex normals point, so the generators need not care about orientation.
class MeshBuilder {
public:
    // The texture repeats once per `textureUnit` world units along the generated surfaces.
    explicit MeshBuilder(float textureUnit = 1.0f) : m_TextureUnit(textureUnit) {}

    unsigned AddVertex(const Vertex& vertex);
    void AddTriangle(unsigned a, unsigned b, unsigned c);
    // a, b, c, d in order around the quad.
    void AddQuad(unsigned a, unsigned b, unsigned c, unsigned d);

    // A box between two corners, flat faces.
    void Box(const D3DXVECTOR3& low, const D3DXVECTOR3& high);
    // A surface of revolution about the y axis. profile: (radius, height) points in order; the
    // normals follow the profile's slope, so a profile that doubles back gives an inside wall.
    void Lathe(const std::vector<vyr::D3DXVECTOR2>& profile, int segments);
    // The section swept along the path; `up` orients the section where it is not parallel to
    // the path. closed: the path is a loop. caps: flat ends on an open path.
    void Sweep(const std::vector<D3DXVECTOR3>& path, const std::vector<SectionPoint>& section,
               const D3DXVECTOR3& up, bool closed, bool caps);
    // A round bar between two points.
    void Tube(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float radius, int sides);
    // A round bar along a path.
    void Tube(const std::vector<D3DXVECTOR3>& path, float radius, int sides, bool closed);
    // A flat strip between two polylines of the same length, seen from the side `normal` points
    // to (and from behind when the mesh is two-sided).
    void Strip(const std::vector<D3DXVECTOR3>& lower, const std::vector<D3DXVECTOR3>& upper,
               const D3DXVECTOR3& normal);

    bool Empty() const { return m_Indices.empty(); }
    // A mesh node holding the triangles; null when the engine refuses them.
    std::unique_ptr<vyr::CVYRShape> Build() const;

private:
    float m_TextureUnit;
    std::vector<Vertex> m_Vertices;
    std::vector<unsigned> m_Indices;
};

// Cross-sections for Sweep.
std::vector<SectionPoint> CircleSection(float radius, int sides);
std::vector<SectionPoint> RectSection(float width, float height);

}  // namespace samples
