// The viewer on a desktop: the host's window stands in for the phone.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Classes/app_delegate.h"
#include "Classes/camera_capture.h"
#include "platform/desktop/desktop_host.h"
#include "platform/services/assets.h"
#include "platform/services/log.h"

namespace {

// The packaged files of the host, and beside them the program's own folder, where the build
// puts the expanded shaders ("Shaders/NormalVtx.vsh").
class ProgramAssets : public platform::Assets {
public:
    ProgramAssets(std::shared_ptr<const platform::Assets> packaged, std::filesystem::path program)
        : m_Packaged(std::move(packaged)),
          m_Program(std::vector<std::filesystem::path>{std::move(program)}, ".") {}

    std::string FullPath(const std::string& name) const override {
        std::string path = m_Packaged ? m_Packaged->FullPath(name) : std::string();
        return path.empty() ? m_Program.FullPath(name) : path;
    }
    std::string WritableFolder() const override {
        return m_Packaged ? m_Packaged->WritableFolder() : m_Program.WritableFolder();
    }

private:
    std::shared_ptr<const platform::Assets> m_Packaged;
    platform::FolderAssets m_Program;
};

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    platform::DesktopApplication application;
    application.create = []() -> std::unique_ptr<platform::Application> {
        // The host's assets are in place now; nothing reads them on another thread yet.
        platform::Log(platform::LogPriority::Debug, "main", "creating the application");
        std::shared_ptr<const platform::Assets> packaged = platform::SetAssets(nullptr);
        platform::SetAssets(std::make_shared<ProgramAssets>(std::move(packaged), ProgramFolder()));
        return std::make_unique<AppDelegate>();
    };
    application.decodeFrame = [](std::span<const int32_t> argb, int width, int height) {
        return CameraCapture::shared()->DecodeQRCode(argb, width, height);
    };
    return platform::RunDesktopHost(argc, argv, application);
}
