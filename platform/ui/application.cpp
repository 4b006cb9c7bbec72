/*
 * Remembers the application constructed last; destroying an earlier one leaves the pointer to its
 * successor alone.
 */
#include "platform/ui/application.h"

namespace platform {
namespace {

Application* gCurrent = nullptr;

}  // namespace

Application::Application() {
    gCurrent = this;
}

Application::~Application() {
    if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::current() {
    return gCurrent;
}

}  // namespace platform
