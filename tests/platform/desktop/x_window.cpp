#include "x_window.h"

#include <X11/Xlib.h>

namespace test {
namespace {

// Xlib's own handler ends the process on any error; this one only notes it.
bool gFailed = false;
int NoteError(Display* /*connection*/, XErrorEvent* /*error*/) {
    gFailed = true;
    return 0;
}

}  // namespace

bool RequestWindowClose(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    gFailed = false;
    const auto previous = XSetErrorHandler(NoteError);
    XSendEvent(connection, window, False, NoEventMask, &event);
    // The server's answer, an error for a window that is gone, arrives by this round trip.
    XSync(connection, False);
    XSetErrorHandler(previous);
    XCloseDisplay(connection);
    return !gFailed;
}

}  // namespace test
