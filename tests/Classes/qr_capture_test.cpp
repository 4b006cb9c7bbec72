#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/buffer_bitmap_source.h"
#include "Classes/camera_capture.h"
#include "Classes/qr_hand_over.h"
#include "platform/services/activity.h"
#include "tests/support/captured_log.h"

namespace {

constexpr std::int32_t kPaper = static_cast<std::int32_t>(0xFFE8E4D8U);
constexpr std::int32_t kInk = static_cast<std::int32_t>(0xFF202830U);

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::int32_t> argb;
};

// A camera frame of paper with the QR code of text printed on it, `scale` pixels a module.
// `damage` flips that many modules of the data area.
Frame QRFrame(const std::string& text, int damage = 0) {
    ZXing::BitMatrix code =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(text, 1, 1);
    constexpr int kFinder = 9;  // finder pattern and format information
    for (int i = 0, y = kFinder; y < code.height() - kFinder && i < damage; ++y) {
        for (int x = kFinder; x < code.width() - kFinder && i < damage; x += 2, ++i)
            code.flip(x, y);
    }
    constexpr int kScale = 5;
    constexpr int kLeft = 70;
    constexpr int kTop = 40;
    Frame frame{320, 240, std::vector<std::int32_t>(320 * 240, kPaper)};
    for (int y = 0; y < code.height() * kScale; ++y) {
        for (int x = 0; x < code.width() * kScale; ++x) {
            if (code.get(x / kScale, y / kScale)) {
                const int pixel = (kTop + y) * frame.width + kLeft + x;
                frame.argb[static_cast<size_t>(pixel)] = kInk;
            }
        }
    }
    return frame;
}

bool Decode(const Frame& frame) {
    return CameraCapture::shared()->DecodeQRCode(frame.argb, frame.width, frame.height);
}

TEST(ConvertToGrayTest, AveragesTheColourBytesAndIgnoresAlpha) {
    const std::vector<std::int32_t> pixels = {
        static_cast<std::int32_t>(0x00FF0000U),  // pure red, alpha 0
        static_cast<std::int32_t>(0xFFFFFFFFU), static_cast<std::int32_t>(0x80000000U),
        static_cast<std::int32_t>(0xFF0000FFU), static_cast<std::int32_t>(0x12010203U),
        static_cast<std::int32_t>(0xFFFEFFFFU)};
    EXPECT_EQ(ConvertToGray(pixels, 3, 2), (std::vector<std::uint8_t>{85, 255, 0, 85, 2, 254}));
}

TEST(BufferBitmapSourceTest, RowsAndMatrix) {
    auto grey = std::make_shared<const std::vector<std::uint8_t>>(
        std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6});
    const qrviddec::BufferBitmapSource source(3, 2, grey);
    EXPECT_EQ(source.getWidth(), 3);
    EXPECT_EQ(source.getHeight(), 2);
    EXPECT_EQ(source.getMatrix().data(), grey->data()) << "the image is shared, not copied";
    EXPECT_EQ(source.getMatrix().size(), 6U);

    std::vector<std::uint8_t> row(5, 0);
    const auto second = source.getRow(1, row);
    EXPECT_EQ(second.data(), row.data());
    EXPECT_EQ(std::vector<std::uint8_t>(second.begin(), second.end()),
              (std::vector<std::uint8_t>{4, 5, 6}));

    for (const int y : {2, -1}) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(source.getRow(y, row).empty());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR, attempted to read row " + std::to_string(y) + " of a 2 height image.\n");
    }
    testing::internal::CaptureStderr();
    std::vector<std::uint8_t> shortRow(2, 0);
    EXPECT_TRUE(source.getRow(0, shortRow).empty());
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shortRow, (std::vector<std::uint8_t>{0, 0}));
}

class CameraCaptureTest : public ::testing::Test {
protected:
    test::CapturedLog m_Log;
    QRCodeHandOver m_HandOver;
    ScopedQRReceiver m_Receiver{m_HandOver};
};

