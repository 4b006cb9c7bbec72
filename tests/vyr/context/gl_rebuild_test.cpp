#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/gl/objects.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/points.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRLight;
using vyr::CVYRPoints;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;

constexpr int kSize = 64;
constexpr uint32_t kBackground = Rgba(0, 0, 0);

struct ColorPoint {
    float x, y, z;
    uint8_t r, g, b, a;
};
constexpr uint32_t kPositionColor = 66;

vyr::D3DMATERIAL9 ShinyWhite() {
    vyr::D3DMATERIAL9 m;
    m.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    m.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    m.Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    m.Power = 10.0f;
    return m;
}

// The names each holder keeps, to be checked against the context that is current.
struct HeldNames {
    std::vector<GLuint> textures;
    std::vector<GLuint> buffers;
};

// A lit, textured mesh on the left, a second textured mesh on the right and a green point cloud
// between them, on a scene context with the real shaders, seen through a perspective camera at
// the origin looking along -z.
class GlRebuildTest : public ::testing::Test {
protected:
    GlRebuildTest() : m_Gl(kSize, kSize) {}

    void SetUp() override {
        ASSERT_TRUE(m_Gl.IsValid());
        ASSERT_TRUE(m_Context->Init(ShaderDir(), m_Folder.Path().string() + "/"));
        D3DXMATRIX projection;
        vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 1.0f, 1.0f, 100.0f);
        m_Context->SetProjMat(projection, false);
        D3DXMATRIX camera;
        vyr::D3DXMatrixIdentity(&camera);
        m_Context->SetCameraMat(camera, 0, 0.0f, 0.0f);

        m_Lit = Add(WallAt(-1.0f, 0.0f, 0.7f, -5.0f));
        const std::vector<uint8_t> warm = FlatTga(200, 100, 50);
        ASSERT_TRUE(m_Lit->SetTexture("warm.tga", warm.data(), static_cast<unsigned>(warm.size())));
        m_Lit->SetMaterial(ShinyWhite(), false);
        auto* light = new CVYRLight(vyr::_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, 0, -1});
        ASSERT_TRUE(m_Context->AddChild(light));  // the root owns it
        vyr::_D3DLIGHT9 block = light->m_D3DLight;
        block.Ambient = {0.1f, 0.1f, 0.1f, 1.0f};
        block.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
        block.Specular = {0.3f, 0.3f, 0.3f, 1.0f};
        light->SetD3DLight(block);
        ASSERT_TRUE(m_Lit->AddLight(light));

        m_Flat = Add(WallAt(1.2f, 0.0f, 0.5f, -5.0f));
        const std::vector<uint8_t> cool = FlatTga(40, 90, 220);
        ASSERT_TRUE(
            m_Flat->SetTexture("cool.tga", cool.data(), static_cast<unsigned>(cool.size())));
        m_Flat->SetMaterial(ShinyWhite(), false);
        m_Flat->m_bLightEffect = false;

        std::vector<ColorPoint> points;
        for (int i = -3; i <= 3; ++i) {
            for (int j = -3; j <= 3; ++j) {
                points.push_back({0.1f + 0.02f * i, 0.02f * j, -4.0f, 0x00, 0xFF, 0x00, 0xFF});
            }
        }
        m_Cloud = new CVYRPoints(points.data(), static_cast<unsigned>(points.size()),
                                 kPositionColor);  // the root owns it
        ASSERT_TRUE(m_Cloud->m_bGeomRegistered);
        ASSERT_TRUE(m_Context->AddChild(m_Cloud));
    }

    CVYRShape* Add(std::unique_ptr<CVYRShape> shape) {
        EXPECT_TRUE(shape->m_bGeomRegistered);
        CVYRShape* raw = shape.release();
        EXPECT_TRUE(m_Context->AddChild(raw));
        return raw;
    }

    // One frame as the viewer draws it, over a black target; its pixels.
    std::vector<uint8_t> Frame() {
        m_Context->SaveGLStates();
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_Context->RenderEx();
        m_Context->RestoreGLStates();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_FALSE(m_Log.Contains("GL got error"));
        return m_Gl.ReadPixels();
    }

    // The unlit square's centre shows its texel times the white diffuse colour.
    ::testing::AssertionResult ShowsCoolTexel() const {
        const uint32_t pixel = m_Gl.PixelAt(51, kSize / 2);
        const int want[3] = {40, 90, 220};
        for (int i = 0; i < 3; ++i) {
            if (std::abs(static_cast<int>((pixel >> (8 * i)) & 0xFF) - want[i]) > 1) {
                return ::testing::AssertionFailure() << "pixel " << std::hex << pixel;
            }
        }
        return ::testing::AssertionSuccess();
    }

    int CountPixels(uint32_t rgba) const {
        int count = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) count += m_Gl.PixelAt(x, y) == rgba ? 1 : 0;
        }
        return count;
    }

    // Every GL name the pools and the nodes hold now.
    HeldNames Held() {
        HeldNames held;
        vyr::CVYR& context = *m_Context;
        for (int32_t i = 0; i < static_cast<int32_t>(context.m_TexPool.Size()); ++i) {
            held.textures.push_back(context.GetGLTexIDFromTexPool(i));
        }
        for (int32_t i = 0; i < static_cast<int32_t>(context.m_SpecularMapPool.Size()); ++i) {
            held.textures.push_back(context.GetTexIDFromSpecularMapPool(i));
        }
        for (int32_t i = 0; i < static_cast<int32_t>(context.m_GeomPool.Size()); ++i) {
            held.buffers.push_back(context.GetVBFromGeomPool(i));
        }
        for (const CVYRShape* shape : {m_Lit, m_Flat, static_cast<CVYRShape*>(m_Cloud)}) {
            for (const auto& texture : shape->m_ShadowTex) held.textures.push_back(texture.Get());
            for (const auto& buffer : shape->m_ShadowVB) held.buffers.push_back(buffer.Get());
            for (const auto& buffer : shape->m_ShadowIB) held.buffers.push_back(buffer.Get());
            held.textures.push_back(shape->m_LightMapTex.Get());
            held.buffers.push_back(shape->m_LightMapCoordVB.Get());
        }
        return held;
    }

    // Each held name is a live object of the current context and no two holders share one; 0
    // (none) is allowed.
    static ::testing::AssertionResult AllLiveAndDistinct(const HeldNames& held) {
        std::set<GLuint> seen;
        for (const GLuint name : held.textures) {
            if (name == 0) continue;
            if (glIsTexture(name) != GL_TRUE || !seen.insert(name).second) {
                return ::testing::AssertionFailure() << "texture " << name;
            }
        }
        seen.clear();
        for (const GLuint name : held.buffers) {
            if (name == 0) continue;
            if (glIsBuffer(name) != GL_TRUE || !seen.insert(name).second) {
                return ::testing::AssertionFailure() << "buffer " << name;
            }
        }
        return ::testing::AssertionSuccess();
    }

    GlContext m_Gl;
    CapturedLog m_Log;
    ScratchFolder m_Folder;
    std::unique_ptr<vyr::CVYR> m_Context = std::make_unique<vyr::CVYR>();
    CVYRShape* m_Lit = nullptr;
    CVYRShape* m_Flat = nullptr;
    CVYRPoints* m_Cloud = nullptr;
};

