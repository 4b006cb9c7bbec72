// A Ferris wheel on an A-frame stand. A tap turns it once round, with a chime as it starts; its
// cabins turn back as much as the wheel turns them, so they hang level all the way.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/make_samples/samples.h"
#include "vyr/context/context.h"
#include "vyr/node/enums.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace samples {
namespace {

using vyr::D3DXVECTOR2;

constexpr float kPi = std::numbers::pi_v<float>;
// Metres.
constexpr float kHubHeight = 4.2f;
constexpr float kRadius = 3.0f;    // of the rim, where the cabins hang
constexpr float kRimSpan = 0.42f;  // half the distance between the wheel's two rims
constexpr int kCabins = 8;
constexpr float kLawn = 6.0f;  // half the side of the square lawn
constexpr int kSpokes = 16;
constexpr int32_t kTurnMs = 24000;  // one revolution
constexpr int kTurnKeys = 8;        // a key every 45 degrees: slerp needs less than a half turn

const D3DXVECTOR3 kAxis(0.0f, 0.0f, 1.0f);

// A point of the wheel's plane at that angle and radius, on one side (z).
D3DXVECTOR3 OnWheel(float angle, float radius, float z) {
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}

// The cabin, hanging below its hinge at the origin: a rounded gondola (radius, height).
const std::vector<D3DXVECTOR2> kGondola = {
    {0.00f, -1.00f}, {0.24f, -0.99f}, {0.32f, -0.93f}, {0.35f, -0.80f},
    {0.35f, -0.50f}, {0.30f, -0.45f}, {0.00f, -0.45f},
};
const std::vector<D3DXVECTOR2> kWindows = {{0.356f, -0.78f}, {0.356f, -0.56f}};
const std::vector<D3DXVECTOR2> kRoof = {
    {0.00f, -0.47f}, {0.40f, -0.47f}, {0.40f, -0.43f}, {0.12f, -0.30f}, {0.00f, -0.29f},
};
constexpr int kGondolaSides = 12;

// Cabin colours, bright against the white frame.
const Finish kCabinColours[kCabins] = {
    {0.85f, 0.18f, 0.16f, 0.5f, 30.0f}, {0.98f, 0.70f, 0.10f, 0.5f, 30.0f},
    {0.15f, 0.55f, 0.85f, 0.5f, 30.0f}, {0.20f, 0.70f, 0.35f, 0.5f, 30.0f},
    {0.85f, 0.18f, 0.16f, 0.5f, 30.0f}, {0.98f, 0.70f, 0.10f, 0.5f, 30.0f},
    {0.15f, 0.55f, 0.85f, 0.5f, 30.0f}, {0.20f, 0.70f, 0.35f, 0.5f, 30.0f},
};

}  // namespace

