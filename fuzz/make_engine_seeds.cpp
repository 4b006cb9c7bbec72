// Writes the seeds that the engine itself makes, on an offscreen GL context:
// - scene: each kind of node with what it carries (material, texture, lights, key frames, key
//   sounds, a trigger, height maps with generated heights, shadows of every type, a lamp, a
//   switch, a smoke, a water, mirrors, a light map, an occluder, transparency, billboards, a
//   point cloud), each written twice, with the first byte 0 (replacing load) and 1 (merged under
//   a group); files of older versions, whose readers take other paths; and deep trees: groups
//   nested as deep as the loader takes them, mirrors made of groups;
// - key_frame_list: key-frame list files with every kind of key and a key sound;
// - icon: scene files with a JPEG and a BMP icon.
//
//     fuzz_engine_seeds <folder>      writes <folder>/<target>/<name>

#include <EGL/egl.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/egl/offscreen_egl.h"
#include "vyr/context/context.h"
#include "vyr/context/id_allocator.h"
#include "vyr/context/record_tags.h"
#include "vyr/context/scene_file_format.h"
#include "vyr/image/jpeg_encoder.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/node/key_frame_file.h"
#include "vyr/node/node_info.h"
#include "vyr/types/lamp.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/points.h"
#include "vyr/types/shape.h"
#include "vyr/types/smoke.h"
#include "vyr/types/switch.h"
#include "vyr/types/water.h"

