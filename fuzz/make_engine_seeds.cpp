// Writes the seeds that the engine itself makes, on an offscreen GL context:
// - scene: each kind of node with what it carries (material, texture, lights, key frames, a
//   trigger, height maps, shadows, transparency, billboards, a point cloud), each written twice,
//   with the first byte 0 (replacing load) and 1 (merged under a group);
// - key_frame_list: key-frame list files with every kind of key and a key sound;
// - icon: scene files with a JPEG and a BMP icon.
//
//     fuzz_engine_seeds <folder>      writes <folder>/<target>/<name>

#include <EGL/egl.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/egl/offscreen_egl.h"
#include "vyr/context/context.h"
#include "vyr/image/jpeg_encoder.h"
#include "vyr/io/writer.h"
#include "vyr/node/key_frame_file.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/points.h"
#include "vyr/types/shape.h"

namespace {

namespace fs = std::filesystem;
using vyr::CVYR;
using vyr::CVYRNode;

// A unit quad in the xy plane, facing +z, with normals and texture coordinates.
vyr::CVYRShape* NewQuad() {
    const float v[] = {
        0, 0, 0, 0, 0, 1, 0, 1,  //
        1, 0, 0, 0, 0, 1, 1, 1,  //
        1, 1, 0, 0, 0, 1, 1, 0,  //
        0, 1, 0, 0, 0, 1, 0, 0,  //
    };
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    return new vyr::CVYRShape(v, 4, vyr::StoredFvf(vyr::VertexFormat::PositionNormalTex),  // NOLINT
                              indices, 6);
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

bool WriteSceneSeeds(const fs::path& folder, const std::string& name,
                     const std::function<void(CVYR&)>& build) {
    std::vector<uint8_t> bytes;
    if (!SaveScene(build, "", vyr::_VYR_IMG_FILE_FORMAT::None, bytes)) return false;
    for (const uint8_t mode : {0, 1}) {
        std::vector<uint8_t> seed{mode};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        if (!WriteFile(folder / (name + (mode == 0 ? "_replace" : "_merge")), seed)) return false;
    }
    return true;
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
    const bool ok = WriteSceneSeeds(scenes, "empty", [](CVYR&) {}) &&
                    WriteSceneSeeds(scenes, "lit_animated_mesh", LitAnimatedMesh) &&
                    WriteSceneSeeds(scenes, "transparent_billboard", TransparentBillboard) &&
                    WriteSceneSeeds(scenes, "coloured_cloud", ColouredCloud) &&
                    WriteKeyFrameListSeeds(root / "key_frame_list") &&
                    WriteIconSeeds(root / "icon");
    platform::DestroyOffscreenContext(display, surface, gl);
    if (!ok) std::fprintf(stderr, "fuzz_engine_seeds: a seed could not be made\n");
    return ok ? 0 : 1;
}
