#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/math/types.h"
#include "vyr/types/shape.h"

namespace bench {

// One vertex of format 274: position, normal, one texture set.
struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(Vertex) == 32);
inline constexpr uint32_t kVertexFormat = 274;

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;  // three per triangle, counter-clockwise seen from the front
};

// One vertex of format 18: position and normal, for untextured meshes.
struct PlainVertex {
    float x, y, z;
    float nx, ny, nz;
};
static_assert(sizeof(PlainVertex) == 24);
inline constexpr uint32_t kPlainVertexFormat = 18;

struct PlainMeshData {
    std::vector<PlainVertex> vertices;
    std::vector<unsigned> indices;
};

// A gently waved sheet of rows x columns quads (2 x rows x columns triangles) facing +z, centred
// on (0, 0, z), width by height units. Neighbouring quads share their vertices.
MeshData Sheet(int rows, int columns, float width, float height, float z);
// A height field of rows x columns quads (2 x rows x columns triangles) over the x-z plane,
// centred on (0, y, z), width by depth units, hills up to `height`: shared vertices with the
// normals of the surface, facing +y.
PlainMeshData HeightField(int rows, int columns, float width, float depth, float height,
                          vyr::D3DXVECTOR3 centre);
// A cube of 24 vertices and 12 triangles around the centre, faces outward.
MeshData Cube(float half, vyr::D3DXVECTOR3 centre);

// A material that the lights show: grey diffuse and ambient, no specular.
vyr::D3DMATERIAL9 Material(float r, float g, float b);

// Keys that turn the node once about y a second, played in a loop from now on.
void PlayLoopingTurn(vyr::CVYRNode& node);

// The engine on the current GL context as the viewer runs it: Init with the built shaders and a
// temporary folder, a perspective projection of the target's aspect, the camera at the origin
// looking along -z.
class Engine {
public:
    Engine(const std::filesystem::path& tempFolder, int width, int height);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    vyr::CVYR& Context() { return *m_Context; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // One frame as the viewer draws it, over a cleared target, finished by the GL: the clock
    // in seconds.
    void Frame(float seconds);
    void SetCamera(const vyr::D3DXMATRIX& placement);

    // A mesh node with its own geometry unit, owned by the caller until it is handed over.
    static std::unique_ptr<vyr::CVYRShape> NewMesh(const MeshData& mesh);
    static std::unique_ptr<vyr::CVYRShape> NewMesh(const PlainMeshData& mesh);
    // Hands the meshes to a parent that is not yet in the scene, as the scene-file loader
    // attaches children: AddChild recomputes the parent's box over all its children each time,
    // which makes building a big flat group one by one quadratic.
    static void AdoptChildren(vyr::CVYRNode& parent,
                              std::vector<std::unique_ptr<vyr::CVYRShape>> children);
    // Writes the scene as a scene file; false when that failed.
    bool Save(const std::filesystem::path& path);
    // Reads a scene file as the viewer does, replacing the scene.
    bool Load(const std::filesystem::path& path);
    // Removes every node and pool entry of the scene.
    void Clear() { m_Context->ResetStatusForNonMergeLoading(); }

private:
    int m_Width;
    int m_Height;
    float m_LastSeconds = 0.0f;
    std::unique_ptr<vyr::CVYR> m_Context;
};

}  // namespace bench