TEST_F(CameraCaptureTest, CodeInFrameIsHandedOver) {
    const std::string first = "https://example.test/models/bottle_jade2.vexm";
    const std::string second = "http://example.test/Escalator_Up.vexm";

    EXPECT_TRUE(Decode(QRFrame(first)));
    EXPECT_TRUE(m_HandOver.IsPending());
    EXPECT_TRUE(m_Log.Contains("GOT DATA! (w = 320, h = 240)"));
    EXPECT_TRUE(m_Log.Contains("Decode QR OK! (" + first + ")"));
    EXPECT_TRUE(Decode(QRFrame(second)));

    EXPECT_EQ(m_HandOver.Take(), second) << "a later frame replaces the text";
    EXPECT_FALSE(m_HandOver.IsPending());
    EXPECT_EQ(m_HandOver.Take(), std::nullopt) << "a text is taken once";
    EXPECT_EQ(m_HandOver.LastText(), second);
}

TEST_F(CameraCaptureTest, FramesWithoutACodeGiveFalse) {
    const Frame white{64, 48, std::vector<std::int32_t>(64 * 48, -1)};
    EXPECT_FALSE(Decode(white));
    EXPECT_TRUE(m_Log.Contains("NotFoundException: "));

    // The reader of this library reports a code damaged beyond repair as no code.
    m_Log.Clear();
    const Frame damaged = QRFrame("https://example.test/models/bottle_jade2.vexm", 48);
    EXPECT_FALSE(Decode(damaged));
    EXPECT_TRUE(m_Log.Contains("Exception: ")) << m_Log.Text();
    EXPECT_FALSE(m_HandOver.IsPending());
}

TEST_F(CameraCaptureTest, FrameSmallerThanItsSizeGivesFalse) {
    const Frame frame = QRFrame("https://example.test/a.vyr");
    const std::span<const std::int32_t> pixels(frame.argb);
    struct Case {
        size_t count;
        int width;
        int height;
    };
    constexpr int kHuge = std::numeric_limits<int>::max();
    const std::vector<Case> cases = {
        {pixels.size() - 1, frame.width, frame.height},
        {pixels.size(), 0, frame.height},
        {pixels.size(), frame.width, -frame.height},
        {pixels.size(), -1, -1},
        {pixels.size(), kHuge, kHuge},  // a product that overflows
        {0, frame.width, frame.height},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(
            CameraCapture::shared()->DecodeQRCode(pixels.first(c.count), c.width, c.height))
            << c.count << " " << c.width << " x " << c.height;
    }
    EXPECT_FALSE(m_HandOver.IsPending());
    // A larger array than the size needs is fine: the frame is its first width x height values.
    const std::vector<std::int32_t> longer = [&] {
        std::vector<std::int32_t> values(frame.argb);
        values.resize(values.size() + 100, kInk);
        return values;
    }();
    EXPECT_TRUE(CameraCapture::shared()->DecodeQRCode(longer, frame.width, frame.height));
}

TEST(CameraCaptureReceiverTest, WithoutReceiverTheTextIsDropped) {
    const test::CapturedLog log;
    QRCodeHandOver earlier;
    { const ScopedQRReceiver receiver(earlier); }
    EXPECT_TRUE(Decode(QRFrame("https://example.test/a.kwb")));
    EXPECT_FALSE(earlier.IsPending());
    EXPECT_TRUE(log.Contains("Decode QR OK! (https://example.test/a.kwb)"));
}

TEST(CameraCaptureReceiverTest, CredentialsInACodeStayOutOfTheLog) {
    const test::CapturedLog log;
    QRCodeHandOver handOver;
    const ScopedQRReceiver receiver(handOver);
    EXPECT_TRUE(Decode(QRFrame("https://me:s3cret@example.test/a.vyr")));
    EXPECT_EQ(handOver.Take(), "https://me:s3cret@example.test/a.vyr");
    EXPECT_FALSE(log.Contains("s3cret"));
    EXPECT_TRUE(log.Contains("Decode QR OK! (https://example.test/a.vyr)"));
}

