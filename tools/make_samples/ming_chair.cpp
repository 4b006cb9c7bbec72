// A Ming-style "official's hat" armchair in golden wood: round legs that rise into the back posts
// and arm posts, a top rail whose ends sweep up past the posts, an S-curved splat, arched aprons,
// a cane seat and a footrest. The grain is a texture the tool draws.

#include <cmath>
#include <vector>

#include "tools/make_samples/procedural.h"
#include "tools/make_samples/samples.h"
#include "vyr/context/context.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace samples {
namespace {

// Metres. x across, y up, z toward the sitter's front.
constexpr float kSeat = 0.50f;   // height of the seat's top
constexpr float kHalfX = 0.27f;  // legs from the middle, across
constexpr float kHalfZ = 0.21f;  // legs from the middle, front to back
constexpr float kLeg = 0.021f;   // radius of legs and posts
constexpr float kTextureUnit = 0.3f;
constexpr int kRound = 10;      // sides of round members
constexpr float kFloor = 1.0f;  // half the side of the square floor

// A smooth arched lower edge for an apron of that half length, from `bottom` at its ends up to
// `rise` higher in the middle.
std::vector<D3DXVECTOR3> Arch(float half, float bottom, float rise, float z, bool alongX) {
    std::vector<D3DXVECTOR3> points;
    for (int i = 0; i <= 12; ++i) {
        const float t = -1.0f + 2.0f * static_cast<float>(i) / 12.0f;
        const float y = bottom + rise * std::sqrt(1.0f - t * t * t * t);
        points.push_back(alongX ? D3DXVECTOR3(t * half, y, z) : D3DXVECTOR3(z, y, t * half));
    }
    return points;
}

std::vector<D3DXVECTOR3> Level(const std::vector<D3DXVECTOR3>& points, float y) {
    std::vector<D3DXVECTOR3> out = points;
    for (D3DXVECTOR3& p : out) p.y = y;
    return out;
}

// An apron board: its arched face toward `normal`, and its back.
void Apron(MeshBuilder& wood, float half, float z, bool alongX, const D3DXVECTOR3& normal) {
    const float thick = 0.008f;
    for (const float side : {1.0f, -1.0f}) {
        const float at = z + side * thick;
        const std::vector<D3DXVECTOR3> lower = Arch(half, kSeat - 0.12f, 0.05f, at, alongX);
        wood.Strip(lower, Level(lower, kSeat - 0.035f), normal * side);
    }
}

}  // namespace

