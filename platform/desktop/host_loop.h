#pragma once

#include <SDL2/SDL_events.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform/desktop/camera_preview.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/host_services.h"
#include "platform/desktop/input.h"
#include "platform/desktop/options.h"
#include "platform/desktop/surface.h"

namespace platform {

class Director;

// SDL for as long as the host runs; the host catches the signals itself.
struct SdlSession {
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// One run of the desktop program: the surface, the director with the application, and the
// loop that feeds them. GL thread: the thread that runs it.
class DesktopHost {
public:
    DesktopHost(std::string program, const DesktopOptions& options,
                const DesktopApplication& application);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // The program's exit status.
    int Run();

private:
    using Clock = std::chrono::steady_clock;

    bool OpenSurface();
    // Hands pending events on; waits at most the given time for the first one.
    void PumpEvents(Clock::duration wait);
    void Handle(const SDL_Event& event);
    // The viewer is behind the preview or minimised: tells the director when that changes.
    void UpdateBackground();
    // Writes the screenshot and says whether that worked.
    bool TakeScreenshot();

    std::string m_Program;
    DesktopOptions m_Options;
    const DesktopApplication& m_Application;
    SdlSession m_Sdl;
    HostServices m_Services;
    std::unique_ptr<DrawSurface> m_Surface;
    std::unique_ptr<Director> m_Director;
    std::unique_ptr<Application> m_App;
    std::unique_ptr<CameraPreview> m_Camera;
    InputTranslator m_Input;
    std::string m_Picture;  // the camera's picture: --camera, or the last one dropped
    bool m_bCameraRequested = false;
    bool m_bMinimised = false;
    bool m_bInBackground = false;
    bool m_bQuit = false;
};

}  // namespace platform
