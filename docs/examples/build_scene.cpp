// Builds a small scene through the engine, saves it as a scene file and reads the file back.
// The README quotes the lines between the two marker comments; the test readme_example keeps
// the quote equal to them.
//
//   build_scene_example [SCENE_FILE]
//
// Without an argument the file goes to a temporary folder that is removed at the end. Needs no
// display: the engine's GL context lives on an offscreen OpenGL ES 2.0 surface.

#include <EGL/egl.h>
#include <stdlib.h>  // mkdtemp

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/egl/offscreen_egl.h"
#include "vyr/context/context.h"
#include "vyr/gl/vertex_format.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/node/enums.h"
#include "vyr/node/key_frame.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"

namespace fs = std::filesystem;

namespace {

// [build-scene]
bool BuildAndSave(const std::string& shaderFolder, const std::string& tempFolder,
                  const std::string& path) {
    // The scene context is the root of the scene; it needs a current GL ES 2 context.
    auto scene = std::make_unique<vyr::CVYR>();
    if (!scene->Init(shaderFolder, tempFolder)) return false;

    // A square of two triangles: per vertex a position, a normal and a texture coordinate.
    struct Vertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    const Vertex corners[] = {{-1, -1, 0, 0, 0, 1, 0, 1},
                              {1, -1, 0, 0, 0, 1, 1, 1},
                              {1, 1, 0, 0, 0, 1, 1, 0},
                              {-1, 1, 0, 0, 0, 1, 0, 0}};
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    auto square = std::make_unique<vyr::CVYRShape>(
        corners, 4, vyr::StoredFvf(vyr::VertexFormat::PositionNormalTex), indices, 6);
    square->SetName("square");
    vyr::D3DMATERIAL9 jade;
    jade.Diffuse = jade.Ambient = {0.2f, 0.6f, 0.4f, 1.0f};
    jade.Specular = {0.2f, 0.2f, 0.2f, 1.0f};
    square->SetMaterial(jade, true);

    // A tap on the square turns it once round its vertical axis in two seconds. A key every half
    // turn: two keys a whole turn apart hold the same pose and say nothing of the way between.
    vyr::CKeyFrame key;
    key.m_bRotate = true;
    key.m_RotAxis = {0.0f, 1.0f, 0.0f};
    for (int half = 0; half <= 2; ++half) {
        key.m_Time = half * 1000;                            // ms
        key.m_RotAngle = static_cast<float>(half) * 180.0f;  // degrees
        square->SetKeyFrame(key);
    }
    square->m_AniPlayMode = static_cast<int32_t>(vyr::PlayMode::Once);  // else it loops
    square->SetTrigger(true);

    // A parent owns a child from the moment AddChild accepts it.
    if (!scene->AddChild(square.get())) return false;
    static_cast<void>(square.release());

    // Sunlight from above and in front, lighting the whole scene.
    auto sun = std::make_unique<vyr::CVYRLight>(vyr::_VYRLIGHTTYPE::Directional,
                                                vyr::D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                                                vyr::D3DXVECTOR3(0.0f, -1.0f, -1.0f));
    if (!scene->AddChild(sun.get())) return false;
    scene->AddLight(sun.release());

    // The camera the viewer starts from: 5 units in front of the square, looking at it.
    vyr::D3DXMATRIX camera;
    vyr::D3DXMatrixTranslation(&camera, 0.0f, 0.0f, 5.0f);
    scene->SetCameraMat(camera, 0, 15.0f, 105.0f);

    // Without an icon the viewer's file list shows its picture of a file without one.
    return scene->SaveSceneGraphFile(path, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None);
}
// [/build-scene]

// Reads the file into a new scene as the viewer does and checks what BuildAndSave put there.
bool LoadsBack(const std::string& shaderFolder, const std::string& tempFolder,
               const std::string& path) {
    auto scene = std::make_unique<vyr::CVYR>();
    vyr::VYR_FILE_INFO info;
    if (!scene->Init(shaderFolder, tempFolder) || !scene->GetFileInfo(path, info, nullptr) ||
        !scene->LoadSceneGraphFile(path, false, nullptr, false, true)) {
        std::fprintf(stderr, "%s does not load\n", path.c_str());
        return false;
    }
    vyr::CVYRShape* square = nullptr;
    const vyr::CVYRLight* sun = nullptr;
    for (size_t n = 0; n < scene->GetChildListSize(); ++n) {
        vyr::CVYRNode* child = scene->GetChild(n);
        if (auto* shape = dynamic_cast<vyr::CVYRShape*>(child)) square = shape;
        if (auto* light = dynamic_cast<vyr::CVYRLight*>(child)) sun = light;
    }
    if (square == nullptr || square->GetName() != "square" || sun == nullptr) {
        std::fprintf(stderr, "%s lacks the square or the light\n", path.c_str());
        return false;
    }
    if (!square->IsTriggerSet(false) || !square->DoesKeyFrameExist(0) ||
        !square->DoesKeyFrameExist(1000) || !square->DoesKeyFrameExist(2000) ||
        square->m_AniPlayMode != static_cast<int32_t>(vyr::PlayMode::Once) ||
        scene->m_LightList.size() != 1 || scene->m_LightList.front().ID != sun->GetID()) {
        std::fprintf(stderr, "%s lost the square's animation or the scene's light\n", path.c_str());
        return false;
    }
    return true;
}

// The offscreen GL surface, current while it lives.
class Surface {
public:
    Surface() {
        if (!platform::OpenOffscreenDisplay(m_Display, m_Error)) return;
        platform::CreateOffscreenContext(m_Display, kSide, kSide, m_Surface, m_Context, m_Error);
    }
    ~Surface() { platform::DestroyOffscreenContext(m_Display, m_Surface, m_Context); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    bool Ok() const { return m_Context != EGL_NO_CONTEXT; }
    const std::string& Error() const { return m_Error; }

private:
    static constexpr int kSide = 64;  // pixels; nothing is drawn
    platform::OffscreenDisplay m_Display;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
    std::string m_Error;
};

// A folder of its own under the system's temporary folder, removed with its files at the end.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "build_scene-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_Path = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        if (!m_Path.empty()) fs::remove_all(m_Path, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [SCENE_FILE]\n", argv[0]);
        return 2;
    }
    const WorkFolder work;
    if (work.Path().empty()) {
        std::fprintf(stderr, "no temporary folder to work in\n");
        return 1;
    }
    const Surface surface;
    if (!surface.Ok()) {
        std::fprintf(stderr, "no GL surface: %s\n", surface.Error().c_str());
        return 1;
    }
    // The context takes the temporary folder as a prefix of its file names.
    const std::string temp = work.Path().string() + "/";
    const std::string path = argc == 2 ? argv[1] : (work.Path() / "square.vexm").string();
    if (!BuildAndSave(ORBEL_SHADER_DIR, temp, path)) {
        std::fprintf(stderr, "the scene could not be built and saved as %s\n", path.c_str());
        return 1;
    }
    if (!LoadsBack(ORBEL_SHADER_DIR, temp, path)) return 1;
    std::printf("wrote and read back %s\n", path.c_str());
    return 0;
}
