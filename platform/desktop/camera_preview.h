#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/preview_painter.h"

namespace platform {

// The desktop's camera: a preview that shows a picture and feeds it, as camera frames, to the
// QR decoder from a thread of its own, ten frames a second, until a code is read. The GL
// thread opens, draws and closes it.
class CameraPreview {
public:
    using Decode = std::function<bool(std::span<const int32_t> argb, int width, int height)>;

    explicit CameraPreview(Decode decode);
    ~CameraPreview();
    CameraPreview(const CameraPreview&) = delete;
    CameraPreview& operator=(const CameraPreview&) = delete;

    // Shows the picture at path (PNG or JPEG), or says that there is none when path is empty.
    void Open(const std::string& path);
    // A picture dropped on the window while the preview is open.
    void ShowPicture(const std::string& path);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    // A frame held a QR code: the host closes the preview.
    bool HasDecoded() const { return m_bDecoded; }
    // The line shown under the picture, in the interface's language.
    const std::string& Status() const { return m_Status; }

    void Paint(int width, int height);

private:
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<int32_t> argb;
    };
    void SetStatus(const std::string& text);
    void Feed(std::shared_ptr<const Frame> frame);
    void StopFeeding();

    Decode m_Decode;
    std::unique_ptr<PreviewPainter> m_Painter;  // made on first paint, with a context current
    bool m_bOpen = false;
    bool m_bStatusChanged = false;
    std::string m_Status;
    std::vector<uint8_t> m_PendingRgba;  // the picture for the painter, until it is uploaded
    int m_PendingWidth = 0;
    int m_PendingHeight = 0;
    bool m_bPictureChanged = false;

    std::atomic<bool> m_bDecoded{false};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_bStop = false;
    std::thread m_Feeder;
};

}  // namespace platform
