#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

// The text of the last QR code read, on its way from the camera-preview thread, which decodes
// frames, to the GL thread, which takes it when the viewer returns to the foreground. The main
// layer owns one. Each decoded frame replaces the text; it stays pending until it is taken.
class QRCodeHandOver {
public:
    // Any thread. The text is complete before the pending flag shows.
    void Post(std::string text);

    // Any thread; a cheap check before Take.
    bool IsPending() const { return m_bQRCodePending.load(std::memory_order_acquire); }
    // The pending text, once; nothing when none waits.
    std::optional<std::string> Take();
    // The last text posted, taken or not (for the log).
    std::string LastText() const;

private:
    mutable std::mutex m_Mutex;  // guards m_QRCodefn
    std::string m_QRCodefn;
    std::atomic<bool> m_bQRCodePending{false};
};
