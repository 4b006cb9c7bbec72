// Builds the viewer's four sample scenes through the engine and writes them, each with an icon
// the engine rendered from the scene, into a folder (the viewer's Resources/):
//
//   make_samples OUTPUT_FOLDER [PREVIEW_FOLDER]
//
// With a preview folder it also writes PNGs of each scene as the viewer first shows it, at
// 1024 x 768 and in portrait at 720 x 1280. Needs no display: it draws on an offscreen GL ES 2
// surface.

#include <EGL/egl.h>
#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // chdir

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/egl/offscreen_egl.h"
#include "tools/make_samples/procedural.h"
#include "tools/make_samples/render.h"
#include "tools/make_samples/samples.h"
#include "vyr/context/context.h"

namespace fs = std::filesystem;

namespace {

// The largest a sample may be: the viewer copies it on first start.
constexpr std::uintmax_t kMaxSampleBytes = 1U << 20;
// Icons fill the file list's 200 x 156 cells; they are drawn four times larger and shrunk.
constexpr int kIconWidth = 256;
constexpr int kIconHeight = 200;
constexpr int kIconOversample = 4;
constexpr int kPreviewWidth = 1024;
constexpr int kPreviewHeight = 768;
constexpr int kPortraitWidth = 720;
constexpr int kPortraitHeight = 1280;
// The key sound's name as the scene file stores it: relative, naming no folder of the computer
// that made it.
constexpr const char* kChimeFile = "FerrisWheel_chime.wav";

enum class Sample { JadeBottle, Escalator, FerrisWheel, MingChair };

struct SampleFile {
    Sample sample;
    const char* name;  // as the viewer copies it on its first start
};

constexpr SampleFile kSamples[] = {
    {Sample::JadeBottle, "bottle_jade2.vexm"},
    {Sample::Escalator, "Escalator_Up.vexm"},
    {Sample::FerrisWheel, "FerrisWheel.vexm"},
    {Sample::MingChair, "MingChair.vexm"},
};

samples::CameraSpot Build(Sample sample, vyr::CVYR& scene) {
    switch (sample) {
        case Sample::JadeBottle: return samples::BuildJadeBottle(scene);
        case Sample::Escalator: return samples::BuildEscalator(scene);
        case Sample::FerrisWheel: return samples::BuildFerrisWheel(scene, kChimeFile);
        case Sample::MingChair: return samples::BuildMingChair(scene);
    }
    return {};
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// A folder of its own under the system's temporary folder, removed with its files at the end.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "make_samples-XXXXXX").string();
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

// The offscreen GL surface, current while it lives.
class Surface {
public:
    Surface(int width, int height) {
        if (!platform::OpenOffscreenDisplay(m_Display, m_Error)) return;
        platform::CreateOffscreenContext(m_Display, width, height, m_Surface, m_Context, m_Error);
    }
    ~Surface() { platform::DestroyOffscreenContext(m_Display, m_Surface, m_Context); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    bool Ok() const { return m_Context != EGL_NO_CONTEXT; }
    const std::string& Error() const { return m_Error; }

private:
    platform::OffscreenDisplay m_Display;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
    std::string m_Error;
};

// Writes the scene's previews, landscape and portrait.
bool WritePreviews(vyr::CVYR& scene, const SampleFile& file, const samples::CameraSpot& camera,
                   const fs::path& previews) {
    struct Shape {
        int width, height;
        const char* suffix;
    };
    for (const Shape& shape : {Shape{kPreviewWidth, kPreviewHeight, ""},
                               Shape{kPortraitWidth, kPortraitHeight, "_portrait"}}) {
        const samples::Picture preview =
            samples::RenderScene(scene, camera, shape.width, shape.height, 0.0f);
        const fs::path path =
            previews / (fs::path(file.name).stem().string() + shape.suffix + ".png");
        if (!samples::WritePng(preview, path.string())) {
            std::fprintf(stderr, "%s: the preview cannot be written\n", path.c_str());
            return false;
        }
        std::printf("preview %s\n", path.c_str());
    }
    return true;
}

// Builds, renders and saves one sample, then reads it back as the viewer will. False, with a
// message, on any failure.
bool MakeSample(const SampleFile& file, const fs::path& work, const fs::path& output,
                const fs::path& previews) {
    const std::string name = file.name;
    auto scene = std::make_unique<vyr::CVYR>();
    if (!scene->Init(ORBEL_SHADER_DIR, work.string() + "/")) {
        std::fprintf(stderr, "%s: the scene context cannot start\n", name.c_str());
        return false;
    }
    const samples::CameraSpot camera = Build(file.sample, *scene);

    const samples::Picture icon =
        samples::Shrink(samples::RenderScene(*scene, camera, kIconWidth * kIconOversample,
                                             kIconHeight * kIconOversample, 0.0f),
                        kIconOversample);
    const fs::path iconPath = work / (name + ".jpg");
    if (!samples::WriteJpeg(icon, iconPath.string())) {
        std::fprintf(stderr, "%s: the icon cannot be written\n", name.c_str());
        return false;
    }
    // The camera the viewer starts from.
    scene->SetCameraMat(samples::CameraMatrix(camera), 0, 15.0f, 105.0f);
    const fs::path target = output / name;
    if (!scene->SaveSceneGraphFile(target.string(), iconPath.string(), 0.0f,
                                   vyr::_VYR_IMG_FILE_FORMAT::Jpeg)) {
        std::fprintf(stderr, "%s: the scene cannot be saved\n", target.c_str());
        return false;
    }
    // Only now: frames move the animations on, and the file must be the same with previews or
    // without.
    if (!previews.empty() && !WritePreviews(*scene, file, camera, previews)) return false;
    scene.reset();

    std::error_code error;
    const std::uintmax_t size = fs::file_size(target, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", target.c_str(), error.message().c_str());
        return false;
    }
    if (size > kMaxSampleBytes) {
        std::fprintf(stderr, "%s: %ju bytes, more than a sample may have\n", target.c_str(), size);
        return false;
    }
    auto check = std::make_unique<vyr::CVYR>();
    vyr::VYR_FILE_INFO info;
    if (!check->Init(ORBEL_SHADER_DIR, work.string() + "/") ||
        !check->GetFileInfo(target.string(), info, nullptr) ||
        !check->LoadSceneGraphFile(target.string(), false, nullptr, false, true) ||
        check->GetChildListSize() == 0) {
        std::fprintf(stderr, "%s: the saved scene does not load back\n", target.c_str());
        return false;
    }
    std::printf("wrote %s (%ju bytes)\n", target.c_str(), size);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [PREVIEW_FOLDER]\n", argv[0]);
        return 2;
    }
    std::error_code error;
    const fs::path output = fs::absolute(argv[1], error);
    const fs::path previews = argc == 3 ? fs::absolute(argv[2], error) : fs::path();
    fs::create_directories(output, error);
    if (!previews.empty()) fs::create_directories(previews, error);

    const WorkFolder work;
    if (work.Path().empty() || chdir(work.Path().c_str()) != 0) {
        std::fprintf(stderr, "no temporary folder to work in\n");
        return 1;
    }
    if (!WriteFile(work.Path() / kChimeFile, samples::ChimeWav())) {
        std::fprintf(stderr, "the chime cannot be written\n");
        return 1;
    }
    // Large enough for the icon's oversampled frame and both previews.
    const Surface surface(
        std::max({kIconWidth * kIconOversample, kPreviewWidth, kPortraitWidth}),
        std::max({kIconHeight * kIconOversample, kPreviewHeight, kPortraitHeight}));
    if (!surface.Ok()) {
        std::fprintf(stderr, "no GL surface: %s\n", surface.Error().c_str());
        return 1;
    }
    for (const SampleFile& file : kSamples) {
        if (!MakeSample(file, work.Path(), output, previews)) return 1;
    }
    return 0;
}