namespace {

namespace fs = std::filesystem;
using vyr::CVYR;
using vyr::CVYRNode;

// Four vertices of format 274 (position, normal, texture coordinates) in the two triangles 0-1-2
// and 0-2-3.
vyr::CVYRShape* NewRectangle(const float (&vertices)[32]) {
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    return new vyr::CVYRShape(vertices, 4,  // NOLINT: handed to a parent
                              vyr::StoredFvf(vyr::VertexFormat::PositionNormalTex), indices, 6);
}

// A rectangle facing +z at depth z, x in [x0, x1] and y in [y0, y1].
vyr::CVYRShape* NewPane(float x0, float x1, float y0, float y1, float z) {
    const float v[] = {
        x0, y0, z, 0, 0, 1, 0, 1,  //
        x1, y0, z, 0, 0, 1, 1, 1,  //
        x1, y1, z, 0, 0, 1, 1, 0,  //
        x0, y1, z, 0, 0, 1, 0, 0,  //
    };
    return NewRectangle(v);
}

// A unit quad in the xy plane, facing +z.
vyr::CVYRShape* NewQuad() {
    return NewPane(0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
}

// A rectangle facing +y at height y, x in [x0, x1] and z in [z0, z1].
vyr::CVYRShape* NewFloor(float x0, float x1, float z0, float z1, float y) {
    const float v[] = {
        x0, y, z1, 0, 1, 0, 0, 1,  //
        x1, y, z1, 0, 1, 0, 1, 1,  //
        x1, y, z0, 0, 1, 0, 1, 0,  //
        x0, y, z0, 0, 1, 0, 0, 0,  //
    };
    return NewRectangle(v);
}

constexpr int kPictureSide = 8;

// A small checker board, RGB rows bottom up.
std::vector<uint8_t> CheckerRgb() {
    std::vector<uint8_t> rgb(kPictureSide * kPictureSide * 3);
    for (int i = 0; i < kPictureSide * kPictureSide; ++i) {
        const uint8_t value = ((i / kPictureSide + i % kPictureSide) % 2 != 0) ? 230 : 40;
        rgb[3 * i] = value;
        rgb[3 * i + 1] = 120;
        rgb[3 * i + 2] = 255 - value;
    }
    return rgb;
}

std::vector<uint8_t> CheckerJpeg() {
    const std::vector<uint8_t> rgb = CheckerRgb();
    std::vector<uint8_t> jpeg(4096);
    const int32_t size = vyr::save_jpeg(jpeg.data(), static_cast<int32_t>(jpeg.size()), rgb.data(),
                                        kPictureSide, kPictureSide);
    jpeg.resize(static_cast<size_t>(size));
    return jpeg;
}

template <class T>
void PutLE(std::vector<uint8_t>& out, T value) {
    for (size_t i = 0; i < sizeof value; ++i) {
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    }
}

// A 24-bit bottom-up BMP with the 40-byte header; rows of 8 pixels need no padding.
std::vector<uint8_t> CheckerBmp() {
    const std::vector<uint8_t> rgb = CheckerRgb();
    std::vector<uint8_t> bmp{'B', 'M'};
    PutLE<uint32_t>(bmp, static_cast<uint32_t>(54 + rgb.size()));
    PutLE<uint32_t>(bmp, 0);
    PutLE<uint32_t>(bmp, 54);
    PutLE<uint32_t>(bmp, 40);
    PutLE<int32_t>(bmp, kPictureSide);
    PutLE<int32_t>(bmp, kPictureSide);
    PutLE<uint16_t>(bmp, 1);
    PutLE<uint16_t>(bmp, 24);
    for (int i = 0; i < 6; ++i) PutLE<uint32_t>(bmp, 0);
    for (size_t i = 0; i < rgb.size(); i += 3)
        bmp.insert(bmp.end(), {rgb[i + 2], rgb[i + 1], rgb[i]});
    return bmp;
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void Add(CVYRNode& parent, CVYRNode* child) {
    if (!parent.AddChild(child)) {
        std::fprintf(stderr, "fuzz_engine_seeds: a node was refused\n");
        std::exit(1);
    }
}

void LitAnimatedMesh(CVYR& context) {
    auto* group = new vyr::CVYRObj("group");  // NOLINT: handed to the root
    Add(context, group);
    auto* light = new vyr::CVYRLight();  // NOLINT: handed to the group
    Add(*group, light);
    light->SetType(vyr::_VYRLIGHTTYPE::Spot);
    vyr::CVYRShape* mesh = NewQuad();
    Add(*group, mesh);
    mesh->AddLight(light);
    const std::vector<uint8_t> jpeg = CheckerJpeg();
    mesh->SetTexture("checker.jpg", jpeg.data(), static_cast<unsigned>(jpeg.size()));
    mesh->SetDiffuseColor(0xFF80C040, true);
    vyr::CKeyFrame first;
    first.m_Time = 0;
    first.m_bTranslate = true;
    vyr::CKeyFrame last = first;
    last.m_Time = 1000;
    last.m_Translation = {1.0f, 0.5f, 0.0f};
    last.m_bRotate = true;
    last.m_RotAngle = 90.0f;
    mesh->SetKeyFrame(first);
    mesh->SetKeyFrame(last);
    mesh->SetTrigger(true);
    context.HMap_AddNode(2, mesh);
    // The stored shadow fields: a height-map shadow of the group on height map 2.
    group->m_bShadow = true;
    group->m_ShadowType = 0;
    group->m_ShadowHMapID = 2;
}

void TransparentBillboard(CVYR& context) {
    vyr::CVYRShape* glass = NewQuad();
    Add(context, glass);
    glass->SetTransparencyFactor(0.5f);
    glass->EnableTwoSides(true);
    vyr::CVYRShape* board = NewQuad();
    Add(context, board);
    board->EnableBillboard(true, 0);
    auto* sun = new vyr::CVYRLight();  // NOLINT: handed to the root
    Add(context, sun);
    sun->SetType(vyr::_VYRLIGHTTYPE::Directional);
    context.AddLight(sun);
}

void ColouredCloud(CVYR& context) {
    struct Point {
        float x, y, z;
        uint32_t argb;
    };
    const Point points[] = {{0, 0, 0, 0xFFFF0000}, {1, 0, 0, 0xFF00FF00}, {0, 1, 0, 0xFF0000FF}};
    auto* cloud = new vyr::CVYRPoints();  // NOLINT: handed to the root
    Add(context, cloud);
    cloud->SetGeometry(points, 3, vyr::StoredFvf(vyr::VertexFormat::PositionColor));
}

// A lamp (its light, and a pervious shade that glows in its colour), a switch showing its second
// child, and a smoke.
void LampSwitchSmoke(CVYR& context) {
    auto* lamp = new vyr::CVYRLamp();  // NOLINT: handed to the root
    Add(context, lamp);
    auto* light = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Point, {0.0f, 1.0f, 1.0f});  // NOLINT
    Add(*lamp, light);
    lamp->m_pLightInfo = std::make_unique<vyr::NODE_INFO>(vyr::NODE_INFO{light->GetID(), -1});
    vyr::CVYRShape* shade = NewPane(-0.5f, 0.5f, 0.5f, 1.5f, 0.0f);
    shade->m_bPerviousToLight = true;
    shade->m_fLampEmissiveFactor = 0.5f;
    if (!lamp->SetShape(shade)) std::exit(1);
    shade->AddLight(light);
    lamp->SetLightColor(0xFFFFC080);
    lamp->TurnON();

    auto* choice = new vyr::CVYRSwitch();  // NOLINT: handed to the root
    Add(context, choice);
    Add(*choice, NewPane(-2.0f, -1.0f, -1.0f, 0.0f, 0.0f));
    Add(*choice, NewPane(-2.0f, -1.5f, -1.0f, -0.5f, 0.0f));
    choice->m_FrameIdx = 1;

    auto* smoke = new vyr::CVYRSmoke(1.0f, 0xFF80FF80U);  // NOLINT: handed to the root
    Add(context, smoke);
}

// A water below the view's centre that mirrors one pane and shows another through itself.
void Water(CVYR& context) {
    vyr::CVYRShape* above = NewPane(-1.0f, 1.0f, 0.0f, 1.0f, -3.0f);
    Add(context, above);
    vyr::CVYRShape* under = NewFloor(-1.0f, 1.0f, -4.0f, -2.0f, -2.0f);
    Add(context, under);
    const float v[] = {
        -3, -1, 2,  0, 1, 0,  //
        3,  -1, 2,  0, 1, 0,  //
        3,  -1, -6, 0, 1, 0,  //
        -3, -1, -6, 0, 1, 0,  //
    };
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    auto* water = new vyr::CVYRWater(  // NOLINT: handed to the root
        v, 4, vyr::StoredFvf(vyr::VertexFormat::PositionNormal), indices, 6);
    Add(context, water);
    water->AddAboveWaterObj(above);
    water->AddUnderWaterObj(under);
}

// A mesh mirror and a group mirror (two coplanar panes) behind the panes they show.
void Mirrors(CVYR& context) {
    vyr::CVYRShape* red = NewPane(0.5f, 1.5f, -0.5f, 0.5f, -2.0f);
    red->SetDiffuseColor(0xFFFF0000, true);
    red->EnableTwoSides(true);
    Add(context, red);
    vyr::CVYRShape* green = NewPane(-1.5f, -0.5f, -0.5f, 0.5f, -2.0f);
    green->SetDiffuseColor(0xFF00FF00, true);
    green->EnableTwoSides(true);
    Add(context, green);

    vyr::CVYRShape* mesh = NewPane(0.0f, 3.0f, -2.0f, 2.0f, -5.0f);
    Add(context, mesh);
    if (!mesh->EnableReflection(true) || mesh->AddReflectionObj(red) != 0) std::exit(1);
    mesh->SetReflectionFactor(0.5f);

    auto* group = new vyr::CVYRObj("mirror");  // NOLINT: handed to the root
    Add(context, group);
    Add(*group, NewPane(-3.0f, -1.5f, -2.0f, 2.0f, -5.0f));
    Add(*group, NewPane(-1.5f, 0.0f, -2.0f, 2.0f, -5.0f));
    if (!group->EnableReflection(true) || group->AddReflectionObj(green) != 0) std::exit(1);
}

// A ground in height map 0 with generated heights under casters of each shadow type, lit by a
// slanted directional light; type 2 falls on the caster's virtual plane.
void Shadows(CVYR& context) {
    vyr::CVYRShape* ground = NewFloor(-4.0f, 4.0f, -4.0f, 4.0f, -1.0f);
    Add(context, ground);
    if (!context.HMap_AddNode(0, ground) || !context.HMap_CreateDataByLength(0, 1.0f, 1.0f)) {
        std::exit(1);
    }
    auto* light = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Directional,  // NOLINT: handed to the root
                                     {0.0f, 10.0f, 0.0f}, {0.3f, -1.0f, 0.2f});
    Add(context, light);
    const float xs[] = {-3.0f, -1.0f, 1.0f, 3.0f};
    for (int type = 0; type < 4; ++type) {
        vyr::CVYRShape* caster = NewFloor(xs[type] - 0.5f, xs[type] + 0.5f, -0.5f, 0.5f, 0.5f);
        Add(context, caster);
        caster->AddLight(light);
        caster->m_VirtualShadowLightDir = {0.3f, -1.0f, 0.2f};
        caster->m_VirtualShadowPlane = {0.0f, 1.0f, 0.0f, 1.0f};
        caster->m_ShadowTexWidth = 16;
        caster->m_ShadowTexHeight = 16;
        if (!caster->EnableShadow(true, type, false, 0, false)) std::exit(1);
    }
}

// A light-mapped wall with its light, an occluder in front of a pane, and a triggered pane whose
// keys play sounds (a file that is not there, as a downloaded scene may name).
void LightMapOccluderSounds(CVYR& context) {
    vyr::CVYRShape* wall = NewPane(-2.0f, 2.0f, -2.0f, 2.0f, -4.0f);
    Add(context, wall);
    auto* light = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Spot,  // NOLINT: handed to the root
                                     {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, -1.0f});
    Add(context, light);
    wall->AddLight(light);
    wall->m_bLightMap = true;
    wall->m_LightMapWidth = 16;
    wall->m_LightMapHeight = 16;
    wall->m_LightMapOption = 2;

