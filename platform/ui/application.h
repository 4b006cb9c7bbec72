#pragma once

#include "platform/services/language.h"

namespace platform {

// The program's object that the host tells of its life: launch, background, foreground, and a
// GL context made anew. One at a time; the host calls it on the GL thread.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Null while none lives.
    static Application* current();

    // Once, when the host's director and view exist; false ends the program.
    virtual bool applicationLaunched() = 0;
    virtual void applicationEnteredBackground() = 0;
    virtual void applicationEnteringForeground() = 0;
    // After the GL context was lost and made again, once the 2D layer rebuilt its own programs
    // and textures. GL objects of the program's own are its business.
    virtual void applicationNeedReloadData() {}

    // The system's language as the phone reports it: 15 traditional, 16 simplified Chinese.
    Language getCurrentLanguage() const { return CurrentLanguage(); }
};

}  // namespace platform
