#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/language.h"
#include "platform/ui/application.h"
#include "platform/ui/director.h"
#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/recording_audio.h"

namespace test {

// The director as a phone would run it, without a window: an offscreen GL context, a clock the
// test advances, fingers and keys put in by the test, the log, message boxes and audio calls
// recorded, and the GL context really lost on request. Packaged files and the writable folder
// are one fresh folder, removed with the host. Text is drawn in a system font, as on the
// desktop. One host at a time, on the test's thread.
class HeadlessHost {
public:
    struct MessageBox {
        std::string text;
        std::string title;
    };

    explicit HeadlessHost(int width = 256, int height = 192);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    platform::Director& director() { return *m_Director; }
    GlContext& gl() { return m_Gl; }
    CapturedLog& log() { return m_Log; }
    RecordingAudioEngine& audio() { return *m_Audio; }
    std::vector<MessageBox> messageBoxes() const;

    // Packaged files: writes one (folders made as needed) and gives the folder.
    void writePackagedFile(const std::string& name, const std::vector<unsigned char>& bytes);
    const std::filesystem::path& packageFolder() const { return m_Folder; }

    // Makes the application current and launches it, as a host does once its view exists.
    bool launch(std::unique_ptr<platform::Application> application);
    void setLanguage(platform::Language language);

    // The clock, in seconds; it starts at 0 and moves only here.
    double now() const { return m_Now; }
    // Advances by one frame interval and draws a frame.
    void frame();
    // Draws frames at the director's interval until `seconds` have passed.
    void advance(double seconds);

    // Fingers in window pixels from the top left; each call is one event, without a frame.
    void touchDown(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchUp(int id, float x, float y);
    void touchCancel(int id, float x, float y);
    // Down, a frame, up, a frame.
    void tap(float x, float y);
    // Down, `steps` moves with a frame after each, up; no frame after the lift.
    void drag(float x0, float y0, float x1, float y1, int steps);
    void key(platform::KeyCode key);

    void enterBackground() { m_Director->enterBackground(); }
    void enterForeground() { m_Director->enterForeground(); }
    // Destroys the GL context with everything in it, makes a new one and lets the director
    // rebuild; the application hears applicationNeedReloadData.
    void loseContext();

    // RGBA of the last drawn frame, x from the left and y from the top.
    uint32_t pixelAt(int x, int y) const { return m_Gl.PixelAt(x, y); }

private:
    GlContext m_Gl;
    CapturedLog m_Log;
    std::filesystem::path m_Folder;
    std::shared_ptr<RecordingAudioEngine> m_Audio;
    std::unique_ptr<platform::Director> m_Director;
    std::unique_ptr<platform::Application> m_Application;
    double m_Now = 0.0;
    mutable std::mutex m_Mutex;
    std::vector<MessageBox> m_MessageBoxes;
};

}  // namespace test
