/*
 * Installs the process-wide services the application reaches through global accessors: log sink,
 * assets, settings, language, text, audio and activity. The constructor creates the folders first
 * and hands their paths to the services; the destructor saves the settings and takes the services
 * out again. The temporary folder is a member, so it still exists while the destructor's body
 * runs.
 */
#include "platform/desktop/host_services.h"

#include <system_error>
#include <utility>

#include "platform/desktop/desktop_activity.h"
#include "platform/desktop/services/sdl_audio.h"
#include "platform/desktop/services/sdl_text.h"
#include "platform/services/activity.h"
#include "platform/services/assets.h"
#include "platform/services/audio.h"
#include "platform/services/language.h"
#include "platform/services/log.h"
#include "platform/services/message_box.h"
#include "platform/services/settings.h"
#include "platform/services/text.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTag = "host";

// A failure is logged but the path is returned all the same, so start-up goes on with a folder
// that may not exist.
fs::path MadeFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        Log(LogPriority::Error, kTag, "cannot make " + folder.string() + ": " + error.message());
    return folder;
}

}  // namespace

HostServices::HostServices(const DesktopOptions& options, std::function<void()> startCamera) {
    const bool verbose = options.verbose;
    // The sink outlives this constructor, so it holds its own copy of the flag and no reference to
    // the options. It is set before the other services so that their errors are reported.
    SetLogSink([verbose](LogPriority priority, std::string_view tag, std::string_view text) {
        if (verbose || priority == LogPriority::Error) WriteToStandardError(tag, text);
    });
    if (m_Temp.Path().empty()) Log(LogPriority::Error, kTag, "cannot make a temporary folder");

    const fs::path storage =
        MadeFolder(options.storage.empty() ? DefaultStorageFolder() : fs::path(options.storage));
    std::error_code error;
    // Started in /home/u, "a/../models/" becomes /home/u/models/ and then loses its slash; the
    // size test in the loop below keeps a bare "/" whole.
    m_Storage = fs::absolute(storage, error).lexically_normal().string();
    while (m_Storage.size() > 1 && m_Storage.ends_with('/')) m_Storage.pop_back();

    const fs::path config = MadeFolder(ConfigFolder());
    std::vector<fs::path> roots;
    if (auto resources = ResourceFolder()) {
        roots.push_back(*resources);
    } else {
        Log(LogPriority::Error, kTag,
            "no Resources folder beside the program; pictures and shaders are missing");
    }
    // The writable folder is the parent of the default models folder, even when --storage names
    // another place.
    SetAssets(std::make_shared<FolderAssets>(std::move(roots),
                                             MadeFolder(DefaultStorageFolder().parent_path())));
    SetSettings(std::make_shared<Settings>(config / "settings"));
    SetCurrentLanguage(LanguageFromEnvironment());
    SetTextRenderer(std::make_shared<SdlTextRenderer>());
    SetAudio(std::make_shared<MixerAudio>());
    SetActivity(std::make_shared<DesktopActivity>(m_Storage, m_Temp.Path().string(),
                                                  std::move(startCamera)));
}

HostServices::~HostServices() {
    // Settings are flushed while they are still installed, and the log sink goes last so that
    // errors from the steps before it are still printed.
    GetSettings().Flush();
    SetActivity(nullptr);
    SetAudio(nullptr);
    SetTextRenderer(nullptr);
    SetSettings(nullptr);
    SetAssets(nullptr);
    SetMessageBoxHandler(nullptr);
    SetLogSink(nullptr);
}

void HostServices::EchoMessageBoxes() {
    // Setting null is how the current handler is fetched: the call returns the one it replaces,
    // which the new handler then wraps.
    auto shown = SetMessageBoxHandler(nullptr);
    SetMessageBoxHandler(
        [shown = std::move(shown)](const std::string& text, const std::string& title) {
            WriteToStandardError(title, text);
            if (shown) shown(text, title);
        });
}

}  // namespace platform
