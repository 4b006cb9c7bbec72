#pragma once

// A scene whose pixels are easy to work out: a camera at the origin looking along -z with a
// square field of view, and square walls facing it at some distance. A wall point (x, y) at
// depth z lands on a known pixel, and a directional light straight at the wall gives N.L = 1
// everywhere on it.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "vyr/context/context.h"
#include "vyr/gl/caps.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"

namespace test {

inline constexpr int kWallView = 64;     // pixels per side
inline constexpr float kWallFov = 0.8f;  // radians, vertical and horizontal

// The byte a shader writes for a colour channel in [0, 1].
inline int ChannelByte(float channel) {
    return static_cast<int>(std::lround(std::fmin(std::fmax(channel, 0.0f), 1.0f) * 255.0f));
}

struct Rgb {
    float r, g, b;
};

// Red, green and blue of a pixel within `tolerance` bytes of the expected colour.
inline ::testing::AssertionResult PixelNear(uint32_t pixel, Rgb want, int tolerance = 2) {
    const int got[3] = {static_cast<int>(pixel & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                        static_cast<int>((pixel >> 16) & 0xFF)};
    const int expected[3] = {ChannelByte(want.r), ChannelByte(want.g), ChannelByte(want.b)};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(got[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), want ("
                   << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The pixel (from the left, from the top) on which the wall point (x, y) at depth z lies.
inline int WallColumn(float x, float z) {
    const float ndc = x / (-z * std::tan(kWallFov / 2.0f));
    return static_cast<int>((ndc + 1.0f) / 2.0f * kWallView);
}
inline int WallRow(float y, float z) {
    const float ndc = y / (-z * std::tan(kWallFov / 2.0f));
    return static_cast<int>((1.0f - ndc) / 2.0f * kWallView);
}
// The wall point at the centre of a pixel column (row), at depth z.
inline float WallX(int column, float z) {
    const float ndc = (static_cast<float>(column) + 0.5f) / (kWallView / 2.0f) - 1.0f;
    return ndc * -z * std::tan(kWallFov / 2.0f);
}
inline float WallY(int row, float z) {
    const float ndc = 1.0f - (static_cast<float>(row) + 0.5f) / (kWallView / 2.0f);
    return ndc * -z * std::tan(kWallFov / 2.0f);
}

// Position, normal, texture set and tangent (format 262674).
struct WallVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    float tx, ty, tz;
};
static_assert(sizeof(WallVertex) == 44);
inline constexpr uint32_t kWallWithTangent = 262674;
inline constexpr uint32_t kWallPlain = 274;

// A square of half-size h centred on (cx, cy) in the plane z, facing +z, counter-clockwise as
// the camera sees it; u runs along +x and v down the wall (the first row of a picture at its
// top). With tangents (+x) or without (format 274: the same vertices without their last three
// floats).
inline std::unique_ptr<vyr::CVYRShape> WallAt(float cx, float cy, float h, float z,
                                              bool tangents = false) {
    const std::vector<WallVertex> vertices = {{cx - h, cy - h, z, 0, 0, 1, 0, 1, 1, 0, 0},
                                              {cx + h, cy - h, z, 0, 0, 1, 1, 1, 1, 0, 0},
                                              {cx + h, cy + h, z, 0, 0, 1, 1, 0, 1, 0, 0},
                                              {cx - h, cy + h, z, 0, 0, 1, 0, 0, 1, 0, 0}};
    const std::vector<unsigned> indices = {0, 1, 2, 0, 2, 3};
    if (tangents) {
        return std::make_unique<vyr::CVYRShape>(vertices.data(), 4, kWallWithTangent,
                                                indices.data(), 6);
    }
    std::vector<float> plain;
    for (const WallVertex& v : vertices) {
        plain.insert(plain.end(), {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v});
    }
    return std::make_unique<vyr::CVYRShape>(plain.data(), 4, kWallPlain, indices.data(), 6);
}
// The same, centred on the view's axis.
inline std::unique_ptr<vyr::CVYRShape> Wall(float h, float z, bool tangents = false) {
    return WallAt(0.0f, 0.0f, h, z, tangents);
}

inline vyr::D3DMATERIAL9 WallMaterial(Rgb diffuse) {
    vyr::D3DMATERIAL9 m;
    m.Diffuse = {diffuse.r, diffuse.g, diffuse.b, 1.0f};
    m.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    m.Specular = {0.0f, 0.0f, 0.0f, 1.0f};
    m.Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    m.Power = 10.0f;
    return m;
}

// An uncompressed 2 x 2 TGA, pixels given top row first, left to right, as (r, g, b).
inline std::vector<uint8_t> Tga2x2(const uint8_t (&rgb)[4][3]) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;  // true colour
    bytes[12] = 2;
    bytes[14] = 2;
    bytes[16] = 24;
    // Stored bottom row first, each pixel blue, green, red.
    for (const int i : {2, 3, 0, 1}) {
        bytes.insert(bytes.end(), {rgb[i][2], rgb[i][1], rgb[i][0]});
    }
    return bytes;
}

// A scene context with the real shaders on its own GL context of side x side pixels (the wall
// helpers above assume kWallView); the camera at the origin looks along -z.
class WallScene {
public:
    explicit WallScene(bool vertexArrays, int side = kWallView) : m_Side(side), m_Gl(side, side) {
        EXPECT_TRUE(m_Gl.IsValid());
        m_Context = std::make_unique<vyr::CVYR>();
        EXPECT_TRUE(m_Context->Init(ShaderDir(), m_Folder.Path().string() + "/"));
        if (!vertexArrays) {
            vyr::gl::DeviceCaps caps = vyr::gl::Caps();
            caps.vertexArrayObjects = false;
            vyr::gl::SetDeviceCapsForTesting(caps);
            m_Context->m_bSupportVAO = false;
        }
        vyr::D3DXMATRIX projection;
        vyr::D3DXMatrixPerspectiveFovRH(&projection, kWallFov, 1.0f, 1.0f, 100.0f);
        m_Context->SetProjMat(projection, false);
        vyr::D3DXMATRIX camera;
        vyr::D3DXMatrixIdentity(&camera);
        m_Context->SetCameraMat(camera, 0, 0.0f, 0.0f);
    }
    ~WallScene() {
        m_Context.reset();
        vyr::gl::QueryDeviceCaps();
    }
    WallScene(const WallScene&) = delete;
    WallScene& operator=(const WallScene&) = delete;

    vyr::CVYR& Context() { return *m_Context; }
    GlContext& Gl() { return m_Gl; }
    CapturedLog& Log() { return m_Log; }

    vyr::CVYRShape* Add(std::unique_ptr<vyr::CVYRShape> shape) {
        EXPECT_TRUE(shape->m_bGeomRegistered);
        vyr::CVYRShape* raw = shape.release();
        EXPECT_TRUE(m_Context->AddChild(raw));
        return raw;
    }
    // A light with these colours and no attenuation, handed to the root.
    vyr::CVYRLight* AddLight(vyr::_VYRLIGHTTYPE type, vyr::D3DXVECTOR3 position,
                             vyr::D3DXVECTOR3 direction, Rgb diffuse, float range = 100.0f) {
        auto* light = new vyr::CVYRLight(type, position, direction);  // NOLINT: handed over
        EXPECT_TRUE(m_Context->AddChild(light));
        vyr::_D3DLIGHT9 block = light->m_D3DLight;
        block.Ambient = {0.0f, 0.0f, 0.0f, 1.0f};
        block.Diffuse = {diffuse.r, diffuse.g, diffuse.b, 1.0f};
        block.Specular = {0.0f, 0.0f, 0.0f, 1.0f};
        block.Attenuation0 = 1.0f;
        block.Attenuation1 = 0.0f;
        block.Attenuation2 = 0.0f;
        block.Range = range;
        light->SetD3DLight(block);
        return light;
    }

    // One frame as the viewer draws it, over a black, cleared target.
    void Frame() {
        m_Context->SaveGLStates();
        glViewport(0, 0, m_Side, m_Side);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_Context->RenderEx();
        m_Context->RestoreGLStates();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_FALSE(m_Log.Contains("GL got error")) << m_Log.Text();
    }

    uint32_t PixelAt(int x, int y) const { return m_Gl.PixelAt(x, y); }
    int Side() const { return m_Side; }

private:
    int m_Side;
    GlContext m_Gl;
    CapturedLog m_Log;
    ScratchFolder m_Folder;
    std::unique_ptr<vyr::CVYR> m_Context;
};

}  // namespace test