    vyr::CVYRShape* occluder = NewPane(-0.5f, 0.5f, -0.5f, 0.5f, -1.0f);
    Add(context, occluder);
    if (!occluder->EnableOccluder(true)) std::exit(1);
    Add(context, NewPane(-0.25f, 0.25f, -0.25f, 0.25f, -3.0f));

    vyr::CVYRShape* button = NewPane(-0.5f, 0.5f, -0.5f, 0.5f, 1.0f);
    Add(context, button);
    vyr::CKeyFrame first;
    first.m_bTranslate = true;
    vyr::SOUND_DESC sound;
    sound.FileName = "click.wav";
    first.m_Sounds.push_back(sound);
    vyr::CKeyFrame last = first;
    last.m_Time = 400;
    last.m_Translation = {0.0f, 0.0f, -0.5f};
    last.m_Sounds.front().FileName = "hum.wav";
    last.m_Sounds.front().bLoop = 1;
    last.m_Sounds.front().Direction = 2;
    button->SetKeyFrame(first);
    button->SetKeyFrame(last);
    button->SetTrigger(true);
}

// ---- Deep trees --------------------------------------------------------------------------------

// levels plain groups, each inside the one before, under parent; the deepest.
CVYRNode* AddGroupChain(CVYRNode& parent, int levels) {
    CVYRNode* at = &parent;
    for (int level = 0; level < levels; ++level) {
        auto* group = new CVYRNode();  // NOLINT: handed to the parent
        Add(*at, group);
        at = group;
    }
    return at;
}

