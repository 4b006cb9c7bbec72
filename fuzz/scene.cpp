// Reads the input as a scene file. Its first byte chooses the load: even replaces the scene, odd
// merges the file under a group of a small standing scene. A file that loads is drawn for two
// frames with the clock running, tapped at the view's centre, triggered and saved; the saved
// bytes must load again. Whatever the input did, the context must then load a good scene and
// draw it, so a refused file leaves the viewer usable.

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "platform/egl/offscreen_egl.h"
#include "vyr/context/context.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace {

constexpr int kViewSide = 64;

// The offscreen GL context, made once for the whole run.
class FuzzGl {
public:
    FuzzGl() {
        std::string error;
        if (!platform::OpenOffscreenDisplay(m_Display, error) ||
            !platform::CreateOffscreenContext(m_Display, kViewSide, kViewSide, m_Surface, m_Context,
                                              error)) {
            std::fprintf(stderr, "fuzz_scene: no GL context: %s\n", error.c_str());
            std::abort();
        }
    }
    ~FuzzGl() { platform::DestroyOffscreenContext(m_Display, m_Surface, m_Context); }
    FuzzGl(const FuzzGl&) = delete;
    FuzzGl& operator=(const FuzzGl&) = delete;

private:
    platform::OffscreenDisplay m_Display;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
};

std::string TempFolder() {
    static const std::string folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("orbel_fuzz_scene_" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

std::unique_ptr<vyr::CVYR> NewContext() {
    auto context = std::make_unique<vyr::CVYR>();
    FUZZ_CHECK(context->Init(ORBEL_SHADER_DIR "/", TempFolder()));
    vyr::D3DXMATRIX projection;
    vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 1.0f, 0.1f, 1000.0f);
    context->SetProjMat(projection, false);
    vyr::D3DXMATRIX camera;
    vyr::D3DXMatrixTranslation(&camera, 0.0f, 0.0f, 10.0f);
    context->SetCameraMat(camera, 0, 0.0f, 0.0f);
    return context;
}

bool Load(vyr::CVYR& context, std::span<const uint8_t> bytes, bool merge, vyr::CVYRNode* target) {
    vyr::io::Reader reader(bytes);
    vyr::VYR_FILE_INFO info;
    if (!context.GetFileInfo(reader, info, nullptr)) return false;
    vyr::io::Reader body(bytes);
    return context.LoadSceneGraphFile(body, merge, target, false, true);
}

void DrawFrames(vyr::CVYR& context, float& clock) {
    for (int frame = 0; frame < 2; ++frame) {
        clock += 0.25f;
        context.SetTimer(clock, 0.25f);
        glViewport(0, 0, kViewSide, kViewSide);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        context.RenderEx();
    }
}

void Tap(vyr::CVYR& context) {
    std::vector<vyr::CVYRNode*> hits;
    vyr::D3DXVECTOR3 point;
    if (context.Pick({kViewSide / 2, kViewSide / 2}, kViewSide, kViewSide, hits, point, false) &&
        !hits.empty()) {
        vyr::CVYRNode* trigger = hits.front()->FindFirstAncestorTriggerNode();
        if (trigger != nullptr) trigger->Trigger(true);
    }
}

std::vector<uint8_t> Save(vyr::CVYR& context) {
    std::vector<uint8_t> bytes;
    vyr::io::Writer writer(bytes);
    FUZZ_CHECK(context.SaveSceneGraphFile(writer, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None));
    return bytes;
}

// A good scene of the context's own making: a group with a mesh, loaded after every input.
const std::vector<uint8_t>& GoodScene() {
    static const std::vector<uint8_t> bytes = [] {
        const std::unique_ptr<vyr::CVYR> context = NewContext();
        auto* group = new vyr::CVYRObj("group");  // NOLINT: handed to the root
        FUZZ_CHECK(context->AddChild(group));
        const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const unsigned indices[] = {0, 1, 2};
        auto* mesh = new vyr::CVYRShape(vertices, 3, 2, indices, 3);  // NOLINT: handed on
        FUZZ_CHECK(group->AddChild(mesh));
        return Save(*context);
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzGl gl;
    if (size == 0) return 0;
    // Made before any input: a file may leave the program's node counter at its end, after which
    // no new node can be made until a scene replaces it.
    static_cast<void>(GoodScene());
    const bool merge = (data[0] & 1) != 0;
    const std::span<const uint8_t> file(data + 1, size - 1);

    const std::unique_ptr<vyr::CVYR> context = NewContext();
    vyr::CVYRNode* target = nullptr;
    if (merge) {
        FUZZ_CHECK(Load(*context, GoodScene(), false, nullptr));
        target = context->GetChild(0);
    }
    float clock = 0.0f;
    if (Load(*context, file, merge, target)) {
        DrawFrames(*context, clock);
        Tap(*context);
        DrawFrames(*context, clock);
        const std::vector<uint8_t> saved = Save(*context);
        const std::unique_ptr<vyr::CVYR> again = NewContext();
        FUZZ_CHECK(Load(*again, saved, false, nullptr));
        DrawFrames(*again, clock);
        context->MakeCurrent();
    }
    FUZZ_CHECK(Load(*context, GoodScene(), false, nullptr));
    DrawFrames(*context, clock);
    FUZZ_CHECK(glGetError() == GL_NO_ERROR);
    return 0;
}
