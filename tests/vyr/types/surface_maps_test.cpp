#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/vyr/types/wall_scene.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::_VYRLIGHTTYPE;
using vyr::CVYRShape;
using vyr::D3DXVECTOR3;

// The bump map's bytes as the shader reads them: a tangent-space vector in [-1, 1].
D3DXVECTOR3 BumpVector(const uint8_t (&rgb)[3]) {
    return {rgb[0] / 255.0f * 2.0f - 1.0f, rgb[1] / 255.0f * 2.0f - 1.0f,
            rgb[2] / 255.0f * 2.0f - 1.0f};
}

std::vector<uint8_t> FlatTexture(const uint8_t (&rgb)[3]) {
    const uint8_t pixels[4][3] = {{rgb[0], rgb[1], rgb[2]},
                                  {rgb[0], rgb[1], rgb[2]},
                                  {rgb[0], rgb[1], rgb[2]},
                                  {rgb[0], rgb[1], rgb[2]}};
    return Tga2x2(pixels);
}

class SurfaceMapTest : public ::testing::TestWithParam<bool> {
protected:
    SurfaceMapTest() : m_Scene(GetParam()) {}

    vyr::CVYR& Context() { return m_Scene.Context(); }
    uint32_t Centre() const { return m_Scene.PixelAt(kWallView / 2, kWallView / 2); }

    WallScene m_Scene;
};

struct BumpCase {
    const char* name;
    uint8_t bump[3];    // the bump map's one colour
    D3DXVECTOR3 shine;  // the light's direction (the way it shines)
    int lights;         // that many such lights, diffuse 0.1 each
    bool lit;           // the mesh's lighting
    bool baseTexture;   // a base texture of (200, 100, 50)
    int countedLights;  // lights the expected colour takes
    bool lightMap = false;
};

// Per pixel: the global ambient 0.2 plus, per light counted, diffuse x N.L with the bump map's
// normal carried into world space by the tangent (+x), the bitangent (+y) and the normal (+z).
TEST_P(SurfaceMapTest, ABumpMapTurnsTheNormalInTheTangentFrameOfTheMesh) {
    const BumpCase cases[] = {
        {"flat bump, light straight on", {128, 128, 255}, {0, 0, -1}, 1, true, false, 1},
        // Tilted toward +u: lit fully by a light shining along the tilted normal, a little by
        // one from the other side.
        {"tilted, light along the normal", {204, 128, 230}, {-0.6f, 0, -0.8f}, 1, true, false, 1},
        {"tilted, light from the other side", {204, 128, 230}, {0.6f, 0, -0.8f}, 1, true, false, 1},
        {"with a base texture", {128, 128, 255}, {0, 0, -1}, 1, true, true, 1},
        {"four lights: three are used", {128, 128, 255}, {0, 0, -1}, 4, true, false, 3},
        {"unlit: the diffuse colour, no bump", {204, 128, 230}, {0, 0, -1}, 1, false, false, 0},
        // The bump program lights the mesh itself, from the lights its light map would bake.
        {"light-mapped too", {204, 128, 230}, {-0.6f, 0, -0.8f}, 1, true, false, 1, true},
    };
    const uint8_t base[3] = {200, 100, 50};
    const Rgb diffuse = {1.0f, 0.8f, 0.6f};
    for (const BumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVYRShape* wall = m_Scene.Add(Wall(2.0f, -5.0f, true));
        ASSERT_TRUE(wall->IsBumpGeometry());
        wall->SetMaterial(WallMaterial(diffuse), false);
        wall->m_bLightEffect = c.lit;
        wall->m_bLightMap = c.lightMap;
        const std::vector<uint8_t> bump = FlatTexture(c.bump);
        ASSERT_TRUE(wall->SetBumpMap("bump.tga", bump.data(), static_cast<unsigned>(bump.size())));
        if (c.baseTexture) {
            const std::vector<uint8_t> image = FlatTexture(base);
            ASSERT_TRUE(
                wall->SetTexture("base.tga", image.data(), static_cast<unsigned>(image.size())));
        }
        D3DXVECTOR3 shine = c.shine;
        vyr::D3DXVec3Normalize(&shine, &shine);
        for (int i = 0; i < c.lights; ++i) {
            ASSERT_TRUE(wall->AddLight(m_Scene.AddLight(_VYRLIGHTTYPE::Directional, {0, 0, 0},
                                                        shine, {0.1f, 0.1f, 0.1f})));
        }
        m_Scene.Frame();

        D3DXVECTOR3 normal = BumpVector(c.bump);
        vyr::D3DXVec3Normalize(&normal, &normal);
        const D3DXVECTOR3 toLight = -shine;
        const float nDotL = std::fmax(vyr::D3DXVec3Dot(&normal, &toLight), 0.0f);
        // The global ambient 0.2 takes the material's ambient, which is white.
        const float lit = 0.1f * nDotL * static_cast<float>(c.countedLights);
        Rgb expected = diffuse;
        if (c.lit) {
            expected = {0.2f + lit * diffuse.r, 0.2f + lit * diffuse.g, 0.2f + lit * diffuse.b};
        }
        if (c.baseTexture) {
            expected = {expected.r * base[0] / 255.0f, expected.g * base[1] / 255.0f,
                        expected.b * base[2] / 255.0f};
        }
        EXPECT_TRUE(PixelNear(Centre(), expected, 3));
        Context().RemoveAllChildren();
    }
}