// Groups 40 deep, with a pane at the bottom that a directional light reaches: far past the
// depth where a walk that grows by a factor each level stalls, at some 1 KB a level (the full
// 512 levels the loader takes would make a seed of half a megabyte).
void DeepGroups(CVYR& context) {
    auto* light = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Directional,  // NOLINT: handed to the root
                                     {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, -1.0f});
    Add(context, light);
    CVYRNode* bottom = AddGroupChain(context, 40);
    Add(*bottom, NewPane(-1.0f, 1.0f, -1.0f, 1.0f, -3.0f));
    bottom->AddLight(light);
}

// Mirrors made of groups: one whose two flat halves lie 16 groups down, lit by a directional
// light, and inside its list a second one made of 8 nested groups, each with a pane.
void GroupMirrors(CVYR& context) {
    vyr::CVYRShape* red = NewPane(0.5f, 1.5f, -0.5f, 0.5f, -2.0f);
    red->SetDiffuseColor(0xFFFF0000, true);
    Add(context, red);
    auto* light = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Directional,  // NOLINT: handed to the root
                                     {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, -1.0f});
    Add(context, light);

    auto* deep = new vyr::CVYRObj("deep mirror");  // NOLINT: handed to the root
    Add(context, deep);
    Add(*AddGroupChain(*deep, 16), NewPane(-3.0f, -1.5f, -2.0f, 2.0f, -5.0f));
    Add(*AddGroupChain(*deep, 16), NewPane(-1.5f, 0.0f, -2.0f, 2.0f, -5.0f));
    deep->AddLight(light);

    auto* nested = new vyr::CVYRObj("nested mirror");  // NOLINT: handed to the root
    Add(context, nested);
    CVYRNode* at = nested;
    for (int level = 0; level < 8; ++level) {
        const auto x = static_cast<float>(level) * 0.5f;
        Add(*at, NewPane(x, x + 0.5f, 1.0f, 2.0f, -6.0f));
        at = AddGroupChain(*at, 1);
    }
    Add(*at, NewPane(4.0f, 4.5f, 1.0f, 2.0f, -6.0f));
    if (!deep->EnableReflection(true) || deep->AddReflectionObj(red) != 0 ||
        deep->AddReflectionObj(nested) != 0 || !nested->EnableReflection(true) ||
        nested->AddReflectionObj(red) != 0) {
        std::exit(1);
    }
}

