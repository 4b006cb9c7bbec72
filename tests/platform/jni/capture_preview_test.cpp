/*
 * Runs the exported native QR decoder the way Java calls it, with camera frames passed as int
 * arrays. The fixture binds the function to a preview class in the test VM, and the helpers paint
 * a generated code onto a plain frame. A decoded text is expected to arrive in the hand-over
 * object that the fixture's receiver is built on, while the call itself returns only true or
 * false. Frames with no code or with sizes that do not fit must give false and leave the hand-over
 * empty.
 */
#include "platform/jni/capture_preview.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/camera_capture.h"
#include "Classes/qr_hand_over.h"
#include "java_vm.h"
#include "tests/support/captured_log.h"

namespace {

// Both colours are opaque ARGB. They are off-white and dark grey rather than pure white and black,
// so the decoder has to tell them apart by brightness.
constexpr std::int32_t kPaper = static_cast<std::int32_t>(0xFFE8E4D8U);
constexpr std::int32_t kInk = static_cast<std::int32_t>(0xFF202830U);

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::int32_t> argb;
};

Frame PaperFrame() {
    return {160, 120, std::vector<std::int32_t>(160 * 120, kPaper)};
}

// A camera frame of paper with the QR code of text printed on it, three pixels a module.
Frame QRFrame(const std::string& text) {
    // The requested size of 1 by 1 is less than the code needs, so the writer gives its smallest
    // matrix, one cell a module, with no border.
    const ZXing::BitMatrix code =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(text, 1, 1);
    constexpr int kScale = 3;
    // The offsets leave paper around the code as its quiet zone. They also bound its size: (160 -
    // 20) / 3 is 46 modules across and (120 - 15) / 3 is 35 down. A taller code would write past
    // the end of the frame.
    constexpr int kLeft = 20;
    constexpr int kTop = 15;
    Frame frame = PaperFrame();
    for (int y = 0; y < code.height() * kScale; ++y) {
        for (int x = 0; x < code.width() * kScale; ++x) {
            // Integer division spreads a module over a block of 3 by 3 pixels; x from 0 to 2 reads
            // column 0, and 3 to 5 column 1.
            if (code.get(x / kScale, y / kScale)) {
                const int pixel = (kTop + y) * frame.width + kLeft + x;
                frame.argb[static_cast<size_t>(pixel)] = kInk;
            }
        }
    }
    return frame;
}

// The host's preview class in the test's VM, its native method bound to the exported function.
class CapturePreviewTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Env);
        jclass cls = m_Env->FindClass("orbelviewer/CapturePreview");
        ASSERT_TRUE(cls);
        const JNINativeMethod decode = {
            const_cast<char*>("DecodeQRCode"), const_cast<char*>("([III)Z"),
            reinterpret_cast<void*>(&Java_orbelviewer_CapturePreview_DecodeQRCode)};
        // The signature is an int array and two ints, returning a boolean. The native method must
        // be bound before it is first called, or Java would throw an UnsatisfiedLinkError.
        ASSERT_EQ(m_Env->RegisterNatives(cls, &decode, 1), JNI_OK);
        m_Decode = m_Env->GetMethodID(cls, "DecodeQRCode", "([III)Z");
        m_Preview = m_Env->NewObject(cls, m_Env->GetMethodID(cls, "<init>", "()V"));
        m_Env->DeleteLocalRef(cls);
        ASSERT_TRUE(m_Decode);
        ASSERT_TRUE(m_Preview);
    }
    void TearDown() override {
        // Most JNI calls are not allowed while an exception is pending, so it is reported and then
        // cleared before the reference is deleted and the next test uses the same thread.
        EXPECT_FALSE(m_Env->ExceptionCheck()) << "an exception was left pending";
        m_Env->ExceptionClear();
        m_Env->DeleteLocalRef(m_Preview);
    }

    // A Java array of the first `length` values of the frame.
    jintArray JavaArray(const std::vector<std::int32_t>& argb, std::size_t length) {
        // The length is capped at the frame's own, so the copy never reads past the vector.
        const auto size = static_cast<jsize>(std::min(length, argb.size()));
        jintArray array = m_Env->NewIntArray(size);
        m_Env->SetIntArrayRegion(array, 0, size, argb.data());
        return array;
    }
    bool Decode(jintArray array, int width, int height) {
        const jboolean result = m_Env->CallBooleanMethod(m_Preview, m_Decode, array, width, height);
        EXPECT_FALSE(m_Env->ExceptionCheck()) << "the preview got an exception";
        return result == JNI_TRUE;
    }

    JNIEnv* m_Env = test::TestJavaEnv();
    jmethodID m_Decode = nullptr;
    jobject m_Preview = nullptr;
    test::CapturedLog m_Log;
    // The receiver refers to the hand-over, so it is declared after it and destroyed before it.
    QRCodeHandOver m_HandOver;
    ScopedQRReceiver m_Receiver{m_HandOver};
};

TEST_F(CapturePreviewTest, CodeInAFrameReachesTheMainLayer) {
    const std::string address = "https://example.test/models/Escalator_Up.vexm";
    const Frame frame = QRFrame(address);
    jintArray array = JavaArray(frame.argb, frame.argb.size());

    EXPECT_TRUE(Decode(array, frame.width, frame.height));
    EXPECT_EQ(m_HandOver.Take(), address);
    EXPECT_TRUE(m_Log.Contains("GOT DATA! (w = 160, h = 120)"));

    // The array is copied back out of Java, because a decoder working in place would change the
    // caller's pixels there.
    std::vector<std::int32_t> after(frame.argb.size());
    m_Env->GetIntArrayRegion(array, 0, static_cast<jsize>(after.size()), after.data());
    EXPECT_EQ(after, frame.argb) << "the preview's frame is left as it was";
    m_Env->DeleteLocalRef(array);
}

TEST_F(CapturePreviewTest, FramesThatHoldNoCodeOrTooFewPixelsGiveFalse) {
    const Frame code = QRFrame("https://example.test/a.vyr");
    const Frame paper = PaperFrame();
    // The frame is held by reference, so the frames above must outlive the table.
    struct Case {
        const char* what;
        const Frame& frame;
        std::size_t length;
        int width;
        int height;
    };
    const std::size_t size = code.argb.size();
    // Two negative sides multiply to a positive count: -160 times -120 is 19200, just the array's
    // length. That case fails unless the sides are checked on their own.
    const std::vector<Case> cases = {
        {"no code", paper, size, paper.width, paper.height},
        {"one pixel short", code, size - 1, code.width, code.height},
        {"an empty array", code, 0, code.width, code.height},
        {"zero width", code, size, 0, code.height},
        {"negative height", code, size, code.width, -code.height},
        {"negative size", code, size, -code.width, -code.height},
    };
    for (const Case& c : cases) {
        jintArray array = JavaArray(c.frame.argb, c.length);
        EXPECT_FALSE(Decode(array, c.width, c.height)) << c.what;
        m_Env->DeleteLocalRef(array);
    }
    EXPECT_FALSE(Decode(nullptr, code.width, code.height)) << "a null array";
    EXPECT_FALSE(m_HandOver.IsPending());
    EXPECT_TRUE(m_Log.Contains("NotFoundException: ")) << m_Log.Text();
}

}  // namespace