TEST_F(GlRebuildTest, AfterALostContextTheSceneDrawsTheSamePixelsFromNamesOfTheNewContext) {
    const std::vector<uint8_t> before = Frame();
    // The scene is really there: the unlit square shows its texel, the cloud its colour.
    EXPECT_TRUE(ShowsCoolTexel());
    EXPECT_GT(CountPixels(Rgba(0, 255, 0)), 0);
    EXPECT_NE(m_Gl.PixelAt(14, kSize / 2), kBackground);
    // Bump-mapped meshes draw with a specular map; the pool keeps it across frames.
    ASSERT_EQ(m_Context->RegisterSpecularMap(10.0f), 0);

    // Names the rebuild must not keep: a shadow slot of a node whose shadow is off and the
    // light map of an unlit mesh.
    ASSERT_FALSE(m_Flat->m_bShadow);
    m_Flat->m_ShadowTex[3] = vyr::gl::Texture::Create();
    m_Flat->m_ShadowVB[3] = vyr::gl::Buffer::Create();
    m_Flat->m_LightMapTex = vyr::gl::Texture::Create();
    m_Flat->m_LightMapCoordVB = vyr::gl::Buffer::Create();
    m_Flat->m_bLightMapDirty = false;

    m_Gl.Lose();
    // The host rebuilds its own objects first, so the new context's names are not the old ones
    // in the old order.
    const vyr::gl::Program hostProgram = vyr::gl::Program::Create();
    const vyr::gl::Texture hostTexture = vyr::gl::Texture::Create();
    const vyr::gl::Buffer hostBuffer = vyr::gl::Buffer::Create();
    glBindTexture(GL_TEXTURE_2D, hostTexture.Get());
    glBindBuffer(GL_ARRAY_BUFFER, hostBuffer.Get());
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_TRUE(m_Context->ReloadGLResource());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(m_Log.Contains("ResetNodeGLResource completed."));
    EXPECT_TRUE(m_Log.Contains("ReloadReflectionResources completed."));

    EXPECT_FALSE(m_Flat->m_ShadowTex[3]);
    EXPECT_FALSE(m_Flat->m_ShadowVB[3]);
    EXPECT_FALSE(m_Flat->m_LightMapTex);
    EXPECT_FALSE(m_Flat->m_LightMapCoordVB);
    EXPECT_TRUE(m_Flat->m_bLightMapDirty);
    const HeldNames rebuilt = Held();
    EXPECT_TRUE(AllLiveAndDistinct(rebuilt));
    for (const GLuint name :
         {m_Context->GetGLTexIDFromTexPool(0), m_Context->GetGLTexIDFromTexPool(1),
          m_Context->GetTexIDFromSpecularMapPool(0)}) {
        EXPECT_NE(name, 0U);
    }
    const int32_t cloudUnit = m_Context->FindIdxFromGeomPool(m_Cloud->m_GeomID);
    ASSERT_GE(cloudUnit, 0);
    EXPECT_NE(m_Context->GetVBFromGeomPool(cloudUnit), 0U);

    const std::vector<uint8_t> after = Frame();
    EXPECT_EQ(after, before);
    // A second frame draws what the first did: nothing was left half made.
    EXPECT_EQ(Frame(), before);

    // An image whose sides are not powers of two is fitted through a program of the new
    // context when a mesh takes it after the rebuild.
    std::vector<uint8_t> odd = FlatTga(40, 90, 220);
    odd.resize(18);
    odd[12] = 3;
    odd[14] = 3;
    for (int i = 0; i < 9; ++i) odd.insert(odd.end(), {220, 90, 40});
    m_Flat->SetMaterial(ShinyWhite(), false);
    ASSERT_TRUE(m_Flat->SetTexture("odd.tga", odd.data(), static_cast<unsigned>(odd.size())));
    Frame();
    EXPECT_TRUE(ShowsCoolTexel());
}

