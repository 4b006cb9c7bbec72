#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/context/geometry_pool.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/light_map_bake.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::_VYRLIGHTTYPE;
using vyr::CVYRLight;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;
using vyr::HVYRRET;

// ---- The geometry of a baking, without GL ----------------------------------------------------

TEST(LightMapBounds, SidesAndBatchesStayWithinWhatTheDeviceAndTheShadersHold) {
    struct SideCase {
        int32_t stored, device, expected;
    };
    const SideCase sides[] = {{128, 4096, 128},      {0, 4096, 1},       {-7, 4096, 1},
                              {1 << 30, 4096, 2048}, {4096, 1024, 1024}, {300, 0, 1}};
    for (const SideCase& c : sides) {
        EXPECT_EQ(vyr::VYR_LightMapSide(c.stored, c.device), c.expected)
            << c.stored << " on a device of " << c.device;
    }
    // A limit of active lights below 1 still bakes every light, one per draw.
    const std::array<std::array<int, 2>, 6> batches{
        {{32, 8}, {8, 8}, {5, 5}, {1, 1}, {0, 1}, {-3, 1}}};
    for (const auto& [limit, expected] : batches) {
        EXPECT_EQ(vyr::VYR_LightMapBatchSize(limit), expected) << "limit " << limit;
    }
}

// A unit whose shadow data holds these positions and triangles.
vyr::GEOMETRY_UNIT ShadowUnit(const std::vector<D3DXVECTOR3>& positions,
                              const std::vector<std::array<int32_t, 3>>& triangles) {
    vyr::GEOMETRY_UNIT unit;
    unit.ShadowVtxCount = static_cast<int32_t>(positions.size());
    unit.ShadowTriCount = static_cast<int32_t>(triangles.size());
    unit.ShadowVertices = vyr::SharedArray<vyr::D3DXVECTOR4>::Allocate(2 * positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        unit.ShadowVertices[i] =
            vyr::D3DXVECTOR4(positions[i].x, positions[i].y, positions[i].z, 1);
    }
    unit.Triangles = vyr::SharedArray<vyr::CTriangle>::Allocate(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        unit.Triangles[i].m_Vtx0 = triangles[i][0];
        unit.Triangles[i].m_Vtx1 = triangles[i][1];
        unit.Triangles[i].m_Vtx2 = triangles[i][2];
    }
    return unit;
}

TEST(LightMapBounds, TheFaceNormalComesFromTheTrianglesUnderTheWorldMatrix) {
    D3DXMATRIX identity;
    vyr::D3DXMatrixIdentity(&identity);
    // A small square (no cross product reaches length 1) whose last triangle is a sliver.
    const std::vector<D3DXVECTOR3> small = {{0, 0, 0}, {0.1f, 0, 0}, {0.1f, 0.1f, 0}, {0, 0.1f, 0}};
    const auto normal =
        vyr::VYR_LightMapNormal(ShadowUnit(small, {{0, 1, 2}, {0, 2, 3}, {1, 1, 2}}), identity);
    EXPECT_NEAR(normal.z, 1.0f, 1e-6f);

    // Under a quarter turn about X the face looks along -y.
    D3DXMATRIX turn;
    vyr::D3DXMatrixRotationX(&turn, 1.5707964f);
    const auto turned = vyr::VYR_LightMapNormal(ShadowUnit(small, {{0, 1, 2}}), turn);
    EXPECT_NEAR(turned.y, -1.0f, 1e-5f);

    // Without a triangle that has an area there is no normal, and no camera along it.
    const auto none = vyr::VYR_LightMapNormal(ShadowUnit(small, {{0, 0, 1}}), identity);
    EXPECT_EQ(vyr::D3DXVec3Length(&none), 0.0f);
    vyr::LIGHT_MAP_CAMERA camera;
    EXPECT_FALSE(vyr::VYR_ComputeLightMapCamera(none, vyr::VYR_MakeBoundBox({1, 1, 0}, {-1, -1, 0}),
                                                camera));
}

struct CameraCase {
    const char* name;
    D3DXVECTOR3 normal;
    D3DXVECTOR3 boxLow, boxHigh;
    D3DXVECTOR3 up;
    float width, height;  // of the box across the view
};

