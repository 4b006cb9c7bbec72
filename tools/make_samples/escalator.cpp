// An up escalator between two floors: its steps run round their loop for good (a looping
// key-frame animation per step), flat at the landings and as stairs on the incline.

#include <algorithm>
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

// Metres. The steps' path is laid out in whole step pitches, so the keys, which fall a pitch
// apart, meet every bend of the visible run exactly and the steps never dip between keys.
constexpr float kPitch = 0.4f;       // step depth and spacing along the path
constexpr float kRise = 2.4f;        // between the floors
constexpr float kSlope = 30.0f;      // degrees
constexpr float kFlat = 2 * kPitch;  // level run at each landing
constexpr float kStepWidth = 0.96f;
constexpr float kHalfWidth = 0.5f;    // of the channel between the skirts
constexpr int kTurnPieces = 4;        // per turn-around at the ends, out of sight
constexpr int32_t kMsPerPitch = 800;  // 0.5 m/s

const float kRun = kRise / std::tan(kSlope * std::numbers::pi_v<float> / 180.0f);
const float kTop = kFlat + kRun;  // where the upper landing's level run ends

// Height of the treads' upper run at x: the lower landing from x = -kFlat, the incline from 0.
float RunHeight(float x) {
    return std::clamp(x, 0.0f, kRun) * kRise / kRun;
}

// The closed path of a step's tread centre (in the x-y plane), one point per pitch: along the
// upper run, round the top end, back along the return run beneath it, round the bottom end.
std::vector<D3DXVECTOR3> StepPath() {
    const float slopeLength = std::hypot(kRun, kRise);
    const int slopeSteps = static_cast<int>(std::lround(slopeLength / kPitch));
    const int flatSteps = static_cast<int>(std::lround(kFlat / kPitch));
    std::vector<D3DXVECTOR3> run;
    run.reserve(2 * static_cast<size_t>(flatSteps) + static_cast<size_t>(slopeSteps) + 1);
    for (int i = 0; i < flatSteps; ++i) run.emplace_back(-kFlat + kPitch * i, 0.0f, 0.0f);
    for (int i = 0; i < slopeSteps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(slopeSteps);
        run.emplace_back(kRun * t, kRise * t, 0.0f);
    }
    for (int i = 0; i <= flatSteps; ++i) run.emplace_back(kRun + kPitch * i, kRise, 0.0f);
    // The turn-arounds are half circles whose length is a whole number of pitches.
    const float radius = kTurnPieces * kPitch / std::numbers::pi_v<float> / 2.0f;
    std::vector<D3DXVECTOR3> path = run;
    const D3DXVECTOR3 down(0.0f, -2.0f * radius, 0.0f);
    auto turn = [&](const D3DXVECTOR3& from, float side) {
        for (int i = 1; i < kTurnPieces; ++i) {
            const float a = std::numbers::pi_v<float> * static_cast<float>(i) / kTurnPieces;
            path.emplace_back(from.x + side * radius * std::sin(a),
                              from.y - radius + radius * std::cos(a), 0.0f);
        }
    };
    turn(run.back(), 1.0f);
    for (size_t i = run.size(); i-- > 0;) path.push_back(run[i] + down);
    turn(run.front() + down, -1.0f);
    // The bottom turn runs upward: its points came out top first.
    std::reverse(path.end() - (kTurnPieces - 1), path.end());
    return path;
}

// A step: a wedge whose tread is level with its origin and whose riser faces down the slope,
// as deep as one pitch and as high as the stair it makes on the incline.
MeshBuilder StepBody() {
    MeshBuilder mesh;
    const float half = kPitch / 2.0f;
    const float riser = kPitch * std::sin(kSlope * std::numbers::pi_v<float> / 180.0f) + 0.01f;
    const float z = kStepWidth / 2.0f;
    const D3DXVECTOR3 frontTop(-half, 0.0f, 0.0f);
    const D3DXVECTOR3 backTop(half, 0.0f, 0.0f);
    const D3DXVECTOR3 frontFoot(-half, -riser, 0.0f);
    auto flat = [&mesh](const std::vector<D3DXVECTOR3>& corners, const D3DXVECTOR3& normal) {
        std::vector<unsigned> ids;
        ids.reserve(corners.size());
        for (const D3DXVECTOR3& corner : corners) ids.push_back(mesh.AddVertex({corner, normal}));
        mesh.AddTriangle(ids[0], ids[1], ids[2]);
        if (ids.size() == 4) mesh.AddTriangle(ids[0], ids[2], ids[3]);
    };
    const D3DXVECTOR3 side(0.0f, 0.0f, z);
    flat({frontTop - side, backTop - side, backTop + side, frontTop + side}, {0, 1, 0});
    flat({frontTop - side, frontTop + side, frontFoot + side, frontFoot - side}, {-1, 0, 0});
    const D3DXVECTOR3 under(-riser, -kPitch, 0.0f);
    flat({frontFoot - side, frontFoot + side, backTop + side, backTop - side},
         under * (1.0f / kPitch));
    flat({frontTop + side, backTop + side, frontFoot + side}, {0, 0, 1});
    flat({frontTop - side, backTop - side, frontFoot - side}, {0, 0, -1});
    return mesh;
}