fs::path TempFolder() {
    fs::path temp = fs::temp_directory_path() / "orbel_engine_seeds/";
    fs::create_directories(temp);
    return temp;
}

// The scene that build makes, saved with the icon at iconPath (none when empty).
bool SaveScene(const std::function<void(CVYR&)>& build, const std::string& iconPath,
               vyr::_VYR_IMG_FILE_FORMAT iconFormat, std::vector<uint8_t>& bytes) {
    CVYR context;
    if (!context.Init(ORBEL_SHADER_DIR "/", TempFolder().string())) return false;
    build(context);
    vyr::io::Writer writer(bytes);
    return context.SaveSceneGraphFile(writer, iconPath, 0.0f, iconFormat) && writer.Ok();
}

// Whether bytes load as a replacing scene on a fresh context; a seed that doesn't only shows
// the readers its first records.
bool Loads(const std::vector<uint8_t>& bytes) {
    CVYR context;
    if (!context.Init(ORBEL_SHADER_DIR "/", TempFolder().string())) return false;
    vyr::io::Reader head(bytes);
    vyr::VYR_FILE_INFO info;
    if (!context.GetFileInfo(head, info, nullptr)) return false;
    vyr::io::Reader body(bytes);
    return context.LoadSceneGraphFile(body, false, nullptr, false, true);
}