// The sphere map's coordinates at the wall point (x, y, z), worked out in view space, where
// the z flip makes the camera look along +z: the eye ray reflected about the wall's normal,
// (r.x, -r.y) / m + 0.5 with m = 2 |r - (0, 0, 1)|.
void SphereCoord(float x, float y, float z, float& s, float& t) {
    D3DXVECTOR3 eye(x, y, -z);
    vyr::D3DXVec3Normalize(&eye, &eye);
    const D3DXVECTOR3 normal(0.0f, 0.0f, -1.0f);
    const D3DXVECTOR3 r = eye - normal * (2.0f * vyr::D3DXVec3Dot(&eye, &normal));
    const float m = 2.0f * std::sqrt(r.x * r.x + r.y * r.y + (1.0f - r.z) * (1.0f - r.z));
    s = r.x / m + 0.5f;
    t = -r.y / m + 0.5f;
}

TEST_P(SurfaceMapTest, AnEnvironmentMapIsMixedInByItsFactorAtTheSphereMapCoordinates) {
    // Lighting off: the surface is the diffuse colour, a quarter of the way to the map.
    CVYRShape* wall = m_Scene.Add(Wall(2.0f, -5.0f));
    wall->SetMaterial(WallMaterial({1.0f, 0.5f, 0.0f}), false);
    wall->m_bLightEffect = false;
    const uint8_t flat[3] = {0, 0, 255};
    const std::vector<uint8_t> env = FlatTexture(flat);
    ASSERT_TRUE(wall->SetEnvMap("env.tga", env.data(), static_cast<unsigned>(env.size())));
    wall->SetEnvMapFactor(0.25f);
    m_Scene.Frame();
    EXPECT_TRUE(PixelNear(Centre(), {0.75f, 0.375f, 0.25f}));

    // A map of four colours, wholly in: red and green above, blue and white below. The ray
    // reflected straight back takes the middle of the map, rays to the right and upward its
    // right and upper parts. The coordinates are made per corner and run linearly between them.
    const uint8_t quarters[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const std::vector<uint8_t> four = Tga2x2(quarters);
    ASSERT_TRUE(wall->SetEnvMap("four.tga", four.data(), static_cast<unsigned>(four.size())));
    wall->SetEnvMapFactor(1.0f);
    m_Scene.Frame();
    constexpr float kHalf = 2.0f;
    float cornerS = 0.0f;
    float cornerT = 0.0f;
    SphereCoord(kHalf, kHalf, -5.0f, cornerS, cornerT);
    for (const auto& [x, y] : std::vector<std::array<float, 2>>{
             {0.0f, 0.0f}, {1.5f, 0.0f}, {0.0f, 1.5f}, {-1.5f, -1.5f}, {1.0f, -1.8f}}) {
        const int column = WallColumn(x, -5.0f);
        const int row = WallRow(y, -5.0f);
        const float s = 0.5f + (cornerS - 0.5f) * WallX(column, -5.0f) / kHalf;
        const float t = 0.5f + (cornerT - 0.5f) * WallY(row, -5.0f) / kHalf;
        // Bilinear between the texel centres at 0.25 and 0.75.
        const float right = (s - 0.25f) / 0.5f;
        const float lower = (t - 0.25f) / 0.5f;
        Rgb expected{0.0f, 0.0f, 0.0f};
        const float weights[4] = {(1 - right) * (1 - lower), right * (1 - lower),
                                  (1 - right) * lower, right * lower};
        for (int i = 0; i < 4; ++i) {
            expected.r += weights[i] * quarters[i][0] / 255.0f;
            expected.g += weights[i] * quarters[i][1] / 255.0f;
            expected.b += weights[i] * quarters[i][2] / 255.0f;
        }
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_TRUE(PixelNear(m_Scene.PixelAt(column, row), expected, 3));
    }
}

INSTANTIATE_TEST_SUITE_P(VertexArrays, SurfaceMapTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithVao") : std::string("NoVao");
                         });

}  // namespace
}  // namespace test
