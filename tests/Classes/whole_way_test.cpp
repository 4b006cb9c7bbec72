// One request the whole way, as on a phone: the QR button opens the camera, the preview's own
// thread decodes a frame holding a code, the app comes back to the foreground, the model the
// code names is downloaded from a server and appears in the view's pixels.

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Classes/camera_capture.h"
#include "Classes/hello_world.h"
#include "Classes/model_download.h"
#include "Classes/vyr_view.h"
#include "platform/ui/label.h"
#include "platform/ui/menu.h"
#include "tests/Classes/loopback_server.h"
#include "tests/Classes/viewer_fixture.h"
#include "vyr/context/context.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

// A camera frame (ARGB) of grey paper with the QR code of the text on it.
std::vector<std::int32_t> CameraFrame(const std::string& text, int width, int height) {
    constexpr auto kPaper = static_cast<std::int32_t>(0xFFD8D4C8U);
    constexpr auto kInk = static_cast<std::int32_t>(0xFF181C20U);
    constexpr int kScale = 3;  // pixels a module
    const ZXing::BitMatrix code =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(text, 1, 1);
    std::vector<std::int32_t> frame(static_cast<size_t>(width) * height, kPaper);
    const int left = (width - code.width() * kScale) / 2;
    const int top = (height - code.height() * kScale) / 2;
    for (int y = 0; y < code.height() * kScale; ++y) {
        for (int x = 0; x < code.width() * kScale; ++x) {
            if (code.get(x / kScale, y / kScale)) {
                frame[static_cast<size_t>(top + y) * width + left + x] = kInk;
            }
        }
    }
    return frame;
}

class WholeWay : public ViewerTest {
protected:
    // A model that fills the middle of the view from its stored camera: an unlit square of one
    // colour straight ahead. The scene's bytes; the view is left empty.
    std::string ModelBytes(uint32_t argb) {
        vyr::CVYR& context = *View().GetContext();
        struct Vertex {
            float x, y, z, nx, ny, nz, u, v;
        };
        const Vertex vertices[] = {{-1, -1, -3, 0, 0, 1, 0, 0},
                                   {1, -1, -3, 0, 0, 1, 1, 0},
                                   {1, 1, -3, 0, 0, 1, 1, 1},
                                   {-1, 1, -3, 0, 0, 1, 0, 1}};
        const unsigned indices[] = {0, 1, 2, 0, 2, 3};
        auto* group = new vyr::CVYRObj("model");  // the root owns it
        EXPECT_TRUE(context.AddChild(group));
        auto* square = new vyr::CVYRShape(vertices, 4, 274, indices, 6);
        EXPECT_TRUE(group->AddChild(square));
        square->m_bLightEffect = false;
        square->SetDiffuseColor(argb, true);
        group->SetMatrix(context.GetCameraMat());
        const std::string path = (m_Temp.Path() / "model.vyr").string();
        EXPECT_TRUE(context.SaveSceneGraphFile(path, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None));
        context.RemoveAllChildren();
        return ReadFile(path);
    }

    // Frames until the condition holds, at most ten seconds of the host's clock.
    template <class Condition>
    bool FramesUntil(Condition condition) {
        for (int i = 0; i < 600 && !condition(); ++i) {
            m_Host->frame();
            if (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    }

    uint32_t Centre() const { return m_Host->pixelAt(512, 384); }

    LoopbackServer m_Server;
};

TEST_F(WholeWay, AScannedCodeBringsItsModelIntoTheView) {
    Launch();
    const std::string body = ModelBytes(0xFFD02828);
    m_Host->frame();
    const uint32_t empty = Centre();
    m_Server.Routes().Get("/models/Red.vyr", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    });
    m_Server.Start();
    const std::string address = m_Server.Url("/models/Red.vyr");

    // The QR button opens the phone's camera, which sends the viewer to the background.
    TapNode(Layer().m_pQRScanItem);
    ASSERT_EQ(CameraStarts(), 1);
    m_Host->enterBackground();
    m_Host->advance(0.1);
    // The preview calls the decoder on a thread of its own, frame after frame; the first frame
    // is blurred paper without a code.
    const std::vector<std::int32_t> paper(320 * 240, static_cast<std::int32_t>(0xFFD8D4C8U));
    const std::vector<std::int32_t> frame = CameraFrame(address, 320, 240);
    bool decodedPaper = true;
    bool decodedCode = false;
    std::thread preview([&] {
        decodedPaper = CameraCapture::shared()->DecodeQRCode(paper, 320, 240);
        decodedCode = CameraCapture::shared()->DecodeQRCode(frame, 320, 240);
    });
    preview.join();
    EXPECT_FALSE(decodedPaper);
    ASSERT_TRUE(decodedCode);
    // Nothing happens until the viewer is back.
    m_Host->advance(0.1);
    EXPECT_FALSE(Layer().Download()->IsLoading());

    m_Host->enterForeground();
    ASSERT_TRUE(FramesUntil([&] { return View().GetLoadFileName() == "Red.vyr"; }));
    m_Host->frame();
    EXPECT_EQ(Layer().FileLabel()->getString(), "Red.vyr");
    EXPECT_EQ(ReadFile(Stored("Red.vyr")), body);
    const uint32_t shown = Centre();
    EXPECT_NE(shown, empty);
    const int r = static_cast<int>(shown & 0xFF);
    const int g = static_cast<int>((shown >> 8) & 0xFF);
    const int b = static_cast<int>((shown >> 16) & 0xFF);
    EXPECT_NEAR(r, 0xD0, 2);
    EXPECT_NEAR(g, 0x28, 2);
    EXPECT_NEAR(b, 0x28, 2);
    EXPECT_TRUE(m_Host->messageBoxes().empty());
}

}  // namespace
}  // namespace test