TEST(LightMapBounds, TheBakingCameraFramesTheMeshAndItsCoordinatesSpanTheMap) {
    const CameraCase cases[] = {
        {"wall facing +z", {0, 0, 1}, {-2, -1, -5}, {2, 1, -5}, {0, 1, 0}, 4, 2},
        // A horizontal plane cannot take Y as its up vector.
        {"floor facing +y", {0, 1, 0}, {-3, 0, -1}, {3, 0, 1}, {1, 0, 0}, 2, 6},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        vyr::LIGHT_MAP_CAMERA camera;
        ASSERT_TRUE(vyr::VYR_ComputeLightMapCamera(
            c.normal, vyr::VYR_MakeBoundBox(c.boxLow, c.boxHigh), camera));
        EXPECT_EQ(camera.up.x, c.up.x);
        EXPECT_EQ(camera.up.y, c.up.y);
        EXPECT_NEAR(camera.width, c.width, 1e-4f);
        EXPECT_NEAR(camera.height, c.height, 1e-4f);
        // Looking at the centre from the front, at the distance where the height fills 45 degrees.
        const D3DXVECTOR3 centre = (c.boxLow + c.boxHigh) * 0.5f;
        const float distance = c.height / 2.0f / std::tan(0.3926991f);
        const D3DXVECTOR3 eye = centre + c.normal * distance;
        EXPECT_NEAR(camera.eye.x, eye.x, 1e-4f);
        EXPECT_NEAR(camera.eye.y, eye.y, 1e-4f);
        EXPECT_NEAR(camera.eye.z, eye.z, 1e-4f);

        // The box's corners land on the corners of the map, as the baking view sees them, and the
        // quad reaches past the view on every side.
        const std::vector<D3DXVECTOR3> corners = {c.boxLow, c.boxHigh};
        vyr::GEOMETRY_UNIT unit;
        unit.VtxCount = 2;
        unit.Stride = 12;
        unit.Vertices = vyr::SharedArray<uint8_t>::Allocate(24);
        std::memcpy(unit.Vertices.data(), corners.data(), 24);
        D3DXMATRIX identity;
        vyr::D3DXMatrixIdentity(&identity);
        std::vector<vyr::LIGHTMAP_COORD> coords;
        vyr::VYR_ComputeLightMapCoords(unit, identity, camera, coords);
        ASSERT_EQ(coords.size(), 2U);
        D3DXMATRIX viewProjection;
        vyr::D3DXMatrixMultiply(&viewProjection, &camera.view, &camera.projection);
        for (size_t i = 0; i < 2; ++i) {
            D3DXVECTOR3 ndc;
            vyr::D3DXVec3TransformCoord(&ndc, &corners[i], &viewProjection);
            EXPECT_NEAR(coords[i].u, (ndc.x + 1.0f) / 2.0f, 1e-4f);
            EXPECT_NEAR(coords[i].v, (ndc.y + 1.0f) / 2.0f, 1e-4f);
            EXPECT_NEAR(std::fabs(ndc.x), 1.0f, 1e-4f);
            EXPECT_NEAR(std::fabs(ndc.y), 1.0f, 1e-4f);
        }
        for (const D3DXVECTOR3 corner : {D3DXVECTOR3(1, 1, -1), D3DXVECTOR3(-1, -1, -1)}) {
            D3DXVECTOR3 world;
            vyr::D3DXVec3TransformCoord(&world, &corner, &camera.quad);
            D3DXVECTOR3 ndc;
            vyr::D3DXVec3TransformCoord(&ndc, &world, &viewProjection);
            EXPECT_GT(std::fabs(ndc.x), 1.05f);
            EXPECT_GT(std::fabs(ndc.y), 1.05f);
            EXPECT_GT(ndc.z, 0.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
    }
    // Seen edge-on the mesh covers nothing.
    vyr::LIGHT_MAP_CAMERA camera;
    EXPECT_FALSE(vyr::VYR_ComputeLightMapCamera(
        {1, 0, 0}, vyr::VYR_MakeBoundBox({-1, -1, 0}, {1, 1, 0}), camera));
}

// ---- Baking and drawing ------------------------------------------------------------------------

// The RGBA bytes of a texture, rows from the first one up.
std::vector<uint8_t> Texels(GLuint texture, int width, int height) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(width * height * 4));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return bytes;
}

// A colour whose every channel bakes to a whole byte: k bytes of the map, shown times 1.2.
float Baked(int k) {
    return vyr::kLightMapScale * static_cast<float>(k) / 255.0f;
}

class LightMapTest : public ::testing::TestWithParam<bool> {
protected:
    LightMapTest() : m_Scene(GetParam()) {}

    vyr::CVYR& Context() { return m_Scene.Context(); }

