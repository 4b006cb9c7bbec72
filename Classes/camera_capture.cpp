/*
 * Opens the host's camera preview by calls into its activity, and decodes the frames that come
 * back. A frame passes a size check, a grey conversion and the ZXing reader, and its text is then
 * posted to the current receiver. One mutex guards the receiver pointer, both while it is
 * exchanged and while a text is posted.
 */
#include "Classes/camera_capture.h"

#include <ZXing/ReadBarcode.h>

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "Classes/buffer_bitmap_source.h"
#include "Classes/download_address.h"
#include "Classes/qr_hand_over.h"
#include "platform/services/activity.h"
#include "platform/services/log.h"
#include "vyr/util/log.h"

namespace {

// The 2D layer's log, beside the engine's VYR_LOG.
constexpr std::string_view kLogTag = "viewer";

void EngineLog(const std::string& text) {
    platform::Log(platform::LogPriority::Debug, kLogTag, text);
}

// Held during Post too, so a receiver's Post must not call SetReceiver: that would lock the same
// mutex twice on one thread.
std::mutex gReceiverMutex;
// Not owned. While it is null, a decoded text is logged and dropped.
QRCodeHandOver* gpReceiver = nullptr;

// Camera frames: QR codes only, the global-histogram binariser, and time spent on accuracy.
ZXing::DecodeHints QRHints() {
    return ZXing::DecodeHints()
        .setFormats(ZXing::BarcodeFormat::QRCode)
        .setTryHarder(true)
        .setBinarizer(ZXing::Binarizer::GlobalHistogram)
        // A damaged code comes back with its error, so that the log can tell it from no code.
        .setReturnErrors(true);
}

void LogReaderError(const ZXing::Error& error) {
    const char* message = error.msg().c_str();
    switch (error.type()) {
        case ZXing::Error::Type::None:
            // An invalid result without an error means that no code was found, so a fixed text
            // takes the place of the error's message.
            vyr::VYR_LOG("NotFoundException: %s", "no QR code in the frame");
            break;
        case ZXing::Error::Type::Checksum: vyr::VYR_LOG("ChecksumException: %s", message); break;
        case ZXing::Error::Type::Format: vyr::VYR_LOG("FormatException: %s", message); break;
        default: vyr::VYR_LOG("ReaderException: %s", message); break;
    }
}

// The text of the code in the frame; nothing, with a log line, when none is read.
std::optional<std::string> Decode(const qrviddec::BufferBitmapSource& source) {
    // An exception from the reader ends here with a log line and counts as a frame without a code.
    try {
        const ZXing::ImageView image(source.getMatrix().data(), source.getWidth(),
                                     source.getHeight(), ZXing::ImageFormat::Lum);
        const ZXing::Result result = ZXing::ReadBarcode(image, QRHints());
        if (!result.isValid()) {
            LogReaderError(result.error());
            return std::nullopt;
        }
        return result.text();
    } catch (const std::exception& exception) {
        vyr::VYR_LOG("ReaderException: %s", exception.what());
    } catch (...) {
        vyr::VYR_LOG("ReaderException: %s", "unknown failure");
    }
    return std::nullopt;
}

}  // namespace

CameraCapture* CameraCapture::shared() {
    static CameraCapture instance;
    return &instance;
}

void CameraCapture::StartCapture() {
    platform::Activity& activity = platform::GetActivity();
    platform::HostObjectPtr host;
    // The static rtnActivity supplies the object on which StartCamera is then called, so both must
    // be found before the preview can open.
    if (const auto rtnActivity = activity.FindMethod(platform::MethodKind::Static, "rtnActivity",
                                                     "()Ljava/lang/Object;")) {
        EngineLog("jni: function rtnActivity() exist.");
        host = activity.CallObject(*rtnActivity, nullptr);
    } else {
        EngineLog("jni: function rtnActivity() not found.");
    }
    const auto startCamera =
        activity.FindMethod(platform::MethodKind::Instance, "StartCamera", "()V");
    if (startCamera && host) {
        EngineLog("jni: function exist.");
        activity.CallVoid(*startCamera, host.get());
    } else {
        // Also reached when StartCamera exists but rtnActivity gave no object.
        EngineLog("jni: function not found. (StartCamera)");
    }
    EngineLog("jni-java: function done");
}

bool CameraCapture::DecodeQRCode(std::span<const std::int32_t> pixels, int width, int height) {
    EngineLog("GOT DATA! (w = " + std::to_string(width) + ", h = " + std::to_string(height) + ")");
    // The width is checked first, as it is the divisor. Dividing avoids a product that could
    // overflow, and rounding down still refuses a short frame: 307199 pixels at 640 x 480 give
    // 479, which is less than 480.
    if (width <= 0 || height <= 0 ||
        pixels.size() / static_cast<size_t>(width) < static_cast<size_t>(height)) {
        vyr::VYR_LOG("ReaderException: %s", "the frame holds fewer pixels than its size");
        return false;
    }
    auto grey =
        std::make_shared<const std::vector<std::uint8_t>>(ConvertToGray(pixels, width, height));
    const qrviddec::BufferBitmapSource source(width, height, std::move(grey));
    std::optional<std::string> text = Decode(source);
    if (!text) return false;

    vyr::VYR_LOG("Decode QR OK! (%s)", ShownAddress(*text).c_str());
    const std::lock_guard lock(gReceiverMutex);
    if (gpReceiver) gpReceiver->Post(std::move(*text));
    return true;
}

QRCodeHandOver* CameraCapture::SetReceiver(QRCodeHandOver* receiver) {
    const std::lock_guard lock(gReceiverMutex);
    return std::exchange(gpReceiver, receiver);
}

// Remembers the receiver it replaces, and the destructor puts that one back, so scopes can nest.
// They must end in the reverse order of their creation, or a receiver that is already gone could
// be set again.
ScopedQRReceiver::ScopedQRReceiver(QRCodeHandOver& receiver)
    : m_pPrevious(CameraCapture::SetReceiver(&receiver)) {}

ScopedQRReceiver::~ScopedQRReceiver() {
    CameraCapture::SetReceiver(m_pPrevious);
}