CameraSpot BuildMingChair(vyr::CVYR& scene) {
    vyr::CVYRObj& chair = *AddGroup(scene, "MingChair");
    MeshBuilder wood(kTextureUnit);

    // Legs. The front ones rise through the seat to carry the arms; the back ones become the
    // back posts, leaning back a little above the seat.
    for (const float x : {-kHalfX, kHalfX}) {
        wood.Tube({x, 0.0f, kHalfZ}, {x, 0.71f, kHalfZ}, kLeg, kRound);
        wood.Tube({{x, 0.0f, -kHalfZ},
                   {x, kSeat, -kHalfZ},
                   {x, 0.80f, -kHalfZ - 0.025f},
                   {x, 1.06f, -kHalfZ - 0.05f}},
                  kLeg, kRound, false);
    }

    // The top rail: straight over the posts, its ends sweeping up and out like a hat's wings.
    wood.Tube({{-0.37f, 1.13f, -0.255f},
               {-0.33f, 1.09f, -0.26f},
               {-0.26f, 1.075f, -0.262f},
               {-0.12f, 1.085f, -0.268f},
               {0.0f, 1.09f, -0.27f},
               {0.12f, 1.085f, -0.268f},
               {0.26f, 1.075f, -0.262f},
               {0.33f, 1.09f, -0.26f},
               {0.37f, 1.13f, -0.255f}},
              0.024f, kRound, false);

    // The arms, bowed outward, from the front posts to the back posts, and the curved struts
    // between seat and arm.
    for (const float s : {-1.0f, 1.0f}) {
        const float x = s * kHalfX;
        wood.Tube({{x, 0.705f, kHalfZ + 0.04f},
                   {x * 1.05f, 0.715f, 0.10f},
                   {x * 1.06f, 0.73f, -0.05f},
                   {x, 0.755f, -kHalfZ - 0.03f}},
                  0.019f, kRound, false);
        wood.Tube({{x, kSeat, 0.02f}, {x * 1.03f, 0.60f, 0.045f}, {x * 1.055f, 0.72f, 0.03f}},
                  0.011f, 8, false);
    }

    // The splat: a board curving forward at the small of the back and back again at the top.
    wood.Sweep({{0.0f, kSeat, -0.215f},
                {0.0f, 0.60f, -0.24f},
                {0.0f, 0.72f, -0.262f},
                {0.0f, 0.86f, -0.272f},
                {0.0f, 0.97f, -0.268f},
                {0.0f, 1.075f, -0.27f}},
               RectSection(0.17f, 0.016f), {0.0f, 0.0f, 1.0f}, false, true);

    // The seat frame, with the cane panel set into it below.
    wood.Box({-kHalfX - 0.02f, kSeat - 0.04f, kHalfZ - 0.02f},
             {kHalfX + 0.02f, kSeat, kHalfZ + 0.025f});
    wood.Box({-kHalfX - 0.02f, kSeat - 0.04f, -kHalfZ - 0.025f},
             {kHalfX + 0.02f, kSeat, -kHalfZ + 0.02f});
    for (const float s : {-1.0f, 1.0f}) {
        const float x = s * kHalfX;
        wood.Box({x - 0.025f, kSeat - 0.04f, -kHalfZ}, {x + 0.025f, kSeat, kHalfZ});
    }
    Apron(wood, kHalfX - kLeg, kHalfZ + 0.005f, true, {0.0f, 0.0f, 1.0f});
    Apron(wood, kHalfX - kLeg, -kHalfZ - 0.005f, true, {0.0f, 0.0f, -1.0f});
    for (const float s : {-1.0f, 1.0f}) {
        Apron(wood, kHalfZ - kLeg, s * (kHalfX + 0.005f), false, {s, 0.0f, 0.0f});
    }

    // Stretchers at stepped heights, and the flat footrest in front.
    wood.Box({-kHalfX, 0.07f, kHalfZ - 0.02f}, {kHalfX, 0.095f, kHalfZ + 0.02f});
    for (const float x : {-kHalfX, kHalfX}) {
        wood.Tube({x, 0.14f, kHalfZ}, {x, 0.14f, -kHalfZ}, 0.012f, 8);
    }
    wood.Tube({-kHalfX, 0.19f, -kHalfZ}, {kHalfX, 0.19f, -kHalfZ}, 0.012f, 8);

    // The wood's colour is its texture; wax gives it a soft sheen.
    if (vyr::CVYRShape* shape =
            AddMesh(chair, wood, {1.0f, 1.0f, 1.0f, 0.35f, 25.0f, 0.1f}, "Wood")) {
        const std::vector<uint8_t> grain = WoodTextureJpeg(256);
        shape->SetTexture("MingChair_wood.jpg", grain.data(), static_cast<unsigned>(grain.size()));
    }

    MeshBuilder cane;
    cane.Box({-kHalfX + 0.02f, kSeat - 0.025f, -kHalfZ + 0.02f},
             {kHalfX - 0.02f, kSeat - 0.01f, kHalfZ - 0.02f});
    AddMesh(chair, cane, {0.42f, 0.30f, 0.16f, 0.15f, 10.0f}, "Seat");

    // A round rug beneath it, deep red with a golden border, on a floor of grey stone: the
    // ground it casts its shadow on. The profiles run inward, so their tops face up.
    MeshBuilder rug;
    rug.Lathe({{0.57f, 0.002f}, {0.0f, 0.002f}}, 48);
    vyr::CVYRShape* carpet = AddMesh(scene, rug, {0.30f, 0.06f, 0.06f, 0.05f, 5.0f}, "Rug");
    MeshBuilder border;
    border.Lathe({{0.62f, -0.012f}, {0.62f, 0.002f}, {0.57f, 0.002f}}, 48);
    vyr::CVYRShape* edge = AddMesh(scene, border, {0.50f, 0.36f, 0.14f, 0.1f, 10.0f}, "Rug border");
    MeshBuilder stone;
    stone.Box({-kFloor, -0.04f, -kFloor}, {kFloor, -0.012f, kFloor});
    vyr::CVYRShape* floor = AddMesh(scene, stone, {0.55f, 0.54f, 0.52f, 0.15f, 12.0f}, "Floor");
    if (carpet != nullptr && edge != nullptr && floor != nullptr) {
        CastShadow(scene, chair, {carpet, edge, floor}, 0, 0.02f, {0.5f, 256});
    }

    scene.SetAmbient({0.22f, 0.2f, 0.18f, 1.0f});
    AddSun(scene, {0.5f, -0.7f, -0.5f}, 0.9f, 0.3f, true);
    AddSun(scene, {-0.7f, -0.3f, -0.4f}, 0.35f, 0.0f);
    AddSun(scene, {0.0f, -0.3f, 1.0f}, 0.3f, 0.0f);
    return {{1.25f, 1.2f, 1.9f}, {0.0f, 0.6f, 0.0f}};
}

}  // namespace samples