    // A light-mapped wall of half-size 2 at depth 5 with the given material.
    CVYRShape* LightMappedWall(const vyr::D3DMATERIAL9& material) {
        CVYRShape* wall = m_Scene.Add(Wall(2.0f, -5.0f));
        wall->SetMaterial(material, false);
        wall->m_bLightMap = true;
        return wall;
    }
    // Lights straight at the wall, each adding k bytes of the map to every channel of a white
    // surface.
    std::vector<CVYRLight*> StraightLights(CVYRShape& wall, int count, int k) {
        std::vector<CVYRLight*> lights;
        for (int i = 0; i < count; ++i) {
            CVYRLight* light = m_Scene.AddLight(_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, 0, -1},
                                                {Baked(k), Baked(k), Baked(k)});
            EXPECT_TRUE(wall.AddLight(light));
            lights.push_back(light);
        }
        return lights;
    }
    void Rebake(CVYRShape& wall) {
        Context().ResetNodeVisited();
        wall.ReportLightChanged();
    }
    uint32_t Centre() const { return m_Scene.PixelAt(kWallView / 2, kWallView / 2); }

    WallScene m_Scene;
};

TEST_P(LightMapTest, TwelveLightsAddUpInBatchesWithTheEmissionCountedOnce) {
    // Material (1, 0.5, 0.25) and 12 lights of 12 bytes each: 12, 6 and 3 bytes per light and
    // channel, plus an emission of 24 bytes.
    vyr::D3DMATERIAL9 material = WallMaterial({1.0f, 0.5f, 0.25f});
    material.Emissive = {Baked(24), Baked(24), Baked(24), 1.0f};
    CVYRShape* wall = LightMappedWall(material);
    StraightLights(*wall, 12, 12);
    const Rgb expected = {Baked(24 + 12 * 12), Baked(24 + 12 * 6), Baked(24 + 12 * 3)};

    // The limit of active lights sets the batch size alone: 8 lights per draw at most, and at
    // least one, however low the limit.
    for (const int limit : {32, 8, 5, 1, 0, -2}) {
        SCOPED_TRACE(limit);
        Context().SetMaxShapeActiveLights(limit);
        Rebake(*wall);
        m_Scene.Frame();
        ASSERT_TRUE(wall->m_LightMapTex);
        EXPECT_FALSE(wall->m_bLightMapDirty);
        EXPECT_EQ(wall->m_ActiveLights.size(), 12U);
        // No global ambient: the map is all the light the wall has.
        EXPECT_TRUE(PixelNear(Centre(), expected));
        EXPECT_TRUE(
            PixelNear(m_Scene.PixelAt(WallColumn(1.8f, -5.0f), WallRow(-1.8f, -5.0f)), expected));
    }
    // A steady frame bakes nothing again.
    const GLuint texture = wall->m_LightMapTex.Get();
    m_Scene.Frame();
    EXPECT_EQ(wall->m_LightMapTex.Get(), texture);
}

TEST_P(LightMapTest, APointLightIsBakedWhereItShinesOnTheWall) {
    CVYRShape* wall = LightMappedWall(WallMaterial({1.0f, 1.0f, 1.0f}));
    const D3DXVECTOR3 lamp(1.0f, 0.5f, -4.0f);  // one unit in front of the wall point (1, 0.5)
    ASSERT_TRUE(wall->AddLight(
        m_Scene.AddLight(_VYRLIGHTTYPE::Point, lamp, {0, 0, -1}, {1.0f, 1.0f, 1.0f})));
    m_Scene.Frame();
    ASSERT_TRUE(wall->m_LightMapTex);
    // Unattenuated, white: N.L alone, the cosine of the angle at which the light meets the wall.
    for (const auto& [x, y] : std::array<std::array<float, 2>, 5>{
             {{1.0f, 0.5f}, {-1.0f, -0.5f}, {1.0f, -1.5f}, {-1.8f, 1.8f}, {0.0f, 0.0f}}}) {
        const int column = WallColumn(x, -5.0f);
        const int row = WallRow(y, -5.0f);
        const float px = WallX(column, -5.0f);
        const float py = WallY(row, -5.0f);
        const float nDotL =
            1.0f / std::sqrt((lamp.x - px) * (lamp.x - px) + (lamp.y - py) * (lamp.y - py) + 1.0f);
        SCOPED_TRACE(std::to_string(px) + ", " + std::to_string(py));
        EXPECT_TRUE(PixelNear(m_Scene.PixelAt(column, row), {nDotL, nDotL, nDotL}, 4));
    }
}