// The preview decodes on threads of its own while the GL thread takes the text; every text
// taken is one that was posted whole. ThreadSanitizer checks the rest.
TEST(CameraCaptureReceiverTest, HandOverAcrossThreads) {
    const test::CapturedLog log;
    QRCodeHandOver handOver;
    const ScopedQRReceiver receiver(handOver);
    const std::vector<std::string> texts = {"https://example.test/one.vyr",
                                            "https://example.test/two-with-a-longer-name.kwb"};
    const std::vector<Frame> frames = {QRFrame(texts[0]), QRFrame(texts[1])};
    std::atomic<bool> stop{false};
    std::vector<std::thread> previews;
    previews.reserve(frames.size());
    for (const Frame& frame : frames) {
        previews.emplace_back([&frame, &stop] {
            while (!stop) EXPECT_TRUE(Decode(frame));
        });
    }
    int taken = 0;
    while (taken < 5) {
        if (const auto text = handOver.Take()) {
            EXPECT_TRUE(*text == texts[0] || *text == texts[1]) << *text;
            ++taken;
        }
        std::this_thread::yield();
    }
    stop = true;
    for (std::thread& preview : previews) preview.join();
}

// The host's activity, as the host would offer it.
class FakeActivity : public platform::Activity {
public:
    explicit FakeActivity(bool hasStartCamera) : m_bHasStartCamera(hasStartCamera) {}

    std::optional<platform::HostMethod> FindMethod(platform::MethodKind kind, std::string_view name,
                                                   std::string_view signature) override {
        const bool known = (kind == platform::MethodKind::Static && name == "rtnActivity" &&
                            signature == "()Ljava/lang/Object;") ||
                           (m_bHasStartCamera && kind == platform::MethodKind::Instance &&
                            name == "StartCamera" && signature == "()V");
        if (!known) return std::nullopt;
        return platform::HostMethod{kind, std::string(name), std::string(signature), this};
    }
    platform::HostObjectPtr CallObject(const platform::HostMethod& method,
                                       const platform::HostObject* /*target*/) override {
        return method.name == "rtnActivity" ? m_Activity : nullptr;
    }
    std::optional<std::string> CallString(const platform::HostMethod& /*method*/,
                                          const platform::HostObject* /*target*/) override {
        return std::nullopt;
    }
    bool CallVoid(const platform::HostMethod& method, const platform::HostObject* target) override {
        if (method.name == "StartCamera" && target == m_Activity.get()) ++m_nCameraStarts;
        return true;
    }

    int m_nCameraStarts = 0;

private:
    bool m_bHasStartCamera;
    platform::HostObjectPtr m_Activity = std::make_shared<platform::HostObject>();
};

TEST(StartCaptureTest, AsksTheActivityToOpenItsCamera) {
    for (const bool hasStartCamera : {true, false}) {
        const test::CapturedLog log;
        const auto activity = std::make_shared<FakeActivity>(hasStartCamera);
        const auto previous = platform::SetActivity(activity);

        CameraCapture().StartCapture();

        platform::SetActivity(previous);
        EXPECT_EQ(activity->m_nCameraStarts, hasStartCamera ? 1 : 0);
        std::vector<std::string> lines;
        for (const auto& entry : log.Entries()) lines.push_back(entry.text);
        const std::vector<std::string> expected = {
            "jni: function rtnActivity() exist.",
            hasStartCamera ? "jni: function exist." : "jni: function not found. (StartCamera)",
            "jni-java: function done"};
        EXPECT_EQ(lines, expected);
    }
}

TEST(StartCaptureTest, WithoutAHostNothingOpens) {
    const test::CapturedLog log;
    const auto previous = platform::SetActivity(nullptr);
    CameraCapture().StartCapture();
    platform::SetActivity(previous);
    EXPECT_TRUE(log.Contains("jni: function rtnActivity() not found."));
    EXPECT_TRUE(log.Contains("jni: function not found. (StartCamera)"));
}

}  // namespace
