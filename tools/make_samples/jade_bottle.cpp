// A turned jade vase on a rosewood stand: a pear-shaped body, a slender neck and a flared lip.
// The stand rests on a lacquered plinth that mirrors the vase and takes its shadow.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/make_samples/procedural.h"
#include "tools/make_samples/samples.h"
#include "vyr/context/context.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace samples {
namespace {

using vyr::D3DXVECTOR2;

// A smooth curve through the points (Catmull-Rom), `steps` pieces between each two.
std::vector<D3DXVECTOR2> Smooth(const std::vector<D3DXVECTOR2>& points, int steps) {
    std::vector<D3DXVECTOR2> out;
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const D3DXVECTOR2& p0 = points[i == 0 ? 0 : i - 1];
        const D3DXVECTOR2& p1 = points[i];
        const D3DXVECTOR2& p2 = points[i + 1];
        const D3DXVECTOR2& p3 = points[std::min(i + 2, n - 1)];
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            auto blend = [t](float a, float b, float c, float d) {
                return 0.5f *
                       (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t * t +
                        (3.0f * b - a - 3.0f * c + d) * t * t * t);
            };
            out.emplace_back(blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y));
        }
    }
    out.push_back(points.back());
    return out;
}

// The profile moved outward along its normals (those Lathe gives it) by `distance`.
std::vector<D3DXVECTOR2> Outward(const std::vector<D3DXVECTOR2>& profile, float distance) {
    std::vector<D3DXVECTOR2> out;
    out.reserve(profile.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        const D3DXVECTOR2& before = profile[i == 0 ? 0 : i - 1];
        const D3DXVECTOR2& after = profile[std::min(i + 1, profile.size() - 1)];
        const float length = std::hypot(after.x - before.x, after.y - before.y);
        const float nr = length > 0.0f ? (after.y - before.y) / length : 0.0f;
        const float ny = length > 0.0f ? -(after.x - before.x) / length : 0.0f;
        // The axis stays on the axis.
        const float r = profile[i].x > 0.0f ? std::max(0.0f, profile[i].x + nr * distance) : 0.0f;
        out.emplace_back(r, profile[i].y + ny * distance);
    }
    return out;
}

// (radius, height) from the foot's centre up the outside, over the lip and down the inside of
// the neck to the inner floor. Units: the vase stands 2 high.
const std::vector<D3DXVECTOR2> kVaseProfile = {
    {0.00f, 0.00f}, {0.28f, 0.00f}, {0.33f, 0.01f}, {0.34f, 0.06f}, {0.32f, 0.10f}, {0.44f, 0.18f},
    {0.61f, 0.36f}, {0.70f, 0.56f}, {0.68f, 0.76f}, {0.56f, 0.96f}, {0.39f, 1.15f}, {0.25f, 1.35f},
    {0.19f, 1.52f}, {0.20f, 1.68f}, {0.26f, 1.82f}, {0.34f, 1.93f}, {0.36f, 1.97f}, {0.33f, 1.99f},
    {0.30f, 1.96f}, {0.22f, 1.80f}, {0.15f, 1.62f}, {0.00f, 1.56f},
};

// A low round stand with a moulded edge; the vase's foot rests on its top at 0.16.
const std::vector<D3DXVECTOR2> kStandProfile = {
    {0.00f, 0.00f}, {0.56f, 0.00f}, {0.62f, 0.02f}, {0.64f, 0.06f}, {0.60f, 0.09f},
    {0.52f, 0.11f}, {0.50f, 0.15f}, {0.46f, 0.16f}, {0.00f, 0.16f},
};
constexpr float kStandHeight = 0.16f;
constexpr float kPlinthRadius = 1.4f;
constexpr float kPlinthDepth = 0.12f;

}  // namespace

CameraSpot BuildJadeBottle(vyr::CVYR& scene) {
    vyr::CVYRObj& group = *AddGroup(scene, "JadeBottle");

    const std::vector<D3DXVECTOR2> profile = Smooth(kVaseProfile, 3);
    MeshBuilder vase(2.0f);
    vase.Lathe(profile, 48);
    const vyr::D3DXMATRIX onStand = Translation({0.0f, kStandHeight, 0.0f});
    // Deep green with a glow of its own, as if light passed into the stone, and a tight, bright
    // highlight for the polish.
    if (vyr::CVYRShape* stone =
            AddMesh(group, vase, {0.10f, 0.40f, 0.25f, 0.9f, 60.0f, 0.3f}, "Vase")) {
        stone->SetMatrix(onStand);
    }
    // Clouds in the stone: a thin, half-clear skin just outside it carries the texture.
    MeshBuilder skin(2.0f);
    skin.Lathe(Outward(profile, 0.004f), 48);
    if (vyr::CVYRShape* clouds =
            AddMesh(group, skin, {0.9f, 1.0f, 0.9f, 0.6f, 60.0f, 0.2f}, "Clouds")) {
        clouds->SetMatrix(onStand);
        const std::vector<uint8_t> jade = JadeTextureJpeg(256);
        clouds->SetTexture("bottle_jade.jpg", jade.data(), static_cast<unsigned>(jade.size()));
        clouds->m_bBlend = true;
        clouds->SetTransparencyFactor(0.55f);
        // Taps reach the stone beneath.
        clouds->EnablePick(false);
    }

    MeshBuilder stand;
    stand.Lathe(Smooth(kStandProfile, 3), 64);
    AddMesh(group, stand, {0.24f, 0.10f, 0.05f, 0.35f, 24.0f}, "Stand");

    // The plinth of dark lacquer the stand rests on: its polished top mirrors the vase and takes
    // its shadow, its edge is a plain band. It lies outside the vase's group, which it mirrors.
    MeshBuilder top;
    top.Lathe({{kPlinthRadius, 0.0f}, {0.0f, 0.0f}}, 64);
    if (vyr::CVYRShape* lacquer =
            AddMesh(scene, top, {0.14f, 0.135f, 0.13f, 0.8f, 80.0f}, "Plinth")) {
        MakeMirror(*lacquer, {&group}, 0.45f);
        CastShadow(scene, group, {lacquer}, 0, 0.1f, {0.6f, 128});
    }
    MeshBuilder edge;
    edge.Lathe({{kPlinthRadius - 0.02f, -kPlinthDepth},
                {kPlinthRadius, -kPlinthDepth + 0.02f},
                {kPlinthRadius, -0.01f},
                {kPlinthRadius - 0.01f, 0.0f}},
               64);
    AddMesh(scene, edge, {0.05f, 0.05f, 0.055f, 0.6f, 40.0f}, "Plinth edge");

    scene.SetAmbient({0.18f, 0.2f, 0.2f, 1.0f});
    AddSun(scene, {0.55f, -0.55f, -0.65f}, 0.95f, 0.25f, true);  // key, from the upper left front
    AddSun(scene, {-0.8f, -0.2f, -0.4f}, 0.35f, 0.0f);           // fill, from the right
    AddSun(scene, {0.0f, -0.35f, 1.0f}, 0.55f, 0.0f);            // rim, from behind
    return {{0.0f, 2.2f, 4.9f}, {0.0f, 1.0f, 0.0f}};
}

}  // namespace samples