// What a frame may leave behind that the bake must not depend on: the clip plane of the last
// mesh in the lighting program, a scissor box, a bound array buffer feeding an attribute,
// blending, the culled face and the winding of a mirror pass.
GLuint g_StrayBuffer = 0;
void LeaveStrayState() {
    vyr::CVYR& context = *vyr::gpVYR;
    const int32_t program = context.m_NormalProg;
    ASSERT_TRUE(context.UseProgram(program));
    glUniform1i(context.GetUniformLocation(program, vyr::UniformId::bEnableClipPlane), 1);
    // Every point lies behind this plane.
    glUniform4f(context.GetUniformLocation(program, vyr::UniformId::ClipPlane), 0, 0, 0, -1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glBindBuffer(GL_ARRAY_BUFFER, g_StrayBuffer);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(4);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ZERO);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
}

TEST_P(LightMapTest, TheMapIsTheSameWhateverStateTheFrameLeftBeforeTheBake) {
    CVYRShape* wall = LightMappedWall(WallMaterial({1.0f, 0.8f, 0.6f}));
    StraightLights(*wall, 2, 40);
    ASSERT_TRUE(wall->AddLight(
        m_Scene.AddLight(_VYRLIGHTTYPE::Point, {-1, 1, -4}, {0, 0, -1}, {0.5f, 0.5f, 0.5f})));
    m_Scene.Frame();
    ASSERT_TRUE(wall->m_LightMapTex);
    const std::vector<uint8_t> clean = Texels(wall->m_LightMapTex.Get(), 128, 128);
    // The map holds light: two straight lights of 40 bytes at the least on red.
    EXPECT_GE(clean[4 * (64 * 128 + 64)], 80);

    vyr::gl::Buffer stray = vyr::gl::Buffer::Create();
    g_StrayBuffer = stray.Get();
    {
        const std::vector<float> few(3, 0.0f);
        glBindBuffer(GL_ARRAY_BUFFER, g_StrayBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 3, few.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    Context().SetPreRender(&LeaveStrayState);
    Rebake(*wall);
    m_Scene.Frame();
    Context().SetPreRender(nullptr);
    ASSERT_TRUE(wall->m_LightMapTex);
    EXPECT_EQ(Texels(wall->m_LightMapTex.Get(), 128, 128), clean);
}

// The state that SaveGLStates keeps, and the framebuffer binding.
struct HostState {
    GLint framebuffer, program, arrayBuffer, elementBuffer, activeTexture, texture;
    std::array<GLint, 4> viewport, scissor;
    std::array<GLfloat, 4> clear;
    GLboolean scissorTest, depthTest, blend;
    GLint cullMode, blendSource, blendDestination;
    std::array<GLint, 8> attributes;

    static HostState Read() {
        HostState s{};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.framebuffer);
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &s.elementBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        glGetIntegerv(GL_VIEWPORT, s.viewport.data());
        glGetIntegerv(GL_SCISSOR_BOX, s.scissor.data());
        glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear.data());
        s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.blend = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_CULL_FACE_MODE, &s.cullMode);
        glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSource);
        glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDestination);
        for (GLuint i = 0; i < s.attributes.size(); ++i) {
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &s.attributes[i]);
        }
        return s;
    }
    bool operator==(const HostState&) const = default;
};

// Besides the saved state: what a pass drawing into its own target could leave changed inside
// the frame, read by the post-render hook.
struct FrameState {
    GLint framebuffer;
    std::array<GLint, 4> viewport;
    std::array<GLfloat, 4> clear;
    std::array<GLboolean, 4> colourMask;
    GLboolean scissorTest, depthTest, blend, cull, stencilTest;
    GLint blendSource, blendDestination, texture, arrayBuffer;
    bool operator==(const FrameState&) const = default;
};
FrameState g_FrameEnd{};
void ReadFrameEnd() {
    FrameState& s = g_FrameEnd;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.framebuffer);
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear.data());
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask.data());
    s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.blend = glIsEnabled(GL_BLEND);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.stencilTest = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSource);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDestination);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
}

