#include "platform/desktop/camera_preview.h"

#include <chrono>
#include <filesystem>

#include "platform/services/assets.h"
#include "platform/services/language.h"
#include "platform/services/log.h"
#include "platform/services/text.h"
#include "platform/ui/picture.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "camera";
constexpr auto kFrameInterval = std::chrono::milliseconds(100);

std::string NameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The preview's lines, in the interface's language as the viewer's buttons and help are: the
// words before and after the picture's file name.
enum Line { kNoCamera, kCannotRead, kLooking, kLines };
struct Words {
    const char* before;
    const char* after;
};
// Rows follow the order of Line, because Say uses the enum value as the index; the two Chinese
// tables must keep the same order.
constexpr Words kEnglish[kLines] = {
    {"No camera here: start with --camera PICTURE, or drop a PNG or JPEG on this window. "
     "Escape goes back.",
     ""},
    {"Cannot read ", " as a PNG or JPEG picture. Escape goes back."},
    {"Looking for a QR code in ", ". Escape goes back."}};
constexpr Words kTraditional[kLines] = {
    {"這裡沒有相機：請以 --camera 圖片檔 啟動，或將 PNG 或 JPEG 圖片拖放到這個視窗。"
     "按 Escape 返回。",
     ""},
    {"無法將 ", " 讀成 PNG 或 JPEG 圖片。按 Escape 返回。"},
    {"正在 ", " 中尋找QR二維碼。按 Escape 返回。"}};
constexpr Words kSimplified[kLines] = {
    {"这里没有相机：请用 --camera 图片文件 启动，或将 PNG 或 JPEG 图片拖放到这个窗口。"
     "按 Escape 返回。",
     ""},
    {"无法将 ", " 读取为 PNG 或 JPEG 图片。按 Escape 返回。"},
    {"正在 ", " 中寻找QR二维码。按 Escape 返回。"}};

// kLooking with "a.png" gives "Looking for a QR code in a.png. Escape goes back."; any language
// but the two Chinese ones gets English.
std::string Say(Line line, const std::string& name = {}) {
    const Words* words = kEnglish;
    if (CurrentLanguage() == Language::ChineseTraditional) words = kTraditional;
    if (CurrentLanguage() == Language::ChineseSimplified) words = kSimplified;
    return words[line].before + name + words[line].after;
}

}  // namespace

CameraPreview::CameraPreview(Decode decode) : m_Decode(std::move(decode)) {}

CameraPreview::~CameraPreview() {
    StopFeeding();
}

void CameraPreview::Open(const std::string& path) {
    m_bOpen = true;
    m_bDecoded = false;
    if (path.empty()) {
        m_PendingRgba.clear();
        m_bPictureChanged = true;
        SetStatus(Say(kNoCamera));
        return;
    }
    ShowPicture(path);
}

void CameraPreview::ShowPicture(const std::string& path) {
    // The old feeder must be joined first: Feed assigns m_Feeder, and assigning over a joinable
    // thread terminates the program. A late success on the old picture could also set m_bDecoded
    // again after the reset below.
    StopFeeding();
    m_bDecoded = false;
    const auto bytes = FolderAssets({}, ".").Read(std::filesystem::absolute(path).string());
    auto picture = bytes ? decodePicture(*bytes, path) : std::nullopt;
    if (!picture) {
        m_PendingRgba.clear();
        m_bPictureChanged = true;
        SetStatus(Say(kCannotRead, NameOf(path)));
        return;
    }
    auto frame = std::make_shared<Frame>();
    frame->width = picture->width;
    frame->height = picture->height;
    frame->argb.resize(static_cast<size_t>(picture->width) * picture->height);
    for (size_t i = 0; i < frame->argb.size(); ++i) {
        const uint8_t* p = &picture->rgba[i * 4];
        // Bytes 12 34 56 80 (hex) become 0xFF123456: the picture's own alpha is dropped and each
        // pixel is made opaque.
        frame->argb[i] = static_cast<int32_t>(0xFF000000U | (uint32_t{p[0]} << 16) |
                                              (uint32_t{p[1]} << 8) | p[2]);
    }
    m_PendingWidth = picture->width;
    m_PendingHeight = picture->height;
    m_PendingRgba = std::move(picture->rgba);
    m_bPictureChanged = true;
    SetStatus(Say(kLooking, NameOf(path)));
    Feed(std::move(frame));
}

void CameraPreview::Close() {
    StopFeeding();
    m_bOpen = false;
}

void CameraPreview::SetStatus(const std::string& text) {
    Log(LogPriority::Debug, kTag, text);
    m_Status = text;
    m_bStatusChanged = true;
}

void CameraPreview::Feed(std::shared_ptr<const Frame> frame) {
    if (!m_Decode) return;
    m_bStop = false;
    m_Feeder = std::thread([this, frame = std::move(frame)] {
        std::unique_lock lock(m_Mutex);
        while (!m_bStop) {
            // Unlocked while decoding, so that StopFeeding can set the flag meanwhile; the loop
            // sees it only afterwards, so a stop waits for the running decode.
            lock.unlock();
            const bool decoded = m_Decode(frame->argb, frame->width, frame->height);
            lock.lock();
            if (decoded) {
                m_bDecoded = true;
                return;
            }
            // The pause follows the decode, so a decode of 50 ms gives a frame about every 150 ms.
            // The predicate ends the wait early on a stop, even one requested during the decode.
            m_Wake.wait_for(lock, kFrameInterval, [this] { return m_bStop; });
        }
    });
}

void CameraPreview::StopFeeding() {
    // A feeder that returned after a success is still joinable, so it is joined here too.
    if (!m_Feeder.joinable()) return;
    {
        // Released before the join, since the feeder has to retake the mutex to finish.
        const std::lock_guard lock(m_Mutex);
        m_bStop = true;
    }
    m_Wake.notify_all();
    m_Feeder.join();
}

void CameraPreview::Paint(int width, int height) {
    if (!m_Painter) m_Painter = std::make_unique<PreviewPainter>();
    if (m_bPictureChanged) {
        m_Painter->SetPicture(PreviewPainter::kCamera, m_PendingWidth, m_PendingHeight,
                              m_PendingRgba);
        m_PendingRgba.clear();
        m_bPictureChanged = false;
    }
    if (m_bStatusChanged) {
        TextStyle style;
        style.fontSize = 20.0F;
        style.boxWidth = width - 40;
        style.align = TextAlign::Center;
        auto image = RenderText(m_Status, style);
        if (image) {
            m_Painter->SetPicture(PreviewPainter::kStatus, image->width, image->height,
                                  image->rgba);
        } else {
            m_Painter->SetPicture(PreviewPainter::kStatus, 0, 0, {});
        }
        m_bStatusChanged = false;
    }
    m_Painter->Paint(width, height);
}

}  // namespace platform
