/*
 * Drives a light through its life in a scene: defaults, brightness by distance, type changes,
 * world-space data, reports to the nodes that use it, cloning, and the stored record list. Several
 * checks compare the light's own type with the Type inside its m_D3DLight block, which may differ.
 * Lights added below Root() belong to the scene, the others to the test. Context() carries state
 * shared with the light, such as the reported-lights list and the file version, so some tests set
 * or clear it before a call. SaveList() and LoadList() turn a light into bytes and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"

namespace {

using test::ListBytes;
using test::ProbeNode;
using test::SceneTest;
using vyr::_D3DLIGHT9;
using vyr::_VYRLIGHTTYPE;
using vyr::CVYRLight;
using vyr::D3DLightType;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

// Cone angles in radians that a new block gets, Theta for the inner cone and Phi for the outer.
// SetType() falls back to the same pair when both are zero.
constexpr float kQuarterPi = std::numbers::pi_v<float> / 4.0f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

using LightTest = SceneTest;

TEST_F(LightTest, BlockDefaultsFollowTheType) {
    // Type 4 maps to block type 3, so the light's type cannot be recovered from the block alone.
    // Type 9 matches no other case: the constructor still copies the number into the block and
    // gives it range 1000 without attenuation, as for types 3 and 4.
    const struct {
        int32_t type;
        int32_t blockType;
        float range;
        float a1;
        float a2;
    } cases[] = {{1, 1, 650.0f, 0.001f, 0.00008f},
                 {2, 2, 1000.0f, 0.001f, 0.0f},
                 {3, 3, 1000.0f, 0.0f, 0.0f},
                 {4, 3, 1000.0f, 0.0f, 0.0f},
                 {9, 9, 1000.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        const CVYRLight light(static_cast<_VYRLIGHTTYPE>(c.type), D3DXVECTOR3(1, 2, 3),
                              D3DXVECTOR3(0, 0, -4));
        const _D3DLIGHT9& block = light.m_D3DLight;
        EXPECT_EQ(static_cast<int32_t>(light.GetType()), c.type);
        EXPECT_EQ(static_cast<int32_t>(block.Type), c.blockType) << c.type;
        EXPECT_FLOAT_EQ(block.Range, c.range) << c.type;
        EXPECT_FLOAT_EQ(block.Attenuation0, 0.0f);
        EXPECT_FLOAT_EQ(block.Attenuation1, c.a1) << c.type;
        EXPECT_FLOAT_EQ(block.Attenuation2, c.a2) << c.type;
        EXPECT_FLOAT_EQ(block.Diffuse.r, 0.9f);
        EXPECT_FLOAT_EQ(block.Diffuse.a, 0.0f);
        EXPECT_FLOAT_EQ(block.Specular.g, 1.0f);
        EXPECT_FLOAT_EQ(block.Position.y, 2.0f);
        EXPECT_FLOAT_EQ(block.Direction.z, -1.0f);  // normalised
        EXPECT_FLOAT_EQ(block.Theta, kQuarterPi);
        EXPECT_FLOAT_EQ(block.Phi, kHalfPi);
        EXPECT_EQ(light.GetNodeType(), vyr::NodeType::Light);
        EXPECT_TRUE(light.m_bLeaf);
        EXPECT_FALSE(light.m_bBoundValid);
    }
    CVYRLight second(_VYRLIGHTTYPE::Directional2);
    // The 7s are a marker: this kind of light has no centre to give, so the call returns false and
    // must leave the output as it was.
    D3DXVECTOR3 center(7, 7, 7);
    EXPECT_FALSE(second.GetCenterInWorldSpace(center, false));
    EXPECT_EQ(center.x, 7.0f);
}

TEST_F(LightTest, IntensityByDistance) {
    CVYRLight point(_VYRLIGHTTYPE::Point);
    // Diffuse 0.9 is divided by a0 + a1 * d + a2 * d * d. At 100 that is 0 + 0.1 + 0.8 = 0.9,
    // hence exactly 1.
    EXPECT_NEAR(point.ComputeIntensity(100.0f), 1.0f, 1e-5f);
    // At the range itself the light still counts, with 0.9 / (0.65 + 33.8), about 0.026. Just
    // beyond it the result drops to a true zero.
    EXPECT_GT(point.ComputeIntensity(650.0f), 0.0f);
    EXPECT_EQ(point.ComputeIntensity(650.001f), 0.0f);
    // No attenuation at all at the light itself: unweakened, and a number to sort by.
    EXPECT_FLOAT_EQ(point.ComputeIntensity(0.0f), 0.9f);

    CVYRLight sun;
    ASSERT_TRUE(sun.SetIllumination(0.5f));
    // All three attenuation terms are zero here, so distance has no effect up to the range: 0.9
    // diffuse times 0.5 illumination gives 0.45 at 1 and at 1000 alike.
    EXPECT_FLOAT_EQ(sun.ComputeIntensity(1.0f), 0.45f);
    EXPECT_FLOAT_EQ(sun.ComputeIntensity(1000.0f), 0.45f);
    EXPECT_EQ(sun.ComputeIntensity(1000.5f), 0.0f);
}

TEST_F(LightTest, SetTypeKeepsTheBlockUsable) {
    CVYRLight light;
    // The outer cone may not be narrower than the inner one, so Phi is raised from 1 to Theta's 2.
    light.m_D3DLight.Theta = 2.0f;
    light.m_D3DLight.Phi = 1.0f;
    light.SetType(_VYRLIGHTTYPE::Spot);
    EXPECT_EQ(light.m_D3DLight.Type, D3DLightType::Spot);
    EXPECT_FLOAT_EQ(light.m_D3DLight.Phi, 2.0f);
    // With both angles zero there is no cone to keep, and the defaults come back. The light is
    // already a spot, so setting an unchanged type must still run these repairs.
    light.m_D3DLight.Theta = 0.0f;
    light.m_D3DLight.Phi = 0.0f;
    light.SetType(_VYRLIGHTTYPE::Spot);
    EXPECT_FLOAT_EQ(light.m_D3DLight.Theta, kQuarterPi);
    EXPECT_FLOAT_EQ(light.m_D3DLight.Phi, kHalfPi);

    // A zero direction cannot be normalised, so straight down takes its place.
    light.m_D3DLight.Direction = D3DXVECTOR3(0, 0, 0);
    light.SetType(_VYRLIGHTTYPE::Directional);
    EXPECT_EQ(D3DXVECTOR3(light.m_D3DLight.Direction), D3DXVECTOR3(0, -1, 0));
    // A tiny direction is not zero: it is kept as it stands, neither replaced nor normalised.
    light.m_D3DLight.Direction = D3DXVECTOR3(0, 0, 1e-6f);
    light.SetType(_VYRLIGHTTYPE::Directional2);
    EXPECT_EQ(D3DXVECTOR3(light.m_D3DLight.Direction), D3DXVECTOR3(0, 0, 1e-6f));
    EXPECT_EQ(light.m_D3DLight.Type, D3DLightType::Directional);

    // An unknown number is stored as the light's type, but the block keeps its bytes. The
    // constructor differs here, as it writes 9 into the block too.
    const _D3DLIGHT9 before = light.m_D3DLight;
    light.SetType(static_cast<_VYRLIGHTTYPE>(9));
    EXPECT_EQ(static_cast<int32_t>(light.GetType()), 9);
    EXPECT_TRUE(test::SameBytes(before, light.m_D3DLight));
}

TEST_F(LightTest, SetD3DLightKeepsTheEngineType) {
    CVYRLight light;
    // Block and light disagree on purpose: SetD3DLight() takes the block's data but leaves
    // GetType() alone. The direction is normalised on the way in: (3, 0, 4) has length 5 and
    // becomes (0.6, 0, 0.8).
    _D3DLIGHT9 block = light.m_D3DLight;
    block.Type = D3DLightType::Point;
    block.Direction = D3DXVECTOR3(3, 0, 4);
    light.SetD3DLight(block);
    EXPECT_EQ(light.GetType(), _VYRLIGHTTYPE::Directional);
    EXPECT_FLOAT_EQ(light.m_D3DLight.Direction.x, 0.6f);
    EXPECT_FLOAT_EQ(light.m_D3DLight.Direction.z, 0.8f);
}

TEST_F(LightTest, WorldSpaceBlockAndScaledColours) {
    auto* parent = new vyr::CVYRNode();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(parent));
    // Position and direction are equal so that one transform shows the difference: the turn takes
    // both to (0, 0, -1), and the parent's move then lifts only the position, to (0, 10, -1).
    auto* light = new CVYRLight(_VYRLIGHTTYPE::Point, D3DXVECTOR3(1, 0, 0),
                                D3DXVECTOR3(1, 0, 0));  // NOLINT: handed to the parent
    ASSERT_TRUE(parent->AddChild(light));
    D3DXMATRIX turn;
    vyr::D3DXMatrixRotationY(&turn, kHalfPi);
    light->SetMatrix(turn);
    D3DXMATRIX move;
    vyr::D3DXMatrixTranslation(&move, 0, 10, 0);
    parent->SetMatrix(move);
    light->SetIllumination(2.0f);

    _D3DLIGHT9 world;
    // Passing true scales the colours by the illumination of 2: diffuse 0.9 becomes 1.8 and
    // specular 1 becomes 2, with no clamping at 1.
    light->GetD3DLightInWorldSpace(&world, true, nullptr);
    // Row vectors: RotationY(pi/2) takes x to -z.
    EXPECT_NEAR(world.Position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(world.Position.y, 10.0f, 1e-6f);
    EXPECT_NEAR(world.Position.z, -1.0f, 1e-6f);
    EXPECT_NEAR(world.Direction.z, -1.0f, 1e-6f);
    EXPECT_NEAR(world.Direction.y, 0.0f, 1e-6f);  // a direction does not move
    EXPECT_FLOAT_EQ(world.Diffuse.r, 1.8f);
    EXPECT_FLOAT_EQ(world.Specular.b, 2.0f);

    _D3DLIGHT9 plain;
    // The illumination is applied to the output, not to the stored block, so an unscaled request
    // still yields 0.9.
    light->GetD3DLight(&plain, false);
    EXPECT_FLOAT_EQ(plain.Diffuse.r, 0.9f);
    D3DXVECTOR3 center;
    ASSERT_TRUE(light->GetCenterInWorldSpace(center, true));
    EXPECT_NEAR(center.y, 10.0f, 1e-6f);
}

TEST_F(LightTest, ChangesReachTheUsersOnce) {
    auto* user = new ProbeNode();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(user));
    auto* light = new CVYRLight();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(light));
    ASSERT_TRUE(user->AddLight(light));
    // Adding the light may itself have sent reports, so counting starts afresh here.
    user->m_LightReports = 0;
    user->m_ShadowReports = 0;

    light->TurnON();  // already on
    EXPECT_EQ(user->m_LightReports, 0);
    EXPECT_EQ(user->m_ShadowReports, 0);
    light->TurnOFF();
    EXPECT_EQ(user->m_LightReports, 1);
    EXPECT_GE(user->m_ShadowReports, 1);
    // The number of shadow reports from TurnOFF() is left open, so the next step is measured
    // against this saved count.
    const int shadows = user->m_ShadowReports;
    // Switching shadow casting concerns the shadows alone, so the light count must stay at 1.
    light->GenerateShadow(false);
    EXPECT_EQ(user->m_LightReports, 1);
    EXPECT_GT(user->m_ShadowReports, shadows);
    light->SetAttenuation(1, 2, 3);
    EXPECT_EQ(user->m_LightReports, 2);
    float a0 = 0;
    float a1 = 0;
    float a2 = 0;
    ASSERT_TRUE(light->GetAttenuation(&a0, &a1, &a2));
    EXPECT_EQ(a2, 3.0f);
}

TEST_F(LightTest, CloneCopiesTheLightData) {
    auto* user = new ProbeNode();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(user));
    CVYRLight light(_VYRLIGHTTYPE::Spot, D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(0, 0, 1));
    ASSERT_TRUE(user->AddLight(&light));
    // These settings all differ from a new light's, so a clone that merely built a fresh light
    // would fail the checks below.
    light.TurnOFF();
    light.GenerateShadow(false);
    light.ShowIndicator(true, 3.0f, 0xFF00FF00);
    // The clone is given no parent here, so the test owns it.
    std::unique_ptr<vyr::CVYRNode> node(light.InternalClone(false));
    auto* copy = dynamic_cast<CVYRLight*>(node.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), _VYRLIGHTTYPE::Spot);
    EXPECT_FALSE(copy->IsON());
    EXPECT_FALSE(copy->DoesGenerateShadow());
    EXPECT_EQ(copy->m_IndicatorColor, 0xFF00FF00u);
    EXPECT_TRUE(test::SameBytes(copy->m_D3DLight, light.m_D3DLight));
    // The copy lists the same user by ID, although AddLight() was not called for it.
    EXPECT_EQ(copy->GetUserList(), std::vector<uint32_t>{user->GetID()});
    EXPECT_EQ(Context().m_NodeIDMapping.back().NewID, static_cast<int32_t>(copy->GetID()));
    // The light is on the stack while its user belongs to the root and outlives it, so the link is
    // undone before the test ends.
    ASSERT_TRUE(user->RemoveLight(&light));
}

TEST_F(LightTest, ShadowReportReachesTheUsersOncePerFrame) {
    auto* user = new ProbeNode();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(user));
    auto* light = new CVYRLight();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(light));
    ASSERT_TRUE(user->AddLight(light));
    // A light already on this list is not reported again. Setup may have put it there, so the list
    // is emptied for the first call to count.
    Context().m_ReportedLights.clear();
    user->m_ShadowReports = 0;
    light->ReportShadowChanged(1);
    EXPECT_EQ(user->m_ShadowReports, 1);
    // The argument differs from the first call's, yet nothing is sent: the list decides, not the
    // argument.
    light->ReportShadowChanged(2);
    EXPECT_EQ(user->m_ShadowReports, 1);
    // The next frame starts with an empty list.
    Context().m_ReportedLights.clear();
    light->ReportShadowChanged(1);
    EXPECT_EQ(user->m_ShadowReports, 2);
    EXPECT_TRUE(light->InternalRender());
}

// A failed save marks the test as failed but does not stop it, so the bytes written so far still
// come back.
std::vector<uint8_t> SaveList(CVYRLight& light) {
    std::vector<uint8_t> bytes;
    vyr::io::Writer writer(bytes);
    EXPECT_TRUE(light.SaveLocalData(writer));
    return bytes;
}

// Passes the result on unchecked, because some tests expect the load to fail.
bool LoadList(CVYRLight& light, const std::vector<uint8_t>& bytes) {
    vyr::io::Reader reader(bytes);
    return light.LoadLocalData(reader);
}

TEST_F(LightTest, RecordListAsStored) {
    CVYRLight light;
    const _D3DLIGHT9 block = light.m_D3DLight;
    // A record is a 4-byte tag, a 4-byte size and the value, and a zero tag with a zero size ends
    // the list. The bytes are compared as a whole, so the order counts, with tag 8 between 4 and
    // 5. Tag 7 holds the light's own type, 3 for the default directional light.
    const auto expected = ListBytes()
                              .Record(1, block)
                              .Byte(2, 1)
                              .Record(3, 1.0f)
                              .Byte(4, 0)
                              .Byte(8, 1)
                              .Record(5, 1.0f)
                              .Record(6, 0xFFFFFFFFu)
                              .Record(7, int32_t{3})
                              .End();
    EXPECT_EQ(SaveList(light), expected.Bytes());

    // Read back into a light of another kind, with a stray record and a bool byte of 2.
    struct Stray {
        // A tag the light does not know must be stepped over by its stored size, 12 here, or the
        // records after it would be misread.
        uint8_t bytes[12] = {};
    };
    _D3DLIGHT9 spot = block;
    spot.Type = D3DLightType::Spot;
    spot.Range = 5.0f;
    // Tags 4, 5 and 6 are absent and the load must still succeed.
    const auto stored = ListBytes()
                            .Record(1, spot)
                            .Record(9, Stray())
                            .Byte(2, 2)
                            .Record(3, 0.25f)
                            .Byte(8, 0)
                            .Record(7, int32_t{2})
                            .End();
    CVYRLight copy(_VYRLIGHTTYPE::Point);
    ASSERT_TRUE(LoadList(copy, stored.Bytes()));
    EXPECT_EQ(copy.GetType(), _VYRLIGHTTYPE::Spot);
    EXPECT_TRUE(copy.IsON());
    EXPECT_FLOAT_EQ(copy.m_fIllumination, 0.25f);
    EXPECT_FALSE(copy.DoesGenerateShadow());
    EXPECT_FLOAT_EQ(copy.m_D3DLight.Range, 5.0f);
}

TEST_F(LightTest, OldFilesTakeTheTypeFromTheBlock) {
    _D3DLIGHT9 spot = CVYRLight().m_D3DLight;
    spot.Type = D3DLightType::Spot;
    const auto stored = ListBytes().Record(1, spot).End();
    // The two versions lie on either side of a change. The list has no record 7, so 0x0009000E
    // takes Spot from the block, while 0x0009000F keeps the new light's Directional although the
    // block says Spot.
    for (const uint32_t version : {0x0009000Eu, 0x0009000Fu}) {
        Context().m_bLoading = true;
        Context().m_FileHeader.dwVersion = version;
        CVYRLight light;
        const bool loaded = LoadList(light, stored.Bytes());
        // Reset before the ASSERT, which leaves the test on failure and would otherwise keep the
        // flag set.
        Context().m_bLoading = false;
        ASSERT_TRUE(loaded);
        EXPECT_EQ(light.GetType(),
                  version == 0x0009000Eu ? _VYRLIGHTTYPE::Spot : _VYRLIGHTTYPE::Directional);
    }
}

TEST_F(LightTest, CutListsEndTheLoadWithFalse) {
    CVYRLight light;
    const std::vector<uint8_t> good = SaveList(light);
    // The cuts fall after the first tag and before its size, inside the first record's block (42
    // bytes into it), and one byte short of the end marker. Even that last cut, with all the
    // records complete, must fail.
    for (const size_t cut : {size_t{4}, size_t{50}, good.size() - 1}) {
        CVYRLight copy;
        EXPECT_FALSE(LoadList(copy, std::vector<uint8_t>(good.begin(), good.begin() + cut))) << cut;
    }
    EXPECT_TRUE(m_Log.Contains("CVYRLight->LoadLocalData()"));
}

}  // namespace