CameraSpot BuildFerrisWheel(vyr::CVYR& scene, const char* chimeFile) {
    const Finish white{0.92f, 0.92f, 0.90f, 0.5f, 30.0f};
    const Finish steel{0.55f, 0.57f, 0.60f, 0.6f, 30.0f};
    const Finish glass{0.10f, 0.14f, 0.18f, 0.9f, 60.0f};
    const Finish ground{0.45f, 0.42f, 0.38f, 0.1f, 10.0f};

    vyr::CVYRObj& model = *AddGroup(scene, "FerrisWheel");
    // A tap anywhere on the model starts the turn, or stops it while it runs.
    model.SetTrigger(true);

    // The stand: a base, two A-frames outside the rims and the axle between them.
    MeshBuilder base;
    base.Box({-2.6f, 0.0f, -1.6f}, {2.6f, 0.15f, 1.6f});
    base.Box({-1.0f, 0.15f, -0.9f}, {1.0f, 0.3f, 0.9f});  // boarding step
    vyr::CVYRShape* platform = AddMesh(model, base, ground, "Base");
    MeshBuilder frame;
    for (const float z : {-0.75f, 0.75f}) {
        const D3DXVECTOR3 top(0.0f, kHubHeight, z * 0.85f);
        for (const float x : {-2.0f, 2.0f}) frame.Tube({x, 0.15f, z}, top, 0.09f, 10);
        frame.Tube({-1.2f, 1.7f, z * 0.95f}, {1.2f, 1.7f, z * 0.95f}, 0.06f, 8);
    }
    frame.Tube({0.0f, kHubHeight, -0.8f}, {0.0f, kHubHeight, 0.8f}, 0.12f, 12);
    vyr::CVYRShape* stand = AddMesh(model, frame, steel, "Stand");

    // The wheel turns about its hub, the origin of its own frame.
    vyr::CVYRObj& wheel = *AddGroup(model, "Wheel");
    wheel.SetMatrix(Translation({0.0f, kHubHeight, 0.0f}));
    MeshBuilder rims;
    for (const float z : {-kRimSpan, kRimSpan}) {
        std::vector<D3DXVECTOR3> ring;
        std::vector<D3DXVECTOR3> inner;
        for (int i = 0; i < 64; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / 64.0f;
            ring.push_back(OnWheel(a, kRadius, z));
            inner.push_back(OnWheel(a, kRadius * 0.72f, z));
        }
        rims.Tube(ring, 0.06f, 8, true);
        rims.Tube(inner, 0.035f, 6, true);
        for (int i = 0; i < kSpokes; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / kSpokes;
            rims.Tube(OnWheel(a, 0.3f, z * 0.7f), OnWheel(a, kRadius, z), 0.03f, 6);
        }
    }
    rims.Tube({0.0f, 0.0f, -kRimSpan * 0.8f}, {0.0f, 0.0f, kRimSpan * 0.8f}, 0.32f, 16);
    for (int i = 0; i < kCabins; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kCabins;
        rims.Tube(OnWheel(a, kRadius, -kRimSpan), OnWheel(a, kRadius, kRimSpan), 0.035f, 6);
    }
    AddMesh(wheel, rims, white, "Rims");

    // A turn of the wheel, and the opposite turn for each cabin about its hinge. The sound, if
    // any, plays as the turn starts.
    auto turn = [](vyr::CVYRNode& node, float sign, const char* sound) {
        for (int k = 0; k <= kTurnKeys; ++k) {
            vyr::CKeyFrame key = TurnKey(kTurnMs * k / kTurnKeys, kAxis,
                                         sign * 360.0f * static_cast<float>(k) / kTurnKeys);
            if (k == 0 && sound != nullptr) {
                vyr::SOUND_DESC chime;
                chime.FileName = sound;
                chime.Direction = 0;  // forward
                key.m_Sounds.push_back(chime);
            }
            node.SetKeyFrame(key);
        }
        node.m_AniPlayMode = static_cast<int32_t>(vyr::PlayMode::Once);
    };
    turn(wheel, 1.0f, chimeFile);

    MeshBuilder gondola;
    gondola.Lathe(kGondola, kGondolaSides);
    MeshBuilder windows;
    windows.Lathe(kWindows, kGondolaSides);
    MeshBuilder roof;
    roof.Lathe(kRoof, kGondolaSides);
    roof.Tube({0.0f, 0.0f, 0.0f}, {0.0f, -0.3f, 0.0f}, 0.03f, 6);
    for (int i = 0; i < kCabins; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kCabins;
        vyr::CVYRObj& cabin = *AddGroup(wheel, "Cabin " + std::to_string(i + 1));
        cabin.SetMatrix(Translation(OnWheel(a, kRadius, 0.0f)));
        AddMesh(cabin, gondola, kCabinColours[i], "Body");
        AddMesh(cabin, windows, glass, "Windows");
        AddMesh(cabin, roof, white, "Roof");
        turn(cabin, -1.0f, nullptr);
    }

    // A lawn round the base. The wheel and the stand cast their shadows on it and on the base
    // (each a caster of its own: a caster would shade its own ground); the wheel's follows it
    // round while it turns.
    MeshBuilder lawn;
    lawn.Box({-kLawn, -0.05f, -kLawn}, {kLawn, 0.0f, kLawn});
    vyr::CVYRShape* grass = AddMesh(scene, lawn, {0.30f, 0.45f, 0.22f, 0.05f, 8.0f}, "Lawn");
    if (grass != nullptr && platform != nullptr) {
        const ShadowLook look{0.5f, 256};
        if (CastShadow(scene, wheel, {grass, platform}, 0, 0.25f, look) && stand != nullptr) {
            stand->m_ShadowMeshLift = wheel.m_ShadowMeshLift;
            stand->m_ShadowIntensity = look.darkness;
            stand->EnableShadow(true, 0, false, 0, false);
        }
    }

    scene.SetAmbient({0.2f, 0.2f, 0.22f, 1.0f});
    AddSun(scene, {0.35f, -0.85f, -0.4f}, 0.85f, 0.3f, true);
    AddSun(scene, {-0.7f, -0.2f, -0.5f}, 0.35f, 0.0f);
    AddSun(scene, {0.0f, -0.3f, 1.0f}, 0.3f, 0.0f);
    return {{5.3f, 4.7f, 13.7f}, {0.0f, 4.0f, 0.0f}};
}

}  // namespace samples