// The scene saved with the version word of an older file; the writer's records are the
// current ones, which the older readers take where the gates allow.
bool WriteOldVersionSeed(const fs::path& folder, const std::string& name,
                         const std::function<void(CVYR&)>& build, uint32_t version) {
    std::vector<uint8_t> bytes;
    if (!SaveScene(build, "", vyr::_VYR_IMG_FILE_FORMAT::None, bytes)) return false;
    std::memcpy(bytes.data() + offsetof(vyr::VYR_FILE_HEADER, dwVersion), &version, sizeof version);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_v%08X", version);
    std::printf("%s%s: %s\n", name.c_str(), suffix, Loads(bytes) ? "loads" : "refused");
    std::vector<uint8_t> seed{0};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    return WriteFile(folder / (name + suffix), seed);
}

bool WriteSceneSeeds(const fs::path& folder, const std::string& name,
                     const std::function<void(CVYR&)>& build) {
    std::vector<uint8_t> bytes;
    if (!SaveScene(build, "", vyr::_VYR_IMG_FILE_FORMAT::None, bytes)) return false;
    std::printf("%s: %zu bytes, %s\n", name.c_str(), bytes.size(),
                Loads(bytes) ? "loads" : "refused");
    for (const uint8_t mode : {0, 1}) {
        std::vector<uint8_t> seed{mode};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        if (!WriteFile(folder / (name + (mode == 0 ? "_replace" : "_merge")), seed)) return false;
    }
    return true;
}

// Each version gate of the readers, just at its old side: the geometry pool's shadow flag, the
// light type, one height map, untransformed texture slots, fixed pools, a bound from the node.
bool WriteOldSeeds(const fs::path& folder) {
    for (const uint32_t version :
         {vyr::kVersionOfFixedPools, vyr::kVersionOfOneHMap, vyr::kVersionWithoutShadowFlag}) {
        if (!WriteOldVersionSeed(folder, "shadows", Shadows, version)) return false;
    }
    for (const uint32_t version : {0x0009001Du, 0x0009000Eu, 0x00090006u}) {
        if (!WriteOldVersionSeed(folder, "lit_animated_mesh", LitAnimatedMesh, version)) {
            return false;
        }
    }
    return true;
}

// Scenes whose stored counters (the node counter, the next geometry and texture IDs) stand at
// the end of their range or below 0, so that the first unit the frame makes (a light map's
// quad) is refused. The node counter is the program's: it is given back after each file.
bool WriteCounterSeed(const fs::path& folder, const std::string& name, uint32_t nodes,
                      int32_t geometry, int32_t textures) {
    const uint32_t counter = CVYRNode::m_IDCount;
    std::vector<uint8_t> bytes;
    const bool saved = SaveScene(
        [&](CVYR& context) {
            LightMapOccluderSounds(context);
            context.m_NextGeomID = geometry;
            context.m_NextTexID = textures;
            CVYRNode::m_IDCount = nodes;
        },
        "", vyr::_VYR_IMG_FILE_FORMAT::None, bytes);
    CVYRNode::m_IDCount = counter;
    if (!saved) return false;
    const bool loads = Loads(bytes);
    CVYRNode::m_IDCount = counter;
    std::printf("%s: %zu bytes, %s\n", name.c_str(), bytes.size(), loads ? "loads" : "refused");
    for (const uint8_t mode : {0, 1}) {
        std::vector<uint8_t> seed{mode};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        if (!WriteFile(folder / (name + (mode == 0 ? "_replace" : "_merge")), seed)) return false;
    }
    return true;
}

bool WriteCounterSeeds(const fs::path& folder) {
    return WriteCounterSeed(folder, "counters_at_limit", vyr::kIDLimit, vyr::kIDLimit,
                            vyr::kIDLimit) &&
           WriteCounterSeed(folder, "counters_past_limit", 0xFFFFFFFFu, -1, -7);
}

bool WriteIconSeeds(const fs::path& folder) {
    const fs::path jpeg = TempFolder() / "icon.jpg";
    const fs::path bmp = TempFolder() / "icon.bmp";
    std::vector<uint8_t> withJpeg;
    std::vector<uint8_t> withBmp;
    return WriteFile(jpeg, CheckerJpeg()) && WriteFile(bmp, CheckerBmp()) &&
           SaveScene(ColouredCloud, jpeg.string(), vyr::_VYR_IMG_FILE_FORMAT::Jpeg, withJpeg) &&
           SaveScene(ColouredCloud, bmp.string(), vyr::_VYR_IMG_FILE_FORMAT::Bmp, withBmp) &&
           WriteFile(folder / "jpeg_icon", withJpeg) && WriteFile(folder / "bmp_icon", withBmp);
}

