/*
 * Generates vertex and index arrays for a waved sheet, a hilly terrain and a box, and runs an
 * engine context that can draw, save and load scenes made from them. The generators only fill
 * vectors and need no GL; NewMesh turns their output into engine shapes, which the caller then
 * hands to a parent node. An Engine needs a current GL context before it is constructed, and its
 * constructor leaves the projection and camera set, so Frame can follow at once. Frame carries one
 * piece of state between calls, the previous clock value. Setup and mesh failures throw, while
 * saving and loading return false.
 */
#include "bench/support/scenes.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "vyr/math/matrix_functions.h"
#include "vyr/node/key_frame.h"

namespace bench {

MeshData Sheet(int rows, int columns, float width, float height, float z) {
    MeshData mesh;
    // A grid has one more vertex than quads each way: 500 x 1000 quads take 501 x 1001 = 501,501
    // vertices. The casts make the product size_t, so it cannot overflow int.
    mesh.vertices.reserve(static_cast<size_t>(rows + 1) * static_cast<size_t>(columns + 1));
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            // Both counts must be at least 1, or this divides zero by zero.
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            const float x = (u - 0.5f) * width;
            const float y = (v - 0.5f) * height;
            // A small wave keeps the sheet from being planar.
            const float dz = 0.02f * std::sin(u * 25.0f) * std::cos(v * 17.0f);
            mesh.vertices.push_back({x, y, z + dz, 0.0f, 0.0f, 1.0f, u, v});
        }
    }
    mesh.indices.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 6);
    // Vertices lie row after row, columns + 1 to a row: with 1000 columns, at(2, 3) is 2 x 1001 +
    // 3 = 2005.
    const auto at = [columns](int r, int c) {
        return static_cast<unsigned>(r * (columns + 1) + c);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Each quad is split along the diagonal from (r, c) to (r + 1, c + 1). Going along +x
            // before +y makes both triangles counter-clockwise seen from +z.
            mesh.indices.insert(mesh.indices.end(), {at(r, c), at(r, c + 1), at(r + 1, c + 1),
                                                     at(r, c), at(r + 1, c + 1), at(r + 1, c)});
        }
    }
    return mesh;
}

PlainMeshData HeightField(int rows, int columns, float width, float depth, float height,
                          vyr::D3DXVECTOR3 centre) {
    PlainMeshData mesh;
    mesh.vertices.reserve(static_cast<size_t>(rows + 1) * static_cast<size_t>(columns + 1));
    // Rolling hills: h(u, v) = height x (sin(au) cos(bv) + 1) / 2 over u, v in [0, 1].
    constexpr float kA = 9.0f;
    constexpr float kB = 7.0f;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            // The product of sine and cosine stays in [-1, 1], so h stays between 0 and height; at
            // u = 0 it is exactly half the height.
            const float h = height * 0.5f * (std::sin(kA * u) * std::cos(kB * v) + 1.0f);
            // The normal of y = h(x, z): (-dh/dx, 1, -dh/dz), normalised.
            const float dx = height * 0.5f * kA * std::cos(kA * u) * std::cos(kB * v) / width;
            // Slopes are per world unit, not per u or v: u covers width units and v covers depth
            // units, hence the divisions. Neither extent may be zero.
            const float dz = -height * 0.5f * kB * std::sin(kA * u) * std::sin(kB * v) / depth;
            // The 1 under the root keeps the length at 1 or more, so the normal's divisions never
            // meet zero.
            const float length = std::sqrt(dx * dx + 1.0f + dz * dz);
            // The centre's y is the foot of the hills, not their middle: heights run from centre.y
            // to centre.y + height.
            mesh.vertices.push_back({centre.x + (u - 0.5f) * width, centre.y + h,
                                     centre.z + (v - 0.5f) * depth, -dx / length, 1.0f / length,
                                     -dz / length});
        }
    }
    mesh.indices.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns) * 6);
    const auto at = [columns](int r, int c) {
        return static_cast<unsigned>(r * (columns + 1) + c);
    };
    // Counter-clockwise seen from above (+y): rows run along +z.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            mesh.indices.insert(mesh.indices.end(), {at(r, c), at(r + 1, c + 1), at(r, c + 1),
                                                     at(r, c), at(r + 1, c), at(r + 1, c + 1)});
        }
    }
    return mesh;
}