TEST_P(LightMapTest, ABakingFrameLeavesTheHostsStateAndFramebufferAsTheyWere) {
    CVYRShape* wall = LightMappedWall(WallMaterial({1.0f, 0.8f, 0.6f}));
    StraightLights(*wall, 9, 20);

    // The host draws into a framebuffer of its own, clipped to a view rectangle.
    const vyr::gl::Texture colour = vyr::gl::Texture::Create();
    glBindTexture(GL_TEXTURE_2D, colour.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWallView, kWallView, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    const vyr::gl::Renderbuffer depth = vyr::gl::Renderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, depth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kWallView, kWallView);
    const vyr::gl::Framebuffer host = vyr::gl::Framebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, host.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.Get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    const vyr::gl::Buffer hostBuffer = vyr::gl::Buffer::Create();
    glBindBuffer(GL_ARRAY_BUFFER, hostBuffer.Get());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, colour.Get());
    glActiveTexture(GL_TEXTURE0);
    // As a 2D layer leaves it: blending on for its sprites.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    Context().SetPostRender(&ReadFrameEnd);
    const auto frame = [this] {
        Context().SaveGLStates();
        glViewport(0, 0, kWallView, kWallView);
        glScissor(0, 0, kWallView, kWallView);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Context().RenderEx();
        Context().RestoreGLStates();
    };
    glViewport(3, 4, 50, 40);
    glScissor(5, 6, 20, 30);
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    const HostState before = HostState::Read();
    frame();
    EXPECT_TRUE(wall->m_LightMapTex);
    EXPECT_TRUE(HostState::Read() == before);
    const FrameState baking = g_FrameEnd;
    // A steady frame draws the same and ends the same.
    frame();
    EXPECT_TRUE(g_FrameEnd == baking);
    EXPECT_TRUE(HostState::Read() == before);
    Context().SetPostRender(nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(m_Scene.Log().Contains("GL got error"));

    // The picture went into the host's framebuffer.
    std::vector<uint8_t> pixels(static_cast<size_t>(kWallView * kWallView * 4));
    glReadPixels(0, 0, kWallView, kWallView, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const size_t centre = 4 * (kWallView / 2 * kWallView + kWallView / 2);
    EXPECT_NEAR(pixels[centre], ChannelByte(Baked(9 * 20)), 2);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_P(LightMapTest, ABillboardAndAnUnlitMeshDrawWithoutALightMap) {
    struct Case {
        const char* name;
        bool billboard;
        bool lit;
        Rgb expected;
    };
    // Material (1, 0.8, 0.6) under one straight light of diffuse 0.5; the global ambient is 0.2.
    const Case cases[] = {
        {"light-mapped", false, true, {0.5f, 0.4f, 0.3f}},
        {"billboard, lit by its light", true, true, {0.7f, 0.6f, 0.5f}},
        {"no light: the global ambient alone", false, false, {0.2f, 0.2f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVYRShape* wall = LightMappedWall(WallMaterial({1.0f, 0.8f, 0.6f}));
        if (c.billboard) {
            wall->EnableBillboard(true, 1);
        }
        if (c.lit) {
            ASSERT_TRUE(wall->AddLight(m_Scene.AddLight(_VYRLIGHTTYPE::Directional, {0, 0, 0},
                                                        {0, 0, -1}, {0.5f, 0.5f, 0.5f})));
        }
        m_Scene.Frame();
        EXPECT_TRUE(PixelNear(Centre(), c.expected, 3));
        EXPECT_EQ(static_cast<bool>(wall->m_LightMapTex), c.lit && !c.billboard);
        // A baking that finds no light clears the mark: nothing is baked again each frame.
        EXPECT_EQ(wall->m_bLightMapDirty, c.billboard);
        Context().RemoveAllChildren();
    }
}

TEST_P(LightMapTest, SidesFromAFileAreBoundedAndAMissingUnitLeavesTheMarkSet) {
    struct SideCase {
        int32_t width, height;
    };
    // Absurd, empty and odd sides: each gives a map that draws the light straight on.
    for (const SideCase& c : {SideCase{1 << 30, 0}, SideCase{-5, 3}, SideCase{100, 60}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CVYRShape* wall = LightMappedWall(WallMaterial({1.0f, 1.0f, 1.0f}));
        wall->m_LightMapWidth = c.width;
        wall->m_LightMapHeight = c.height;
        StraightLights(*wall, 1, 100);
        m_Scene.Frame();
        ASSERT_TRUE(wall->m_LightMapTex);
        EXPECT_TRUE(PixelNear(Centre(), {Baked(100), Baked(100), Baked(100)}));
        Context().RemoveAllChildren();
    }

    CVYRShape* wall = LightMappedWall(WallMaterial({1.0f, 1.0f, 1.0f}));
    StraightLights(*wall, 1, 100);
    Context().m_GeomPool.Remove(wall->m_GeomID);
    EXPECT_EQ(wall->GenerateLightMap(), HVYRRET::Failed);
    EXPECT_TRUE(wall->m_bLightMapDirty);
    EXPECT_FALSE(wall->m_LightMapTex);
}

INSTANTIATE_TEST_SUITE_P(VertexArrays, LightMapTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithVao") : std::string("NoVao");
                         });

}  // namespace
}  // namespace test
