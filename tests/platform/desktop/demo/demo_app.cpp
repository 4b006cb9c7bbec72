// A small application for the desktop host's tests: it shows one colour, turns green while a
// finger is down, and reports on standard output what reaches it, one line each.
#include <GLES2/gl2.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/desktop/desktop_host.h"
#include "platform/services/activity.h"
#include "platform/services/assets.h"
#include "platform/services/log.h"
#include "platform/services/message_box.h"
#include "platform/services/settings.h"
#include "platform/ui/director.h"

namespace {

using namespace platform;

// Each line is flushed at once: standard output into a pipe is block buffered, and the host tests
// wait for single lines while the program still runs. The format attribute lets the compiler check
// the arguments against the format string, counting from 1.
[[gnu::format(printf, 1, 2)]] void Say(const char* format, ...) {
    va_list values;
    va_start(values, format);
    std::vprintf(format, values);
    va_end(values);
    std::printf("\n");
    std::fflush(stdout);
}

// Counts updates, not draws. main prints it after the host has returned, and the host test divides
// it by the running time to get a frame rate.
std::atomic<int> gFrames{0};

// Red while no finger is down, green while one is.
class ColourNode : public Node {
public:
    // The base call stays, so that whatever Node does on an update still happens after the count.
    void update(float dt) override {
        ++gFrames;
        Node::update(dt);
    }
    // A clear of the whole surface needs no geometry, so a test may sample the colour at whichever
    // window pixel it likes. Red and green swap on the same condition: one finger gives (0, 1, 0),
    // none gives (1, 0, 0).
    void draw(Renderer& /*renderer*/, const Affine& /*toWorld*/) override {
        glClearColor(m_Fingers > 0 ? 0.0F : 1.0F, m_Fingers > 0 ? 1.0F : 0.0F, 0.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Fingers that began minus those that ended or were cancelled. One event can carry several
    // touches, so the listeners add and subtract the event's size rather than 1.
    int m_Fingers = 0;
};

// A method that is not found and a call that yields no string end in the same fallback, so the
// caller still prints its line.
std::string CallFolder(Activity& activity, const HostObject* object, const char* name) {
    const auto method = activity.FindMethod(MethodKind::Instance, name, "()Ljava/lang/String;");
    return method ? activity.CallString(*method, object).value_or("") : "";
}

// The object that CallObject returns is a temporary that lives until the end of the full
// expression, so the raw pointer from get() holds for the whole of CallVoid.
void StartCamera() {
    Activity& activity = GetActivity();
    const auto rtn = activity.FindMethod(MethodKind::Static, "rtnActivity", "()Ljava/lang/Object;");
    const auto camera = activity.FindMethod(MethodKind::Instance, "StartCamera", "()V");
    if (rtn && camera) activity.CallVoid(*camera, activity.CallObject(*rtn, nullptr).get());
}

class DemoApplication : public Application {
public:
    // "launched" is printed last on purpose: a test that has seen it can find the storage, temp,
    // language, asset and installed lines in the output already.
    bool applicationLaunched() override {
        Director* director = Director::current();
        auto scene = Scene::create();
        auto* colour = scene->addChild(std::make_unique<ColourNode>());
        // The handlers go in the order began, moved, ended, cancelled. They capture the node by
        // raw pointer; moving the scene into the director later does not move the node, which has
        // its own heap allocation.
        colour->addTouchesListener({
            [colour](const Touches& touches) {
                colour->m_Fingers += static_cast<int>(touches.size());
                for (const Touch* touch : touches) {
                    Say("touch began %d %.0f %.0f", touch->getId(), touch->getLocationInView().x,
                        touch->getLocationInView().y);
                }
            },
            [](const Touches& touches) { Say("touches moved %zu", touches.size()); },
            [colour](const Touches& touches) {
                colour->m_Fingers -= static_cast<int>(touches.size());
                Say("touches ended %zu", touches.size());
            },
            [colour](const Touches& touches) {
                colour->m_Fingers -= static_cast<int>(touches.size());
                Say("touches cancelled %zu", touches.size());
            },
        });
        colour->addZoomListener({[](float ratio) { Say("zoomed %.2f", ratio); }});
        colour->addKeyListener({[](KeyCode key) { Say("key pressed %d", static_cast<int>(key)); },
                                [](KeyCode key) {
                                    Say("key released %d", static_cast<int>(key));
                                    // The camera starts on release, after both key lines are out,
                                    // so a test sees the press and the release before
                                    // "background".
                                    if (key == KeyCode::Backspace) StartCamera();
                                }});
        director->runWithScene(std::move(scene));

        Activity& activity = GetActivity();
        const auto rtn =
            activity.FindMethod(MethodKind::Static, "rtnActivity", "()Ljava/lang/Object;");
        // Held in a local so that the raw pointer stays good for both folder calls below; it is
        // null when rtnActivity is not found.
        const auto self = rtn ? activity.CallObject(*rtn, nullptr) : nullptr;
        Say("storage %s", CallFolder(activity, self.get(), "getStoragePath").c_str());
        Say("temp %s", CallFolder(activity, self.get(), "getTempPath").c_str());
        Say("language %d", static_cast<int>(getCurrentLanguage()));
        Say("asset %s", GetAssets().FullPath("probe.txt").c_str());
        // Read before it is set: the first run with a fresh configuration prints 0, and a later
        // run with the same one prints 1.
        Say("installed %d", GetSettings().GetBool("AppInstalled") ? 1 : 0);
        GetSettings().SetBool("AppInstalled", true);
        GetSettings().Flush();
        Log(LogPriority::Debug, "demo", "launching");
        if (const char* message = std::getenv("DEMO_MESSAGE")) ShowMessageBox(message, "Demo");
        Say("launched");
        return true;
    }
    // The animation stops before the line is printed, so a test that reads "background" knows that
    // the director has already been told.
    void applicationEnteredBackground() override {
        Director::current()->stopAnimation();
        Say("background");
    }
    void applicationEnteringForeground() override {
        Director::current()->startAnimation();
        Say("foreground");
    }
};

// A frame "holds a code" when its top left pixel is pure blue.
bool DecodeFrame(std::span<const int32_t> argb, int width, int height) {
    // The emptiness test must come first, as it guards argb[0]. The cast is needed because opaque
    // blue, 0xFF0000FF, is negative as an int32_t and would not be compared as the pattern it is.
    const bool found = !argb.empty() && static_cast<uint32_t>(argb[0]) == 0xFF0000FFU;
    Say("frame %dx%d %s", width, height, found ? "decoded" : "nothing");
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopApplication application;
    application.title = "Orbelviewer test";
    application.create = [] { return std::make_unique<DemoApplication>(); };
    application.decodeFrame = DecodeFrame;
    const int status = RunDesktopHost(argc, argv, application);
    // Printed once the host has returned, so the count is final; the host's status becomes the
    // exit code unchanged, and the tests check it.
    Say("frames %d", gFrames.load());
    return status;
}