MeshData Cube(float half, vyr::D3DXVECTOR3 centre) {
    // Each face: its normal and two axes whose cross product is the normal.
    struct Face {
        vyr::D3DXVECTOR3 n, a, b;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    MeshData mesh;
    for (const Face& f : faces) {
        // Corners are not shared between faces, because each of the three faces meeting there
        // needs its own normal: 6 x 4 = 24 vertices.
        const auto base = static_cast<unsigned>(mesh.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& k : corners) {
            // With half = 0.5 around the origin, the +x face's first corner is (1, -1, -1) x 0.5 =
            // (0.5, -0.5, -0.5), with texture coordinate (0, 0).
            const vyr::D3DXVECTOR3 p = centre + (f.n + f.a * k[0] + f.b * k[1]) * half;
            mesh.vertices.push_back(
                {p.x, p.y, p.z, f.n.x, f.n.y, f.n.z, (k[0] + 1) / 2, (k[1] + 1) / 2});
        }
        // The corners circle the face from a towards b, and a x b is the normal, so this fan is
        // counter-clockwise from outside.
        mesh.indices.insert(mesh.indices.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

vyr::D3DMATERIAL9 Material(float r, float g, float b) {
    vyr::D3DMATERIAL9 m;
    m.Diffuse = {r, g, b, 1.0f};
    m.Ambient = {r, g, b, 1.0f};
    m.Specular = {0.0f, 0.0f, 0.0f, 1.0f};
    m.Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    m.Power = 10.0f;
    return m;
}

Engine::Engine(const std::filesystem::path& tempFolder, int width, int height)
    : m_Width(width), m_Height(height), m_Context(std::make_unique<vyr::CVYR>()) {
    // The slash is needed because the context takes the folder as a prefix of its file names.
    if (!m_Context->Init(ORBEL_SHADER_DIR, tempFolder.string() + "/")) {
        throw std::runtime_error("the engine does not start on this GL context");
    }
    vyr::D3DXMATRIX projection;
    // The field of view is vertical and in radians, 0.8 being about 46 degrees; anything nearer
    // than 0.1 or farther than 100 units is clipped.
    vyr::D3DXMatrixPerspectiveFovRH(
        &projection, 0.8f, static_cast<float>(width) / static_cast<float>(height), 0.1f, 100.0f);
    m_Context->SetProjMat(projection, false);
    vyr::D3DXMATRIX camera;
    vyr::D3DXMatrixIdentity(&camera);
    SetCamera(camera);
}

Engine::~Engine() = default;

// Takes the camera's position and orientation in the world, not a view matrix: a translation of +5
// in z moves the camera back from the origin.
void Engine::SetCamera(const vyr::D3DXMATRIX& placement) {
    m_Context->SetCameraMat(placement, 0, 0.0f, 0.0f);
}

void Engine::Frame(float seconds) {
    m_Context->SaveGLStates();
    glViewport(0, 0, m_Width, m_Height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The second argument is the time since the previous frame: Frame(0.5) and then Frame(0.75)
    // pass 0.5 and 0.25. The first frame counts from zero.
    m_Context->SetTimer(seconds, seconds - m_LastSeconds);
    m_LastSeconds = seconds;
    m_Context->RenderEx();
    m_Context->RestoreGLStates();
    // Waits until the GL has completed the drawing, so a time measured around Frame covers more
    // than queueing commands.
    glFinish();
}

std::unique_ptr<vyr::CVYRShape> Engine::NewMesh(const MeshData& mesh) {
    auto shape = std::make_unique<vyr::CVYRShape>(
        mesh.vertices.data(), static_cast<unsigned>(mesh.vertices.size()), kVertexFormat,
        mesh.indices.data(), static_cast<unsigned>(mesh.indices.size()));
    // The constructor reports a refusal through this flag; throwing here also frees the shape.
    if (!shape->m_bGeomRegistered) throw std::runtime_error("the mesh was refused");
    return shape;
}

std::unique_ptr<vyr::CVYRShape> Engine::NewMesh(const PlainMeshData& mesh) {
    auto shape = std::make_unique<vyr::CVYRShape>(
        mesh.vertices.data(), static_cast<unsigned>(mesh.vertices.size()), kPlainVertexFormat,
        mesh.indices.data(), static_cast<unsigned>(mesh.indices.size()));
    if (!shape->m_bGeomRegistered) throw std::runtime_error("the mesh was refused");
    return shape;
}

void Engine::AdoptChildren(vyr::CVYRNode& parent,
                           std::vector<std::unique_ptr<vyr::CVYRShape>> children) {
    for (std::unique_ptr<vyr::CVYRShape>& child : children) {
        // The unique_ptr keeps the child until the parent accepts it, so a refused child and those
        // after it are still freed by the vector.
        if (!parent.AddChildForLoading(child.get())) throw std::runtime_error("child refused");
        static_cast<void>(child.release());  // the parent's now
    }
    // Done once for the whole group, after the last child is attached; a refusal above leaves
    // before this point.
    parent.m_ChildCount = static_cast<int32_t>(parent.Children().size());
    parent.ReportBoundChangedAndRecalculate();
}

bool Engine::Save(const std::filesystem::path& path) {
    return m_Context->SaveSceneGraphFile(path.string(), "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None);
}

bool Engine::Load(const std::filesystem::path& path) {
    vyr::VYR_FILE_INFO info;
    // The file's information must be read successfully first; otherwise the load is not attempted.
    return m_Context->GetFileInfo(path.string(), info, nullptr) &&
           m_Context->LoadSceneGraphFile(path.string(), false, nullptr, true, true);
}

void PlayLoopingTurn(vyr::CVYRNode& node) {
    // Times are in milliseconds. The key at 180 degrees is needed because 0 and 360 are the same
    // pose and alone would not define a turn.
    for (const auto& [time, degrees] : {std::pair{0, 0.0f}, {500, 180.0f}, {1000, 360.0f}}) {
        vyr::CKeyFrame key;
        key.m_Time = time;
        key.m_bRotate = true;
        key.m_RotAxis = {0.0f, 1.0f, 0.0f};
        key.m_RotAngle = degrees;
        node.SetKeyFrame(key);
    }
    node.m_AniPlayMode = static_cast<int32_t>(vyr::PlayMode::Loop);
    node.PlayAnimation(false, vyr::_VYR_ANIMATION_START_POS::FirstKey);
}

}  // namespace bench