// The yellow line along the tread's nose and down both sides.
MeshBuilder StepEdge() {
    MeshBuilder mesh;
    const float half = kPitch / 2.0f;
    const float z = kStepWidth / 2.0f;
    mesh.Box({-half - 0.002f, -0.01f, -z - 0.002f}, {-half + 0.05f, 0.004f, z + 0.002f});
    mesh.Box({-half, -0.01f, -z - 0.002f}, {half, 0.004f, -z + 0.04f});
    mesh.Box({-half, -0.01f, z - 0.04f}, {half, 0.004f, z + 0.002f});
    return mesh;
}

// Points along the upper run at height `lift` above the treads, from x0 to x1.
std::vector<D3DXVECTOR3> AlongRun(float x0, float x1, float lift, float z) {
    std::vector<D3DXVECTOR3> points;
    for (const float x : {x0, 0.0f, kRun, x1}) points.emplace_back(x, RunHeight(x) + lift, z);
    return points;
}

// The handrail along the balustrade's top, turning down round a half circle at each end.
std::vector<D3DXVECTOR3> Handrail(float x0, float x1, float z) {
    constexpr float kLift = 1.0f;  // above the treads
    constexpr float kBend = 0.4f;  // radius of the ends
    constexpr int kPieces = 8;
    std::vector<D3DXVECTOR3> points;
    auto end = [&](float x, float side, bool reversed) {
        std::vector<D3DXVECTOR3> arc;
        for (int i = 0; i <= kPieces; ++i) {
            const float a = std::numbers::pi_v<float> * static_cast<float>(i) / kPieces;
            arc.emplace_back(x + side * kBend * std::sin(a),
                             RunHeight(x) + kLift - kBend + kBend * std::cos(a), z);
        }
        if (reversed) std::reverse(arc.begin(), arc.end());
        points.insert(points.end(), arc.begin(), arc.end());
    };
    end(x0, -1.0f, true);
    points.emplace_back(0.0f, kLift, z);
    points.emplace_back(kRun, kRise + kLift, z);
    end(x1, 1.0f, false);
    return points;
}

}  // namespace

