#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/folders.h"
#include "platform/desktop/options.h"

namespace platform {

class Activity;
class AudioEngine;
class TextRenderer;

// The desktop's services, installed for as long as this lives; the fallbacks return after.
// Errors, and with --verbose the debug log, go to standard error.
class HostServices {
public:
    // startCamera runs when the application calls the activity's StartCamera.
    HostServices(const DesktopOptions& options, std::function<void()> startCamera);
    ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    const std::string& StorageFolder() const { return m_Storage; }
    const std::filesystem::path& TempFolder() const { return m_Temp.Path(); }

    // Also writes every message box's text to standard error; call once the director has put
    // its own handler in place.
    static void EchoMessageBoxes();

private:
    PrivateTempFolder m_Temp;
    std::string m_Storage;
};

}  // namespace platform