TEST_F(GlRebuildTest, ATextureThatCannotBeMadeAgainLeavesTheOthersAndNoStaleName) {
    Frame();
    // The first texture's record now claims more bytes than the file holds.
    const int32_t offset = m_Context->GetTexOffsetInTempFile(0);
    ASSERT_GT(offset, 0);
    {
        std::FILE* file = std::fopen(m_Context->m_TempFileName.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        const uint8_t huge[4] = {0xFF, 0xFF, 0xFF, 0x7F};
        ASSERT_EQ(std::fseek(file, offset, SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(huge, 1, 4, file), 4U);
        ASSERT_EQ(std::fclose(file), 0);
    }

    m_Gl.Lose();
    EXPECT_TRUE(m_Context->ReloadGLResource());
    EXPECT_TRUE(m_Log.Contains("Reload texture failed"));
    EXPECT_FALSE(m_Context->ReloadTexture());
    EXPECT_EQ(m_Context->GetGLTexIDFromTexPool(0), 0U);
    EXPECT_NE(m_Context->GetGLTexIDFromTexPool(1), 0U);
    EXPECT_TRUE(AllLiveAndDistinct(Held()));
    Frame();
    // The texture after the failed one is drawn as before.
    EXPECT_TRUE(ShowsCoolTexel());

    // Without the temporary file no texture is made and none keeps a name of the lost context;
    // the rest of the rebuild goes on.
    std::filesystem::remove(m_Context->m_TempFileName);
    m_Gl.Lose();
    EXPECT_TRUE(m_Context->ReloadGLResource());
    EXPECT_TRUE(m_Log.Contains("ReloadTexture: can't open temp file of texture!"));
    EXPECT_EQ(m_Context->GetGLTexIDFromTexPool(0), 0U);
    EXPECT_EQ(m_Context->GetGLTexIDFromTexPool(1), 0U);
    EXPECT_TRUE(AllLiveAndDistinct(Held()));
    Frame();
    EXPECT_GT(CountPixels(Rgba(0, 255, 0)), 0);
}

TEST_F(GlRebuildTest, ReleaseDeletesTheNodesShadowAndLightMapObjectsWhileTheContextLives) {
    Frame();
    // Shadow on for one node, off for another: both hold objects that the release deletes.
    m_Lit->m_bShadow = true;
    m_Lit->m_ShadowTex[0] = vyr::gl::Texture::Create();
    m_Lit->m_ShadowIB[0] = vyr::gl::Buffer::Create();
    m_Flat->m_ShadowTex[9] = vyr::gl::Texture::Create();
    m_Lit->m_LightMapTex = vyr::gl::Texture::Create();
    m_Lit->m_LightMapCoordVB = vyr::gl::Buffer::Create();
    const std::vector<GLuint> textures = {m_Lit->m_ShadowTex[0].Get(), m_Flat->m_ShadowTex[9].Get(),
                                          m_Lit->m_LightMapTex.Get()};
    const std::vector<GLuint> buffers = {m_Lit->m_ShadowIB[0].Get(),
                                         m_Lit->m_LightMapCoordVB.Get()};
    // A texture object exists once it was bound.
    for (const GLuint name : textures) {
        glBindTexture(GL_TEXTURE_2D, name);
    }
    for (const GLuint name : buffers) {
        glBindBuffer(GL_ARRAY_BUFFER, name);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (const GLuint name : textures) ASSERT_EQ(glIsTexture(name), GL_TRUE);

    EXPECT_TRUE(m_Context->ReleaseGLResource(m_Context->Root()));
    for (const GLuint name : textures) EXPECT_EQ(glIsTexture(name), GL_FALSE) << name;
    for (const GLuint name : buffers) EXPECT_EQ(glIsBuffer(name), GL_FALSE) << name;
    EXPECT_FALSE(m_Lit->m_LightMapTex);
    EXPECT_TRUE(m_Lit->m_bLightMapDirty);
    // The pools' objects stay, and the scene still draws.
    EXPECT_TRUE(AllLiveAndDistinct(Held()));
    Frame();
    EXPECT_TRUE(ShowsCoolTexel());
}

}  // namespace
}  // namespace test
