/*
 * Installs test versions of the platform services, builds a director over an offscreen GL context
 * and drives it by hand. Time moves only through frame(), which the longer gestures and advance()
 * call between events; single touches and keys go straight to the director. An application is
 * handed over through launch() and is destroyed before the director and the services.
 */
#include "tests/support/host/headless_host.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/desktop/services/sdl_text.h"
#include "platform/services/assets.h"
#include "platform/services/message_box.h"
#include "platform/services/text.h"

namespace test {
namespace {

std::filesystem::path makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbel-host-XXXXXX").string();
    // mkdtemp replaces the X characters in the string's own buffer, so pattern holds the real
    // folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    return pattern;
}

}  // namespace

HeadlessHost::HeadlessHost(int width, int height)
    : m_Gl(width, height),
      m_Folder(makeFolder()),
      m_Audio(std::make_shared<RecordingAudioEngine>()) {
    // The one folder serves both as the only place searched for assets and as the second argument,
    // so a file a test writes there is found as a packaged one.
    platform::SetAssets(std::make_shared<platform::FolderAssets>(
        std::vector<std::filesystem::path>{m_Folder}, m_Folder));
    platform::SetAudio(m_Audio);
    platform::SetTextRenderer(std::make_shared<platform::SdlTextRenderer>());
    platform::SetCurrentLanguage(platform::Language::English);
    m_Director = std::make_unique<platform::Director>();
    m_Director->setGlView(std::make_unique<platform::GlView>(
        "Orbelviewer", platform::Size{static_cast<float>(width), static_cast<float>(height)}));
    // Recorded, and shown in the window as the director would show it.
    platform::SetMessageBoxHandler([this](const std::string& text, const std::string& title) {
        {
            // The inner scope releases the mutex before showMessage runs, so code reached from
            // there can call messageBoxes() without a deadlock.
            const std::lock_guard lock(m_Mutex);
            m_MessageBoxes.push_back({text, title});
        }
        m_Director->showMessage(text, title);
    });
}

// Takes things down in the reverse of their use: the application goes while the director still
// exists, and both go while text, audio and assets are still installed, so their destructors can
// still reach them.
HeadlessHost::~HeadlessHost() {
    platform::SetMessageBoxHandler(nullptr);
    m_Application.reset();
    m_Director.reset();
    platform::SetTextRenderer(nullptr);
    platform::SetAudio(nullptr);
    platform::SetAssets(nullptr);
    std::error_code error;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(m_Folder, error);
}

std::vector<HeadlessHost::MessageBox> HeadlessHost::messageBoxes() const {
    const std::lock_guard lock(m_Mutex);
    return m_MessageBoxes;
}

void HeadlessHost::writePackagedFile(const std::string& name,
                                     const std::vector<unsigned char>& bytes) {
    const std::filesystem::path path = m_Folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // A short write throws, so a test never goes on with a truncated file without knowing.
    if (written != bytes.size()) throw std::runtime_error("cannot write " + path.string());
}

bool HeadlessHost::launch(std::unique_ptr<platform::Application> application) {
    m_Application = std::move(application);
    // A null application gives false without a launch. The member is set before the call, so the
    // host already owns the application while it launches.
    return m_Application && m_Application->applicationLaunched();
}

void HeadlessHost::setLanguage(platform::Language language) {
    platform::SetCurrentLanguage(language);
}

void HeadlessHost::frame() {
    m_Now += m_Director->getAnimationInterval();
    m_Director->drawFrame(m_Now);
}

// Draws whole intervals only and drops the rest: at an interval of 0.1, advance(0.25) draws two
// frames and leaves the clock at 0.2. The 1e-9 absorbs rounding: for advance(0.3) the third step
// sums to slightly more than 0.3 and would be lost without it.
void HeadlessHost::advance(double seconds) {
    const double end = m_Now + seconds;
    const double interval = m_Director->getAnimationInterval();
    while (m_Now + interval <= end + 1e-9) frame();
}

void HeadlessHost::touchDown(int id, float x, float y) {
    const platform::TouchPoint point{id, x, y};
    m_Director->touchesBegan({&point, 1});
}

void HeadlessHost::touchMove(int id, float x, float y) {
    const platform::TouchPoint point{id, x, y};
    m_Director->touchesMoved({&point, 1});
}

void HeadlessHost::touchUp(int id, float x, float y) {
    const platform::TouchPoint point{id, x, y};
    m_Director->touchesEnded({&point, 1});
}

void HeadlessHost::touchCancel(int id, float x, float y) {
    const platform::TouchPoint point{id, x, y};
    m_Director->touchesCancelled({&point, 1});
}

void HeadlessHost::tap(float x, float y) {
    touchDown(0, x, y);
    frame();
    touchUp(0, x, y);
    frame();
}

// Moves are evenly spaced and the last lands on the end point: from x 0 to 100 in 4 steps they go
// to 25, 50, 75 and 100. With steps at 0 there is no move, just down and up.
void HeadlessHost::drag(float x0, float y0, float x1, float y1, int steps) {
    touchDown(0, x0, y0);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(0, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        frame();
    }
    touchUp(0, x1, y1);
}

// Press and release arrive with no frame between them, so code that polls a held key once a frame
// won't see it.
void HeadlessHost::key(platform::KeyCode key) {
    m_Director->keyPressed(key);
    m_Director->keyReleased(key);
}

// The new context must be current before the director rebuilds, or its GL objects would be made in
// the one being destroyed.
void HeadlessHost::loseContext() {
    m_Gl.Lose();
    m_Director->recreateGlResources();
}

}  // namespace test