CameraSpot BuildEscalator(vyr::CVYR& scene) {
    vyr::CVYRObj& group = *AddGroup(scene, "Escalator");
    const Finish steel{0.62f, 0.64f, 0.66f, 0.6f, 30.0f};
    const Finish stepGrey{0.30f, 0.31f, 0.33f, 0.3f, 20.0f};
    const Finish yellow{0.95f, 0.75f, 0.10f, 0.2f, 10.0f};
    const Finish rubber{0.06f, 0.06f, 0.07f, 0.4f, 30.0f};
    const Finish cladding{0.78f, 0.72f, 0.62f, 0.5f, 25.0f};
    const Finish floor{0.56f, 0.55f, 0.52f, 0.1f, 10.0f};
    const Finish glass{0.65f, 0.85f, 0.90f, 0.9f, 60.0f};

    // Steps. Each plays the same loop of keys, a pitch apart, started as far along as it stands.
    const std::vector<D3DXVECTOR3> path = StepPath();
    const int count = static_cast<int>(path.size());
    const MeshBuilder body = StepBody();
    const MeshBuilder edge = StepEdge();
    vyr::CVYRObj& steps = *AddGroup(group, "Steps");
    for (int i = 0; i < count; ++i) {
        vyr::CVYRObj& step = *AddGroup(steps, "Step " + std::to_string(i + 1));
        AddMesh(step, body, stepGrey, "Tread");
        AddMesh(step, edge, yellow, "Edge");
        auto at = [&](int k) { return path[static_cast<size_t>((i + k) % count)]; };
        for (int k = 0; k <= count; ++k) {
            // Between keys a step moves straight at an even speed, so a key in the middle of a
            // straight stretch adds nothing: only the ends of the loop and the bends are kept.
            const D3DXVECTOR3 bend = (at(k) - at(k - 1 + count)) - (at(k + 1) - at(k));
            if (k > 0 && k < count && std::fabs(bend.x) + std::fabs(bend.y) < 1e-4f) continue;
            step.SetKeyFrame(MoveKey(k * kMsPerPitch, at(k)));
        }
        step.m_AniPlayMode = static_cast<int32_t>(vyr::PlayMode::Loop);
        step.PlayAnimation(false, vyr::_VYR_ANIMATION_START_POS::FirstKey);
    }

    // The truss: the skirts beside the steps, the decks on top of them and the cladding outside.
    const float start = -kFlat - 0.6f;
    const float end = kTop + 0.6f;
    MeshBuilder skirts;
    MeshBuilder decks;
    MeshBuilder sides;
    for (const float s : {-1.0f, 1.0f}) {
        const float inner = s * kHalfWidth;
        const float outer = s * (kHalfWidth + 0.14f);
        skirts.Strip(AlongRun(start, end, -0.35f, inner), AlongRun(start, end, 0.12f, inner),
                     {0.0f, 0.0f, -s});
        decks.Sweep(AlongRun(start, end, 0.15f, s * (kHalfWidth + 0.07f)),
                    RectSection(0.16f, 0.06f), {0.0f, 1.0f, 0.0f}, false, true);
        sides.Strip(AlongRun(start, end, -1.2f, outer), AlongRun(start, end, 0.12f, outer),
                    {0.0f, 0.0f, s});
    }
    sides.Strip(AlongRun(start, end, -1.2f, -kHalfWidth - 0.14f),
                AlongRun(start, end, -1.2f, kHalfWidth + 0.14f), {0.0f, -1.0f, 0.0f});
    AddMesh(group, skirts, steel, "Skirts");
    AddMesh(group, sides, cladding, "Cladding");

    // Above the decks, the balustrades of glass and the handrails along their tops: the parts
    // that cast a shadow on the lower floor. The truss and the steps' return run go down below
    // the floor, and a caster is flattened onto its ground along the light from wherever it
    // lies, so from under the floor their shadow would fall on the side the light comes from.
    vyr::CVYRObj& balustrades = *AddGroup(group, "Balustrades");
    AddMesh(balustrades, decks, steel, "Decks");
    MeshBuilder panes;
    MeshBuilder rails;
    for (const float s : {-1.0f, 1.0f}) {
        const float z = s * (kHalfWidth + 0.07f);
        panes.Strip(AlongRun(start + 0.3f, end - 0.3f, 0.18f, z),
                    AlongRun(start + 0.3f, end - 0.3f, 0.95f, z), {0.0f, 0.0f, s});
        rails.Tube(Handrail(start + 0.5f, end - 0.5f, z), 0.045f, 12, false);
    }
    if (vyr::CVYRShape* shape = AddMesh(balustrades, panes, glass, "Balustrade")) {
        shape->m_bBlend = true;
        shape->SetTransparencyFactor(0.75f);
        shape->EnableTwoSides(true);
    }
    AddMesh(balustrades, rails, rubber, "Handrails");

    // The floors: the lower one around the step channel, and the upper level as a block. They
    // stand apart from the escalator. The shadow falls on the lower floor alone: it is laid on
    // one level, that of the ground under the caster's middle.
    MeshBuilder floors;
    const float wide = 2.2f;
    floors.Box({-kFlat - 2.5f, -0.1f, -wide}, {-kFlat, 0.02f, wide});
    floors.Box({-kFlat, -0.1f, -wide}, {kTop, 0.02f, -kHalfWidth - 0.14f});
    floors.Box({-kFlat, -0.1f, kHalfWidth + 0.14f}, {kTop, 0.02f, wide});
    // Beneath the incline, where the truss has gone below the floor.
    floors.Box({0.5f, -0.1f, -kHalfWidth - 0.14f}, {kTop, 0.02f, kHalfWidth + 0.14f});
    if (vyr::CVYRShape* ground = AddMesh(scene, floors, floor, "Floors")) {
        CastShadow(scene, balustrades, {ground}, 0, 0.1f, {0.45f, 256});
    }
    MeshBuilder upper;
    upper.Box({kTop, -0.1f, -wide}, {kTop + 2.5f, kRise + 0.02f, wide});
    AddMesh(scene, upper, floor, "Upper floor");
    // Comb plates where the steps slip under the landings.
    MeshBuilder combs;
    combs.Box({-kFlat - 0.5f, 0.0f, -kHalfWidth}, {-kFlat + 0.02f, 0.035f, kHalfWidth});
    combs.Box({kTop - 0.02f, kRise, -kHalfWidth}, {kTop + 0.5f, kRise + 0.035f, kHalfWidth});
    AddMesh(group, combs, steel, "Comb plates");

    scene.SetAmbient({0.2f, 0.2f, 0.22f, 1.0f});
    AddSun(scene, {0.3f, -0.8f, 0.5f}, 0.85f, 0.3f, true);
    AddSun(scene, {-0.6f, -0.3f, -0.7f}, 0.35f, 0.0f);
    return {{-8.6f, 5.2f, 6.4f}, {2.0f, 1.0f, 0.2f}};
}

}  // namespace samples
