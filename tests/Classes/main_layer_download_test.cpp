// The main layer's side of a download: progress in the file label, the finished file opened
// once, a failure in the message line, and closing during a transfer.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "Classes/hello_world.h"
#include "Classes/model_download.h"
#include "Classes/vyr_view.h"
#include "platform/ui/director.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "tests/Classes/loopback_server.h"
#include "tests/Classes/viewer_fixture.h"

namespace test {
namespace {

namespace fs = std::filesystem;

class LayerDownload : public ViewerTest {
protected:
    // Frames until the condition holds, at most ten seconds of the host's clock.
    template <class Condition>
    bool FramesUntil(Condition condition) {
        for (int i = 0; i < 600 && !condition(); ++i) {
            m_Host->frame();
            if (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }
    // What a QR scan hands over, taken when the app comes back.
    void Scan(const std::string& url) {
        m_Host->enterBackground();
        Layer().QRHandOver().Post(url);
        m_Host->enterForeground();
    }

    LoopbackServer m_Server;
};

TEST_F(LayerDownload, OpensTheFinishedFileOnceAndNamesIt) {
    Launch();
    const std::string body = ReadFile(SaveScene("scene.vyr"));
    fs::remove(Stored("scene.vyr"));
    m_Server.Routes().Get("/models/Room.vyr", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    });
    m_Server.Start();
    Scan(m_Server.Url("/models/Room.vyr"));
    EXPECT_EQ(Layer().FileLabel()->getString(), "Loading...Room.vyr");
    ASSERT_TRUE(FramesUntil([&] { return View().GetLoadFileName() == "Room.vyr"; }));
    EXPECT_EQ(Layer().FileLabel()->getString(), "Room.vyr");
    EXPECT_EQ(ReadFile(Stored("Room.vyr")), body);
    // Opened once: a later load stays.
    ASSERT_TRUE(View().LoadVYR(SaveScene("other.vyr")));
    m_Host->advance(0.2);
    EXPECT_EQ(View().GetLoadFileName(), "other.vyr");
}

TEST_F(LayerDownload, AFailureShowsInTheMessageLineAndTheLabelNamesTheModelAgain) {
    Launch();
    ASSERT_TRUE(View().LoadVYR(SaveScene("shown.vyr")));
    m_Server.Routes().Get(
        "/missing.vyr", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    m_Server.Start();
    Scan(m_Server.Url("/missing.vyr"));
    ASSERT_TRUE(FramesUntil([&] { return Layer().MsgLabel()->isVisible(); }));
    EXPECT_FALSE(Layer().MsgLabel()->getString().empty());
    EXPECT_EQ(Layer().FileLabel()->getString(), "shown.vyr");
    EXPECT_EQ(View().GetLoadFileName(), "shown.vyr");
    EXPECT_FALSE(fs::exists(Stored("missing.vyr")));
}

TEST_F(LayerDownload, CloseCancelsTheTransferAndLeavesNoPartialFile) {
    Launch();
    m_Server.Routes().Get("/stall.vyr", [&](const httplib::Request&, httplib::Response& res) {
        m_Server.WaitForRelease();
        res.set_content("late", "application/octet-stream");
    });
    m_Server.Start();
    Scan(m_Server.Url("/stall.vyr"));
    ASSERT_TRUE(Layer().Download()->IsLoading());
    // The QR button does nothing while a download runs.
    TapNode(Layer().m_pQRScanItem);
    EXPECT_EQ(CameraStarts(), 0);
    TapNode(Layer().m_pCloseItem);
    EXPECT_TRUE(m_Host->director().hasEnded());
    m_Server.Release();
    EXPECT_FALSE(fs::exists(Stored("stall.vyr")));
    EXPECT_FALSE(fs::exists(ModelDownload::PartialPath(Stored("stall.vyr"))));
}

}  // namespace
}  // namespace test
