// How the host's loop hears the window: input, closing, hiding, dropped pictures.
#include <SDL2/SDL.h>

#include <thread>

#include "platform/desktop/host_loop.h"
#include "platform/ui/director.h"

namespace platform {

void DesktopHost::PumpEvents(Clock::duration wait) {
    if (m_Surface->IsOffscreen()) {
        // No events without a window; sleep in short steps so that a signal ends us soon.
        std::this_thread::sleep_for(std::min<Clock::duration>(wait, std::chrono::milliseconds(50)));
        return;
    }
    SDL_Event event;
    // Rounded up: waking early would only spin until the frame is due.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<long long>(ms, 1000)))) {
        Handle(event);
        while (SDL_PollEvent(&event)) Handle(event);
    }
}

void DesktopHost::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: m_bQuit = true; return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) m_bQuit = true;
            // Minimised, or hidden by other means, the viewer is out of sight: the background.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                m_bMinimised = true;
            }
            if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN) {
                m_bMinimised = false;
            }
            return;
        case SDL_DROPFILE:
            m_Picture = event.drop.file ? event.drop.file : "";
            SDL_free(event.drop.file);
            if (m_Camera->IsOpen()) m_Camera->ShowPicture(m_Picture);
            return;
        default: break;
    }
    if (m_Camera->IsOpen()) {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) m_Camera->Close();
        return;
    }
    if (!m_bInBackground)
        m_Input.Handle(event, *m_Director, m_Surface->Width(), m_Surface->Height());
}

void DesktopHost::UpdateBackground() {
    const bool background = m_bMinimised || m_Camera->IsOpen();
    if (background == m_bInBackground) return;
    m_bInBackground = background;
    if (background) {
        m_Input.CancelAll(*m_Director);
        m_Director->enterBackground();
    } else {
        m_Director->enterForeground();
    }
}

}  // namespace platform