bool WriteKeyFrameListSeeds(const fs::path& folder) {
    vyr::KeyFrameList keys;
    vyr::CKeyFrame start;
    start.m_bTranslate = true;
    start.m_bTransparency = true;
    keys.Insert(start);
    vyr::CKeyFrame turn;
    turn.m_Time = 500;
    turn.m_bRotate = true;
    turn.m_RotAxis = {0.0f, 0.0f, 2.0f};
    turn.m_RotAngle = 180.0f;
    turn.m_bScale = true;
    turn.m_Scale = {2.0f, 1.0f, 0.5f};
    vyr::SOUND_DESC sound;
    sound.FileName = "bell.wav";
    sound.bLoop = 1;
    turn.m_Sounds.push_back(sound);
    keys.Insert(turn);
    vyr::CKeyFrame end = start;
    end.m_Time = 2000;
    end.m_Translation = {3.0f, -1.0f, 0.5f};
    end.m_Transparency = 0.25f;
    keys.Insert(end);
    vyr::KeyFrameList single;
    single.Insert(turn);
    return vyr::SaveKeyFrameListFile((folder / "three_keys").string(), keys) &&
           vyr::SaveKeyFrameListFile((folder / "one_key").string(), single);
}

// Deep trees, each written twice like the other scene seeds.
bool WriteDeepTreeSeeds(const fs::path& folder) {
    return WriteSceneSeeds(folder, "deep_groups", DeepGroups) &&
           WriteSceneSeeds(folder, "group_mirrors", GroupMirrors);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_engine_seeds <folder>\n");
        return 2;
    }
    platform::OffscreenDisplay display;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext gl = EGL_NO_CONTEXT;
    std::string error;
    if (!platform::OpenOffscreenDisplay(display, error) ||
        !platform::CreateOffscreenContext(display, 16, 16, surface, gl, error)) {
        std::fprintf(stderr, "fuzz_engine_seeds: no GL context: %s\n", error.c_str());
        return 1;
    }
    const fs::path root(argv[1]);
    for (const char* target : {"scene", "key_frame_list", "icon"}) {
        fs::create_directories(root / target);
    }
    const fs::path scenes = root / "scene";
    const bool ok =
        WriteSceneSeeds(scenes, "empty", [](CVYR&) {}) &&
        WriteSceneSeeds(scenes, "lit_animated_mesh", LitAnimatedMesh) &&
        WriteSceneSeeds(scenes, "transparent_billboard", TransparentBillboard) &&
        WriteSceneSeeds(scenes, "coloured_cloud", ColouredCloud) &&
        WriteSceneSeeds(scenes, "lamp_switch_smoke", LampSwitchSmoke) &&
        WriteSceneSeeds(scenes, "water", Water) && WriteSceneSeeds(scenes, "mirrors", Mirrors) &&
        WriteSceneSeeds(scenes, "shadows", Shadows) &&
        WriteSceneSeeds(scenes, "light_map_occluder_sounds", LightMapOccluderSounds) &&
        WriteOldSeeds(scenes) && WriteCounterSeeds(scenes) &&
        WriteKeyFrameListSeeds(root / "key_frame_list") && WriteIconSeeds(root / "icon") &&
        // Last, so that the node IDs stored in the seeds above stay as they were.
        WriteDeepTreeSeeds(scenes);
    platform::DestroyOffscreenContext(display, surface, gl);
    if (!ok) std::fprintf(stderr, "fuzz_engine_seeds: a seed could not be made\n");
    return ok ? 0 : 1;
}
