/*
 * Opens a surface, starts the director, the camera preview and the application on it, and then
 * loops until a quit, a termination request, the director's end or a finished screenshot. Each
 * pass waits for events until the next frame is due, settles camera and background changes, and
 * then paints either the preview or the application. The application never draws while it is in
 * the background. Run returns 0 for a normal end and 1 when the start or the screenshot failed.
 */
#include "platform/desktop/host_loop.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/termination.h"
#include "platform/services/log.h"
#include "platform/ui/director.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "host";
constexpr auto kScreenshotAfter = std::chrono::seconds(2);
// In the background nothing is drawn; the loop only listens.
constexpr auto kBackgroundWait = std::chrono::milliseconds(250);

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name); value && *value) return true;
    }
    return false;
}

}  // namespace

SdlSession::SdlSession() {
    // The hint has to be set before a subsystem starts, because SDL installs its signal handlers
    // then. SDL_Init(0) starts none; OpenSurface brings up video only when there is a display.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Init(0);
}

SdlSession::~SdlSession() {
    SDL_Quit();
}

DesktopHost::DesktopHost(std::string program, const DesktopOptions& options,
                         const DesktopApplication& application)
    : m_Program(std::move(program)),
      m_Options(options),
      m_Application(application),
      m_Services(options, [this] { m_bCameraRequested = true; }),
      m_Picture(options.camera) {}

DesktopHost::~DesktopHost() {
    // Whatever holds GL objects goes while the context is still current.
    m_Camera.reset();
    // The order is spelled out because implicit destruction, the reverse of declaration, would
    // take the application before the director. m_Services and m_Sdl are declared earlier and so
    // outlast all of these.
    m_Director.reset();
    m_App.reset();
    m_Surface.reset();
}

bool DesktopHost::OpenSurface() {
    std::string error;
    if (HasDisplay() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        // Without a display SDL falls back to drivers that show nothing.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) {
            m_Surface =
                CreateWindowSurface(m_Application.title, m_Options.width, m_Options.height, error);
        } else {
            error = "no display";
        }
    } else {
        error = HasDisplay() ? std::string("cannot reach the display: ") + SDL_GetError()
                             : "no display";
    }
    // Only a screenshot run may go on without a window; otherwise a missing display ends the
    // program with the message below.
    if (!m_Surface && !m_Options.screenshot.empty()) {
        m_Surface = CreateOffscreenSurface(m_Options.width, m_Options.height, error);
    }
    if (!m_Surface) {
        std::fprintf(stderr, "%s: %s; --screenshot FILE draws without one\n", m_Program.c_str(),
                     error.c_str());
    }
    return m_Surface != nullptr;
}

int DesktopHost::Run() {
    if (!OpenSurface()) return 1;
    m_Director = std::make_unique<Director>();
    HostServices::EchoMessageBoxes();
    m_Director->setGlView(std::make_unique<GlView>(
        m_Application.title,
        Size{static_cast<float>(m_Surface->Width()), static_cast<float>(m_Surface->Height())}));
    m_Camera = std::make_unique<CameraPreview>(m_Application.decodeFrame);
    // An empty create function leaves m_App null, which the next check treats like a failed
    // launch.
    m_App = m_Application.create ? m_Application.create() : nullptr;
    if (!m_App || !m_App->applicationLaunched()) {
        std::fprintf(stderr, "%s: the application did not start\n", m_Program.c_str());
        return 1;
    }

    const Clock::time_point start = Clock::now();
    Clock::time_point nextFrame = start;
    while (!m_bQuit && !TerminationRequested() && !m_Director->hasEnded()) {
        const bool drawing = m_Camera->IsOpen() || (!m_bInBackground && m_Director->isAnimating());
        const Clock::time_point now = Clock::now();
        // A frame already overdue gives a negative difference, which is raised to zero so that
        // events are still polled without waiting.
        PumpEvents(drawing ? std::max(Clock::duration::zero(), nextFrame - now) : kBackgroundWait);
        // The StartCamera callback only sets this flag, so the preview opens here and not in the
        // middle of the application's own call.
        if (m_bCameraRequested) {
            m_bCameraRequested = false;
            m_Input.CancelAll(*m_Director);
            m_Camera->Open(m_Picture);
            // The application hears that it went to the background before a decoded frame can
            // close the preview again: the feeder may decode the first frame at once, and the
            // viewer takes the code when it comes back to the foreground.
            UpdateBackground();
        }
        if (m_Camera->IsOpen() && m_Camera->HasDecoded()) m_Camera->Close();
        // Catches what the events or the closing preview changed; it returns at once when the
        // state is the same as before.
        UpdateBackground();
        // The screenshot is taken when due, even of an application that stopped drawing.
        const bool shoot =
            !m_Options.screenshot.empty() && Clock::now() - start >= kScreenshotAfter;
        if ((Clock::now() < nextFrame && !shoot) || m_bQuit) continue;

        const auto interval = std::chrono::duration<double>(m_Director->getAnimationInterval());
        // Counting from the previous due time keeps small delays from adding up, and the maximum
        // drops missed frames. With a 16 ms interval and a frame due at 100 ms, painting at 102
        // gives 116 next, while painting at 150 gives 150 and not a burst of late frames.
        nextFrame = std::max(nextFrame + std::chrono::duration_cast<Clock::duration>(interval),
                             Clock::now());
        if (m_Camera->IsOpen()) {
            m_Camera->Paint(m_Surface->Width(), m_Surface->Height());
        } else if (!m_bInBackground && m_Director->isAnimating()) {
            m_Director->drawFrame(std::chrono::duration<double>(Clock::now() - start).count());
        } else if (!shoot) {
            continue;
        }
        // This comes before Present because swapping buffers leaves the content of the back buffer
        // undefined.
        if (shoot) return TakeScreenshot() ? 0 : 1;
        m_Surface->Present();
    }
    return 0;
}

bool DesktopHost::TakeScreenshot() {
    std::string error;
    if (!WriteScreenshot(m_Options.screenshot, m_Surface->Width(), m_Surface->Height(), error)) {
        std::fprintf(stderr, "%s: %s\n", m_Program.c_str(), error.c_str());
        return false;
    }
    Log(LogPriority::Debug, kTag, "wrote " + m_Options.screenshot);
    return true;
}

}  // namespace platform
